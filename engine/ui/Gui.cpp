/*
 * Turns immediate-mode GUI calls into textured quads in the frame's UI draw list. Labels, boxes
 * and buttons all end in DrawContent, which draws the background, then the image, then the glyphs,
 * each corner passing through GUI::matrix and a y flip to reach screen pixels. One PassState
 * carries the layout cursor and the latched mouse press between calls. BeginPass has to run before
 * the drawing functions, because Check turns them away outside a pass, and EndPass drops the press
 * once the hooks have had their chance to see the release.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/DrawList.h"

namespace pl {

namespace {

struct PassState {
    // The press fields outlive a pass, so a button can be pressed in one frame and released many
    // frames later. warnedFrame starts at -1 so that a misuse in frame 0 is still logged.
    bool inPass = false;
    int64_t warnedFrame = -1;
    float layoutY = 0;
    Vector2 pressScreen{0, 0};
    bool pressed = false;
    TextLayout scratch;
};

PassState& P() {
    static PassState s;
    return s;
}

Vector2 GuiToScreen(Vector2 g) {
    const Vector4 p = GUI::matrix * Vector4(g.x, g.y, 0, 1);
    return {p.x, float(Screen::height()) - p.y};
}

// The scissor box of a GUI rect, when the matrix keeps rects axis-aligned; else none.
Vector4 ClipOf(const Rect& r) {
    // glm indexes by column, so these two terms are the ones that mix x and y. Under a rotation or
    // shear no upright box matches the rect, and the all-zero result means no clipping.
    const Matrix4& m = GUI::matrix;
    if (std::abs(m[0][1]) > 1e-6f || std::abs(m[1][0]) > 1e-6f) return {0, 0, 0, 0};
    const Vector2 a = GuiToScreen({r.x, r.yMax()}), b = GuiToScreen({r.xMax(), r.y});
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    // The small floor keeps a collapsed rect from coming out as all zeros, which would read as no
    // clip at all.
    return {x0, y0, std::max(w, 1e-3f), std::max(h, 1e-3f)};
}

// A GUI rect with a UV box (u0, v0 at the bottom left of the image) into the frame's list.
void AddRect(const Rect& r, Vector4 uv, Color c, const std::shared_ptr<Texture2D>& tex, Vector4 clip = {0, 0, 0, 0}) {
    if (r.width == 0 || r.height == 0 || c.a <= 0) return;
    // Corners run bottom left, bottom right, top right, top left. GUI y points down, so yMax is
    // the bottom edge, and the UVs below must keep the same order.
    const Vector2 p[4] = {GuiToScreen({r.x, r.yMax()}), GuiToScreen({r.xMax(), r.yMax()}), GuiToScreen({r.xMax(), r.y}),
                          GuiToScreen({r.x, r.y})};
    const Vector2 u[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    UiDrawList::Frame().AddQuad(p, u, c, tex, tex && tex->channels == 1, clip);
}

// Where a texture goes inside a rect, and which part of it shows.
void Fit(const Rect& r, float aspect, ScaleMode mode, Rect& out, Vector4& uv) {
    // A missing aspect or an empty rect keeps these defaults, which stretch the whole texture over
    // the rect.
    out = r;
    uv = {0, 0, 1, 1};
    if (aspect <= 0 || r.height <= 0 || r.width <= 0) return;
    const float ra = r.width / r.height;
    // For a 200x100 rect and a square texture, ra is 2 and aspect 1: the width becomes 100 and x
    // moves right by 50, centring the image.
    if (mode == ScaleMode::ScaleToFit) {
        if (ra > aspect) {
            const float w = r.height * aspect;
            out = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            out = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    } else if (mode == ScaleMode::ScaleAndCrop) {
        // The same 200x100 rect with a square texture gives k = 0.5, so v runs from 0.25 to 0.75:
        // the full width shows and the top and bottom quarters are cut.
        if (ra > aspect) {
            const float k = aspect / ra;  // the visible fraction of the height
            uv = {0, (1 - k) * 0.5f, 1, (1 + k) * 0.5f};
        } else {
            const float k = ra / aspect;
            uv = {(1 - k) * 0.5f, 0, (1 + k) * 0.5f, 1};
        }
    }
}

// Returns 0 when there is no usable aspect, which Fit takes as a request to fill the rect.
float AspectOf(const std::shared_ptr<Texture2D>& t) {
    return t && t->height > 0 ? float(t->width) / float(t->height) : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Styles

const std::shared_ptr<Font>& GUIStyle::usedFont() const { return font ? font : Font::Default(); }

Vector2 GUIStyle::CalcSizeOf(std::string_view text, const Texture2D* image) const {
    const Font& f = *usedFont();
    const float px = float(usedFontSize());
    TextSettings s;
    s.pixelSize = px;
    s.richText = richText;
    Vector2 size = f.Measure(text, s);
    // An empty text still takes one line, so a blank label keeps its height in a layout.
    size.y = std::max(size.y, f.LineHeight(px));
    if (image) {
        size.x += float(image->width);
        size.y = std::max(size.y, float(image->height));
    }
    return size + Vector2(float(padding.horizontal()), float(padding.vertical()));
}

float GUIStyle::CalcHeightOf(std::string_view text, const Texture2D* image, float width) const {
    if (!wordWrap) return CalcSizeOf(text, image).y;
    const Font& f = *usedFont();
    const float px = float(usedFontSize());
    TextSettings s;
    s.pixelSize = px;
    s.richText = richText;
    // A wrap width of 0 stands for no wrapping, so a width used up by the padding is held just
    // above it.
    s.wrapWidth = std::max(width - float(padding.horizontal()), 1e-3f);
    float h = std::max(f.Measure(text, s).y, f.LineHeight(px));
    if (image) h = std::max(h, float(image->height));
    return h + float(padding.vertical());
}

void GUIStyle::DrawContent(const Rect& position, std::string_view text, const std::shared_ptr<Texture2D>& image) const {
    if (!GUI::Check()) return;
    if (normal.background) AddRect(position, {0, 0, 1, 1}, GUI::color * GUI::backgroundColor, normal.background);
    Rect box = padding.Remove(position);
    // The clip box is taken before contentOffset is applied, so shifted content slides under a
    // fixed window.
    const Vector4 clip = clipping == TextClipping::Clip ? ClipOf(box) : Vector4(0, 0, 0, 0);
    box.x += contentOffset.x;
    box.y += contentOffset.y;
    const Color tint = GUI::color * GUI::contentColor;
    if (image) {
        // The image sits at the left of the content, as high as the content allows.
        const float aspect = AspectOf(image);
        // The image shrinks to the box height but never grows past its own. A 64x32 image in a
        // 100x20 box gets h = 20 and w = 40, leaving 60 for the text.
        const float h = std::min(box.height, float(image->height));
        const float w = std::min(box.width, h * aspect);
        Rect img{box.x, box.y + (box.height - h) * 0.5f, w, h};
        // With no text beside it, the image follows the style's horizontal alignment instead of
        // staying at the left.
        if (text.empty()) img.x = box.x + (box.width - w) * AnchorFactors(alignment).x;
        AddRect(img, {0, 0, 1, 1}, tint, image, clip);
        box.x += w;
        box.width -= w;
    }
    if (text.empty()) return;
    const Font& f = *usedFont();
    TextSettings s;
    s.pixelSize = float(usedFontSize());
    s.alignment = alignment;
    s.wrapWidth = wordWrap ? std::max(box.width, 1e-3f) : 0;
    s.richText = richText;
    // This layout is shared and overwritten by each DrawContent call that has text, so its quads
    // must be used before the next one.
    TextLayout& L = P().scratch;
    f.Layout(text, s, L);
    const Vector2 af = AnchorFactors(alignment);
    const float ax = box.x + af.x * box.width;
    const float ay = box.y + (1 - af.y) * box.height;  // the anchor in GUI space (y down)
    const Color fg = normal.textColor * tint;
    const std::shared_ptr<Texture2D>& atlas = f.atlas();
    UiDrawList& list = UiDrawList::Frame();
    for (const GlyphQuad& q : L.quads) {
        // Glyph quads are relative to the anchor with y up, so their y is subtracted to get GUI
        // coordinates, and max.y becomes the upper edge.
        const float x0 = ax + q.min.x, x1 = ax + q.max.x;
        const float yTop = ay - q.max.y, yBottom = ay - q.min.y;
        const Vector2 p[4] = {GuiToScreen({x0, yBottom}), GuiToScreen({x1, yBottom}), GuiToScreen({x1, yTop}),
                              GuiToScreen({x0, yTop})};
        const Vector2 u[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        const Color c = fg * q.color;
        if (c.a > 0) list.AddQuad(p, u, c, atlas, true, clip);
    }
}

// ---------------------------------------------------------------------------------------------
// GUI

GUISkin& GUI::skin() {
    // Built once, on the first call, and returned by reference: edits to the skin last across
    // passes, as BeginPass does not reset it.
    static GUISkin s = [] {
        GUISkin k;
        k.label.normal.textColor = {1, 1, 1, 1};
        k.label.richText = true;
        k.box.normal.background = Texture2D::Solid(1, 1, {0, 0, 0, 0.5f});
        k.box.normal.textColor = {1, 1, 1, 1};
        k.box.alignment = TextAnchor::UpperCenter;
        k.box.padding = {4, 4, 4, 4};
        k.button.normal.background = Texture2D::Solid(1, 1, {0.3f, 0.3f, 0.3f, 0.9f});
        k.button.normal.textColor = {1, 1, 1, 1};
        k.button.alignment = TextAnchor::MiddleCenter;
        k.button.padding = {6, 6, 3, 3};
        return k;
    }();
    return s;
}

bool GUI::inPass() { return P().inPass; }

bool GUI::Check() {
    PassState& s = P();
    if (s.inPass) return true;
    if (s.warnedFrame != Time::frameCount()) {
        s.warnedFrame = Time::frameCount();
        Log::Error("GUI functions can only be called from OnGUI");
    }
    return false;
}

void GUI::BeginPass() {
    PassState& s = P();
    s.inPass = true;
    s.layoutY = 0;
    color = backgroundColor = contentColor = Color::White();
    matrix = Matrix4(1.0f);
    enabled = true;
    if (Input::GetMouseButtonDown(0)) {
        // The press is kept in screen pixels because each button may be drawn under a different
        // matrix and converts the point itself.
        const Vector3 m = Input::mousePosition();
        s.pressScreen = {m.x, m.y};
        s.pressed = true;
    }
}

void GUI::EndPass() {
    PassState& s = P();
    s.inPass = false;
    // Cleared only after the hooks have run, so a button drawn late in the pass can still see the
    // release.
    if (Input::GetMouseButtonUp(0)) s.pressed = false;
}

bool GUI::ButtonImpl(const Rect& r, std::string_view text, const std::shared_ptr<Texture2D>& image,
                     const GUIStyle& style) {
    if (!Check()) return false;
    style.DrawContent(r, text, image);
    PassState& s = P();
    // The button is already drawn by now, so a disabled one stays visible and only its click is
    // withheld.
    if (!enabled || !s.pressed || !Input::GetMouseButtonUp(0)) return false;
    // Both points in this button's own GUI space (before the matrix).
    const Matrix4 inv = glm::inverse(matrix);
    // Undoes the y flip first and GUI::matrix second, the reverse of GuiToScreen, so both points
    // can be tested against the untransformed rect.
    auto local = [&](Vector2 screen) {
        const Vector2 g = GUIUtility::ScreenToGUIPoint(screen);
        const Vector4 p = inv * Vector4(g.x, g.y, 0, 1);
        return Vector2(p.x, p.y);
    };
    const Vector3 m = Input::mousePosition();
    return r.Contains(local(s.pressScreen)) && r.Contains(local({m.x, m.y}));
}

void GUI::DrawTexture(const Rect& position, const std::shared_ptr<Texture2D>& image, ScaleMode scaleMode, bool,
                      float imageAspect) {
    if (!Check() || !image) return;
    Rect r;
    Vector4 uv;
    Fit(position, imageAspect > 0 ? imageAspect : AspectOf(image), scaleMode, r, uv);
    AddRect(r, uv, color, image);
}

// ---------------------------------------------------------------------------------------------
// GUIUtility

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivot) {
    const Matrix4 t = glm::translate(Matrix4(1), Vector3(pivot, 0));
    const Matrix4 r = glm::rotate(Matrix4(1), glm::radians(angle), Vector3(0, 0, 1));
    const Matrix4 back = glm::translate(Matrix4(1), Vector3(-pivot, 0));
    // Multiplying on the left applies the rotation after the existing matrix, so the pivot is a
    // point in the already transformed space. After a scale of 2 about (0, 0), rotating about
    // (100, 50) holds still what was drawn at (50, 25).
    GUI::matrix = t * r * back * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    const Matrix4 t = glm::translate(Matrix4(1), Vector3(pivot, 0));
    const Matrix4 s = glm::scale(Matrix4(1), Vector3(scale, 1));
    const Matrix4 back = glm::translate(Matrix4(1), Vector3(-pivot, 0));
    // Scaling by 2 about (10, 10) sends (15, 10) to (20, 10) and leaves the pivot where it is.
    GUI::matrix = t * s * back * GUI::matrix;
}

Vector2 GUIUtility::GUIToScreenPoint(Vector2 g) { return {g.x, float(Screen::height()) - g.y}; }
Vector2 GUIUtility::ScreenToGUIPoint(Vector2 s) { return {s.x, float(Screen::height()) - s.y}; }

// ---------------------------------------------------------------------------------------------
// GUILayout

void GUILayout::LabelImpl(std::string_view text, const std::shared_ptr<Texture2D>& image, const GUIStyle& style) {
    if (!GUI::Check()) return;
    PassState& s = P();
    const Vector2 size = style.CalcSizeOf(text, image.get());
    // A fixed width wins over stretching, and stretching over the measured width. The width has to
    // be settled first, since the wrapped height depends on it.
    const float w = style.fixedWidth > 0
                        ? style.fixedWidth
                        : (style.stretchWidth ? float(Screen::width()) - float(style.margin.horizontal()) : size.x);
    const float h = style.fixedHeight > 0 ? style.fixedHeight : style.CalcHeightOf(text, image.get(), w);
    const Rect r{float(style.margin.left), s.layoutY + float(style.margin.top), w, h};
    style.DrawContent(r, text, image);
    // Margins of neighbours add up rather than merge: from 0, a top margin of 4, a height of 20
    // and a bottom margin of 4 put the cursor at 28.
    s.layoutY = r.yMax() + float(style.margin.bottom);
}

// The next element's own margins are not included. Between passes this still gives where the last
// one ended, as the cursor is reset in BeginPass.
Vector2 GUILayout::cursor() { return {0, P().layoutY}; }

}  // namespace pl
