/*
 * Looks up one colour and one font in the shared skin by index, then writes them to the single
 * component that the type selects.
 */
#include "Scripts/UI/FlexibleUI.h"

#include "engine/ui/Graphic.h"

namespace pl {

namespace {
// With three entries, index 5 gives entry 0, while -1 becomes a huge size_t and at() throws.
template <class T>
const T& Pick(const std::vector<T>& list, int idx) {
    // A negative index is as wrong as an empty list: at() reports both.
    return idx >= 0 && size_t(idx) >= list.size() ? list.at(0) : list.at(size_t(idx));
}
}  // namespace

void FlexibleUIType::OnSkinUI() {
    if (!skinData || !skinData->isUpdate) return;
    // Both lookups run whatever the type is, so even an image needs a skin with a non-empty font
    // list.
    const Color col = Pick(skinData->colors, colorIdx);
    const std::shared_ptr<Font>& font = Pick(skinData->fonts, fontIdx);
    float a = col.a;

    switch (type) {
        case UIType::Image:
            if (Image* img = GetComponent<Image>()) img->color = col;
            break;
        case UIType::Text:
            if (Text* txt = GetComponent<Text>()) {
                // A text at alpha 0.3 stays at 0.3 and takes only the skin's red, green and blue.
                if (isAplha) a = txt->color.a;
                txt->color = Color(col.r, col.g, col.b, a);
                txt->font = font;
            }
            break;
        case UIType::Shadow:
            if (Shadow* sh = GetComponent<Shadow>()) sh->effectColor = col;
            break;
        case UIType::TextColor:
            if (Text* txt = GetComponent<Text>()) {
                if (isAplha) a = txt->color.a;
                txt->color = Color(col.r, col.g, col.b, a);
            }
            break;
        case UIType::TextFont:
            if (Text* txt = GetComponent<Text>()) txt->font = font;
            break;
    }
}

}  // namespace pl
