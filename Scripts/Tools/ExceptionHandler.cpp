#include "Scripts/Tools/ExceptionHandler.h"

#include "Scripts/Other/M.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"

namespace pl {

namespace {
const char* KindWord(LogKind k) {
    switch (k) {
        case LogKind::Error: return "Error";
        case LogKind::Assert: return "Assert";
        case LogKind::Warning: return "Warning";
        case LogKind::Log: return "Log";
        case LogKind::Exception: return "Exception";
        case LogKind::Debug: return "Debug";
    }
    return "Log";
}
}  // namespace

void ExceptionHandler::Awake() {
    dt = time;
    style.wordWrap = true;
}

void ExceptionHandler::OnEnable() {
    Ref<ExceptionHandler> self(this);
    // The engine's log keeps no stack traces: the trace part stays empty. As the screen's
    // listener it is also handed the errors logged before it listened (the store's, read
    // before the first scene), so those show from its first frame.
    listener_ = Log::AddScreenListener([self](LogKind kind, const std::string& text) {
        if (self) self->HandleLog(text, "", kind);
    });
}

void ExceptionHandler::OnDisable() {
    Log::RemoveListener(listener_);
    listener_ = 0;
}

void ExceptionHandler::HandleLog(const std::string& logStr, const std::string& stackTrace, LogKind type) {
    if (type != LogKind::Error && type != LogKind::Exception) return;
    error = std::string(KindWord(type)) + ": " + logStr + "\n" + stackTrace;
    dt = 0;
}

void ExceptionHandler::Update() {
    dt = M::Clamp(dt + DT(), 0.0f, time);
    t = curve.Evaluate(dt / time);
    style.fontSize = fontSize;
    style.normal.textColor = Col::A(foregroundColor, foregroundColor.a * t);
    const Color back = Col::A(backgroundColor, backgroundColor.a * t);
    if (!background_) {
        background_ = FillTexture(1, 1, back);
        filled_ = back;
    } else if (back != filled_) {
        // Only a changed colour is a refill: each one is a new upload for the renderer, and the
        // overlay stands unchanged through nearly every frame of a game.
        background_->SetPixel(0, 0, back);
        ++background_->version;
        filled_ = back;
    }
    style.normal.background = background_;
}

void ExceptionHandler::OnGUI() {
    // A world run without the GUI pass (tests of other parts) has nothing to draw into; drawing
    // there would log an error every frame, which this overlay would then show.
    if (!GUI::inPass()) return;
    GUILayout::Label(GUIContent(error), style);
}

std::shared_ptr<Texture2D> ExceptionHandler::FillTexture(int width, int height, Color color) {
    // A new texture is uploaded when first drawn; refills bump its version.
    return Texture2D::Solid(width, height, color);
}

}  // namespace pl
