#include "engine/platform/PublishingSdk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#if !defined(__EMSCRIPTEN__)
#include <filesystem>
#endif
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/io/Json.h"
#include "engine/prefs/Prefs.h"

namespace pl {

namespace {

// Keeps the SDK's clock on the main thread: readiness is reported from its update pass.
class PublishingSdkTicker final : public Behaviour {
public:
    void Update() override { PublishingSdk::Api().Tick(); }
};

double RunSeconds() { return std::round(double(Time::unscaledTime()) * 1000.0) / 1000.0; }

}  // namespace

PublishingSdk& PublishingSdk::Api() {
    static PublishingSdk sdk;
    return sdk;
}

int PublishingSdk::AddReadyListener(ReadyListener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void PublishingSdk::RemoveReadyListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void PublishingSdk::Initialize(const void*) {
    if (loaded_) return;
    if (!initialized_) {
        initialized_ = true;
        readyAt_ = Time::unscaledTime() + kReadyDelay;
        notifications_.clear();
        logPath_.clear();
#if !defined(__EMSCRIPTEN__)
        // Beside the store file. The page keeps its store in localStorage and has no file for
        // the log (nor a file system): there the lines go to the browser's console only.
        if (const std::string store = Prefs::FilePath(); !store.empty()) {
            const std::filesystem::path dir = std::filesystem::path(store).parent_path();
            std::error_code ec;
            if (!dir.empty()) std::filesystem::create_directories(dir, ec);
            logPath_ = (dir / kLogFileName).string();
            // The log holds one run: a new run starts it afresh. C files, not iostreams, whose
            // locale machinery would cost the web build 60 KB.
            if (std::FILE* f = std::fopen(logPath_.c_str(), "wb")) std::fclose(f);
        }
#endif
        Log::Debug("Quenly: initialise");
    }
    // The clock lives on a scene object; a world reset may have taken it while starting.
    if (!ticker_) {
        SceneObject* o = SceneObject::Create("PublishingSdk");
        SceneObject::DontDestroyOnLoad(o);
        o->AddComponent<PublishingSdkTicker>();
        ticker_ = o;
    }
}

void PublishingSdk::Tick() {
    if (!initialized_ || loaded_ || neverReady_) return;
    if (Time::unscaledTime() + 1e-6f < readyAt_) return;
    loaded_ = true;
    Log::Debug("Quenly: ready");
    // A copy: a listener may remove itself (or others) while called.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        const bool still = std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
        if (still && l.fn) l.fn();
    }
}

std::string PublishingSdk::Line(const Notification& n, std::string_view custom) {
    JsonWriter j;
    j.BeginObject().Member("event", n.event).Member("level", n.level).Member("t", n.t);
    if (!custom.empty()) j.Member("custom", custom);
    return j.EndObject().Take();
}

void PublishingSdk::Notify(const char* event, int64_t level, const Callback& onComplete, std::string_view custom) {
    Notification n{event, level, RunSeconds()};
    const std::string line = Line(n, custom);
    notifications_.push_back(std::move(n));
#if defined(__EMSCRIPTEN__)
    std::printf("%s\n", line.c_str());  // the browser's console
    std::fflush(stdout);
#else
    if (!logPath_.empty()) {
        std::FILE* out = std::fopen(logPath_.c_str(), "ab");
        bool written =
            out && std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
        if (out && std::fclose(out) != 0) written = false;
        if (!written && !logWarned_) {
            logWarned_ = true;
            Log::Warning("Quenly: cannot write the progress log '" + logPath_ + "'");
        }
    }
#endif
    Log::Debug("Quenly: " + line);
    if (onComplete) onComplete();
}

void PublishingSdk::LevelStarted(int64_t level, Callback onComplete, std::string_view custom) {
    Notify("level_started", level, onComplete, custom);
}
void PublishingSdk::LevelCompleted(int64_t level, Callback onComplete, std::string_view custom) {
    Notify("level_completed", level, onComplete, custom);
}
void PublishingSdk::LevelFailed(int64_t level, Callback onComplete, std::string_view custom) {
    Notify("level_failed", level, onComplete, custom);
}

void PublishingSdk::Reset() {
    if (SceneObject* o = ticker_.Get()) SceneObject::Destroy(o);
    ticker_.Reset();
    listeners_.clear();
    initialized_ = loaded_ = neverReady_ = false;
    readyAt_ = 0;
    notifications_.clear();
    logPath_.clear();
    logWarned_ = false;
}

}  // namespace pl
