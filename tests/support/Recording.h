// A behaviour that writes every hook it receives into a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace pl::test {

// Keeps hooks in order of arrival. Several behaviours can write to one journal, which makes the
// order between them visible.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::string Joined() const {
        std::string out;
        // The space goes before each entry but the first, so expected texts need no trailing
        // blank: "a:Awake b:Awake".
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    void Clear() { lines.clear(); }
};

class RecordingBehaviour : public Behaviour {
public:
    // Not owned: it must stay alive as long as hooks can arrive, OnDestroy included. While it is
    // null, hooks are dropped.
    Journal* journal = nullptr;
    std::string id = "b";
    // Set to false to keep the repeating update hooks out, so that the expected text does not
    // depend on the number of frames.
    bool recordFrameHooks = true;

    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { if (recordFrameHooks) Add("Update"); }
    void LateUpdate() override { if (recordFrameHooks) Add("LateUpdate"); }
    void FixedUpdate() override { if (recordFrameHooks) Add("FixedUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationQuit() override { Add("Quit"); }
    void OnTriggerEnter(Collider*) override { Add("TriggerEnter"); }
    void OnTriggerStay(Collider*) override { Add("TriggerStay"); }
    void OnTriggerExit(Collider*) override { Add("TriggerExit"); }

    void Add(const std::string& hook) {
        if (journal) journal->Add(id + ":" + hook);
    }
};

// Resets the world before and after each test.
struct WorldFixture {
    WorldFixture() { World::Get().Reset(); }
    ~WorldFixture() { World::Get().Reset(); }
};

}  // namespace pl::test
