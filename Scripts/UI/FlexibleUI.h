// FlexibleUI: applies a shared skin (a palette of colours and fonts, FlexibleUIData) to the UI
// object it sits on. FlexibleUI itself applies nothing; FlexibleUIType picks one colour and one
// font of the skin by index and puts them on the object's image, text or shadow.
//
// The skin is applied once, when the behaviour is created. (An authoring editor would apply it
// every frame while a scene is edited; this engine has none, so there is no per-frame work.)
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Scripts/Main/MB.h"
#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace pl {

// A skin shared by many objects.
struct FlexibleUIData {
    std::vector<Color> colors;
    std::vector<std::shared_ptr<Font>> fonts;
    bool isUpdate = true;  // the skin is applied only while this is set
};

class FlexibleUI : public MB {
public:
    std::shared_ptr<FlexibleUIData> skinData;

    // Applies the skin to the object (nothing here; see FlexibleUIType).
    virtual void OnSkinUI() {}
    void Awake() override { OnSkinUI(); }
};

class FlexibleUIType : public FlexibleUI {
public:
    enum class UIType : int32_t { Image = 0, Text = 1, Shadow = 2, TextColor = 3, TextFont = 4 };

    UIType type = UIType::Image;
    int colorIdx = 0;  // into skinData->colors; an index past the end takes the first colour
    int fontIdx = 0;   // into skinData->fonts, the same way
    bool isAplha = false;  // Text: keep the text's own alpha

    // An empty colour or font list is a set-up error: std::out_of_range, as any bad index.
    void OnSkinUI() override;
};

}  // namespace pl
