// World-space text labels: numbers on objects, name tags. The text lies in the
// object's local x-y plane (x right, y up) and reads from the side its local -z faces, so an
// object turned 90 degrees about x lies flat and reads from above; any rotation works.
//
// Size: one em is fontSize × characterSize / 10 world units (fontSize 10 and characterSize 1
// give one unit). The block sits on the object's origin as `alignment` says (MiddleCenter:
// centred on it). Lines wrap at wrapWidth world units when it is above zero.
//
// The layout is built from the UI's font (engine/ui/Font.h) when the text or its settings
// change and kept until they change again, so steady frames do no layout work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"

namespace pl {

class TextMesh : public Renderer {
public:
    std::string text;
    float fontSize = 10;
    float characterSize = 1;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    float wrapWidth = 0;    // world units; 0: break only at "\n"
    bool richText = true;
    std::shared_ptr<Font> font;  // null: Font::Default()

    // World units per em.
    float emSize() const { return fontSize * characterSize * 0.1f; }
    // The laid-out block in local units (width, height); lays out if needed.
    Vector2 size();

    // Appends the glyph quads, placed by `localToWorld`. The font's atlas goes to `atlas`.
    void BuildGeometry(const Matrix4& localToWorld, std::vector<DrawVertex>& verts, std::vector<uint32_t>& idx,
                       std::shared_ptr<Texture2D>& atlas);

    // The current layout (in the font's pixels at its baked size) and the factor to local units.
    const TextLayout& layout();
    float layoutScale() const;

private:
    const Font& UsedFont();
    TextLayout layout_;
    std::string laidOutText_;
    std::shared_ptr<Font> laidOutFont_;
    TextSettings laidOutSettings_;
    bool laidOut_ = false;
};

}  // namespace pl
