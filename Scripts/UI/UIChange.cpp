/*
 * Drives the opacity of a recorded group and makes scene-wide colour and font changes. Alpha
 * stores the members with their alphas, and Update multiplies those stored values by the group
 * factor, not the current colour, so repeated frames do not compound the fade. Color and Font act
 * on whatever FOsOT finds, regardless of the recorded lists.
 */
#include "Scripts/UI/UIChange.h"

#include "Scripts/Other/AHelpers.h"
#include "Scripts/Other/Extentions/ExtensionSceneObject.h"
#include "Scripts/Other/M.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace pl {

namespace {

// Members without a recorded alpha (a list filled by hand) are left as they are.
template <class T>
void Fade(const std::vector<Ref<T>>& members, const std::vector<float>& alphas, float alpha) {
    const size_t n = std::min(members.size(), alphas.size());
    // A recorded alpha of 0.8 with a factor of 0.5 gives 0.4, whatever the colour's present alpha
    // is.
    for (size_t i = 0; i < n; ++i)
        if (T* m = members[i].Get()) m->color = Col::A(m->color, alphas[i] * alpha);
}

template <class T>
void Record(SceneObject* go, std::vector<Ref<T>>& members, std::vector<float>& alphas) {
    members.clear();
    for (T* m : ExtensionSceneObject::Gca<T>(go)) {
        members.emplace_back(m);
        alphas.push_back(m->color.a);
    }
}

bool Same(const pl::Color& a, const pl::Color& b) {
    const pl::Color d = a - b;
    // This means a distance under 0.00001 over the four channels: rounding noise passes, but one
    // 1/255 step in a single channel (squared, about 0.000015) does not.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

template <class T>
void Swap(const pl::Color& from, const pl::Color& to) {
    for (T* m : A::FOsOT<T>())
        if (Same(m->color, from)) m->color = to;
}

}  // namespace

void UIChange::Update() {
    alpha = M::Clamp01(alpha);
    Fade(tmpLis, tmpALis, alpha);
    Fade(tmLis, tmALis, alpha);
    Fade(txtLis, txtALis, alpha);
    Fade(imgLis, imgALis, alpha);
}

void UIChange::Alpha() {
    Record(go(), tmpLis, tmpALis);
    tmLis.clear();
    Record(go(), txtLis, txtALis);
    Record(go(), imgLis, imgALis);
}

void UIChange::Color() {
    Swap<TextMesh>(color, color2);
    Swap<Text>(color, color2);
    Swap<Image>(color, color2);
}

void UIChange::Font() {
    for (TextMesh* t : A::FOsOT<TextMesh>()) t->font = tmpFont;
    for (Text* t : A::FOsOT<Text>()) t->font = font;
}

}  // namespace pl
