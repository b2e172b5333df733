/*
 * Lays out a label's text and turns it into coloured quads in the caller's space. Both size and
 * BuildGeometry go through layout, which rebuilds only when an input differs from the last build.
 * The layout stays in font pixels, and layoutScale converts it to local units.
 */
#include "engine/render/TextMesh.h"

namespace pl {

const Font& TextMesh::UsedFont() {
    // The default is stored in the member, so later calls and the cache comparison see the same
    // font.
    if (!font) font = Font::Default();
    return *font;
}

float TextMesh::layoutScale() const {
    const float baked = font ? font->bakedPixelSize() : 64.0f;
    return baked > 0 ? emSize() / baked : 0.0f;
}

const TextLayout& TextMesh::layout() {
    const Font& f = UsedFont();
    TextSettings s;
    s.pixelSize = f.bakedPixelSize();
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    const float scale = layoutScale();
    // Wrapping happens in font pixels: 5 units at one unit per em and a baked size of 64 become
    // 320.
    s.wrapWidth = wrapWidth > 0 && scale > 0 ? wrapWidth / scale : 0;
    // Colour and, without wrapping, font size are not compared, since they apply only after
    // layout.
    const bool same = laidOut_ && laidOutFont_ == font && laidOutText_ == text && laidOutSettings_.pixelSize == s.pixelSize &&
                      laidOutSettings_.alignment == s.alignment && laidOutSettings_.lineSpacing == s.lineSpacing &&
                      laidOutSettings_.richText == s.richText && laidOutSettings_.wrapWidth == s.wrapWidth;
    if (!same) {
        f.Layout(text, s, layout_);
        laidOutText_ = text;
        laidOutFont_ = font;
        laidOutSettings_ = s;
        laidOut_ = true;
    }
    return layout_;
}

Vector2 TextMesh::size() { return layout().size * layoutScale(); }

void TextMesh::BuildGeometry(const Matrix4& m, std::vector<DrawVertex>& verts, std::vector<uint32_t>& idx,
                             std::shared_ptr<Texture2D>& atlas) {
    // This must come first: it fills in a missing font, which the next line dereferences.
    const TextLayout& l = layout();
    atlas = font->atlas();
    const float k = layoutScale();
    for (const GlyphQuad& q : l.quads) {
        const Vector3 p[4] = {
            Vector3(m * Vector4(q.min.x * k, q.min.y * k, 0, 1)),
            Vector3(m * Vector4(q.max.x * k, q.min.y * k, 0, 1)),
            Vector3(m * Vector4(q.max.x * k, q.max.y * k, 0, 1)),
            Vector3(m * Vector4(q.min.x * k, q.max.y * k, 0, 1)),
        };
        const Vector2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        AppendQuad(verts, idx, p, uv, color * q.color);
    }
}

}  // namespace pl
