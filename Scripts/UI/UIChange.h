// UIChange: fades a whole group of texts and images with one alpha, and offers three bulk
// operations for authoring scenes: record the group (Alpha), swap one colour for another in the
// whole scene (Color) and set the fonts of the whole scene (Font).
//
// The engine has one kind of world-space text, TextMesh: it is the text-mesh label (tmpLis,
// tmpFont). The 3D-text-mesh list (tmLis) is kept for groups listed by hand; recording leaves it
// empty, since every world text is already a text-mesh label.
#pragma once

#include <memory>
#include <vector>

#include "Scripts/Main/MB.h"
#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace pl {

class Image;
class Text;
class TextMesh;

class UIChange : public MB {
public:
    float alpha = 1;  // factor 0..1 on each member's recorded alpha
    // Qualified: Color and Font are also the names of two operations below.
    pl::Color color;   // the colour Color() replaces
    pl::Color color2;  // its replacement
    std::shared_ptr<pl::Font> font;     // user-interface texts (and 3D text meshes)
    std::shared_ptr<pl::Font> tmpFont;  // text-mesh labels
    std::vector<Ref<TextMesh>> tmpLis, tmLis;
    std::vector<Ref<Text>> txtLis;
    std::vector<Ref<Image>> imgLis;
    // Recorded alphas, index for index with the member lists.
    std::vector<float> tmpALis, tmALis, txtALis, imgALis;

    // Clamps alpha to 0..1, then sets every member's alpha to its recorded alpha times it.
    void Update() override;

    // Records the group: the members on this object and its children (ExtensionSceneObject::Gca)
    // replace the member lists; their current alphas are appended to the alpha lists.
    void Alpha();
    // Every active text-mesh label, text and image of the scene whose colour equals `color`
    // (squared differences summing below 1e-10) gets `color2`.
    void Color();
    // Every active text-mesh label gets tmpFont, every text gets font.
    void Font();
};

}  // namespace pl
