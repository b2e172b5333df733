// ExceptionHandler: the on-screen error overlay for running on a device. Every error and
// exception that reaches the engine's log replaces the text shown in the top-left corner
// ("Error: message\nstack trace"), word-wrapped at the screen's width, at full visibility;
// then text and background fade out along `curve` over `time` seconds (scaled game time, so a
// paused game keeps the overlay as it is). Warnings and plain log lines leave it alone.
#pragma once

#include <memory>
#include <string>

#include "Scripts/Main/MB.h"
#include "Scripts/Tools/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Texture.h"
#include "engine/ui/Gui.h"

namespace pl {

class ExceptionHandler : public MB {
public:
    // ---- settings (a scene may set others) ----
    AnimationCurve curve = AnimationCurve::EaseInOut(0, 1, 1, 0);  // visibility over the fade's fraction
    Color foregroundColor{1, 0, 0, 1};  // text at full visibility
    Color backgroundColor{1, 1, 1, 1};  // background at full visibility
    int fontSize = 30;
    float time = 3;  // the fade's length in seconds; must be above 0
    // ---- state ----
    float dt = 0;       // seconds since the latest error, 0 .. time
    float t = 0;        // current visibility
    std::string error;  // the text shown
    GUIStyle style;

    void Awake() override;      // starts fully faded, word wrap on
    void OnEnable() override;   // listens to the log
    void OnDisable() override;  // stops listening
    void Update() override;     // the fade
    void OnGUI() override;      // the label

    // Takes errors and exceptions: the text becomes "Kind: logStr\nstackTrace", the fade restarts.
    void HandleLog(const std::string& logStr, const std::string& stackTrace, LogKind type);
    // A new width × height texture whose every pixel is `color`.
    static std::shared_ptr<Texture2D> FillTexture(int width, int height, Color color);

private:
    int listener_ = 0;
    std::shared_ptr<Texture2D> background_;  // the one-pixel background, refilled as its colour fades
    Color filled_{};  // the colour it was last filled with (the texture keeps only bytes)
};

}  // namespace pl
