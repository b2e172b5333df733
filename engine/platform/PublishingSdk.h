// The publishing SDK ("Quenly"): the publisher's service that the game tells when a level
// starts, is completed and is failed, and whose readiness the start-up scene waits for.
//
// One shared object for the process (Api()). Initialize() starts it; about kReadyDelay real
// seconds later, on the main thread (from the update pass of a small behaviour it keeps alive
// across scene loads), it reports ready once: IsLoaded() turns true and every ready listener
// registered at that moment is called. Before that the game reports nothing.
//
// Every level notification is one JSON line:
//   {"event":"level_started","level":3,"t":12.5}
// event is level_started, level_completed or level_failed; t is the real (unscaled) time of
// the run in seconds, to the millisecond. The lines go to the progress log "progress.jsonl"
// beside the store file (desktop and headless; the file is started afresh by Initialize, so
// it holds the latest run), to the console on the web, and into notifications() for tests.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Object.h"

namespace pl {

class SceneObject;

class PublishingSdk {
public:
    using ReadyListener = Function<void()>;
    using Callback = Function<void()>;

    struct Notification {
        std::string event;  // "level_started", "level_completed", "level_failed"
        int64_t level = 0;
        double t = 0;       // real seconds since the run began, to the millisecond
    };

    static constexpr float kReadyDelay = 0.2f;
    static constexpr const char* kLogFileName = "progress.jsonl";

    // The one API object of the process.
    static PublishingSdk& Api();

    // Returns an id for RemoveReadyListener (never 0).
    int AddReadyListener(ReadyListener listener);
    // The listener is not called afterwards; unknown ids are ignored.
    void RemoveReadyListener(int id);

    // Starts the SDK (no parameters: pass null). Readiness follows kReadyDelay later. A second
    // call while starting or once ready changes nothing.
    void Initialize(const void* parameters = nullptr);
    bool IsLoaded() const { return loaded_; }

    // Fire and forget. The completion callback, when given, runs once the line is written; the
    // custom text goes into the line as "custom" when it is not empty.
    void LevelStarted(int64_t level, Callback onComplete = nullptr, std::string_view custom = "");
    void LevelCompleted(int64_t level, Callback onComplete = nullptr, std::string_view custom = "");
    void LevelFailed(int64_t level, Callback onComplete = nullptr, std::string_view custom = "");

    // ---- the stand-in's own controls ----
    // Never reports ready (--sdk-never-ready), to exercise the loading scene.
    void SetNeverReady(bool never) { neverReady_ = never; }
    bool neverReady() const { return neverReady_; }
    // Every notification since the last Initialize or Reset, oldest first.
    const std::vector<Notification>& notifications() const { return notifications_; }
    // The progress log's path for this run; empty when the store keeps no file.
    const std::string& logPath() const { return logPath_; }
    // The JSON line of a notification, without the newline.
    static std::string Line(const Notification& n, std::string_view custom = "");
    // Back to a process that never initialised the SDK (tests).
    void Reset();

    // Called by the SDK's behaviour once per frame: reports ready when it is due.
    void Tick();

private:
    PublishingSdk() = default;
    void Notify(const char* event, int64_t level, const Callback& onComplete, std::string_view custom);

    struct Listener {
        int id;
        ReadyListener fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    bool initialized_ = false, loaded_ = false, neverReady_ = false;
    float readyAt_ = 0;  // unscaled time
    Ref<SceneObject> ticker_;
    std::vector<Notification> notifications_;
    std::string logPath_;
    bool logWarned_ = false;
};

}  // namespace pl
