/*
 * Holds a 3D text over a screen point and rescales it every frame against the height of the view,
 * so depth and field of view do not change its apparent size. TutorialHint instead chooses its
 * text once, at start.
 */
#include "Scripts/UI/ScreenLabel.h"

#include <cmath>

#include "Scripts/Main/A.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"

namespace pl {

void ScreenLabel::LateUpdate() {
    TextMesh* text = GetComponent<TextMesh>();
    const Transform* a = anchor.Get();
    const Camera* cam = A::Cam();
    if (!text) return;
    const bool shown = a && cam && a->gameObject()->activeInHierarchy();
    // Only the text component is switched, so this method can show the label again when the anchor
    // returns.
    text->SetEnabled(shown);
    if (!shown) return;
    const Vector3 s = a->position();
    tf()->SetPositionAndRotation(cam->ScreenToWorldPoint({s.x, s.y, depth}), cam->transform()->rotation());
    // The world height the screen spans at that depth.
    const float screenHeight = cam->orthographic ? 2 * cam->orthographicSize
                                                 : 2 * depth * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    float fraction = heightFraction;
    // With maxChars 8, a text of 10 characters is drawn at 0.8 of the normal height.
    if (maxChars > 0 && text->text.size() > size_t(maxChars)) fraction *= float(maxChars) / float(text->text.size());
    // One em is taken as characterSize * fontSize * 0.1 world units: a screen height of 10,
    // fraction 0.04 and font size 40 give 0.4 / 4 = 0.1.
    if (text->fontSize > 0) text->characterSize = fraction * screenHeight / (text->fontSize * 0.1f);
}

void TutorialHint::Start() {
    const auto it = texts.find(ExtensionTypeCast::I(Data::Level));
    if (it == texts.end()) {
        go()->SetActive(false);
        return;
    }
    if (TextMesh* t = label.Get()) t->text = it->second;
}

}  // namespace pl
