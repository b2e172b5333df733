// Singleton<T>: the base of the one-per-scene controllers (T is the controller itself:
// class GameController : public Singleton<GameController>). Instance() finds the controller in
// the scene or, if there is none, creates one on a new object named after the class
// (T::kClassName) that survives scene loads. A controller does not register itself, so code
// may reach one before its own start-up has run.
#pragma once

#include <mutex>

#include "Scripts/Main/MB.h"
#include "engine/core/World.h"

namespace pl {

template <class T>
class Singleton : public MB {
public:
    // The one instance. A destroyed one counts as empty: the next call finds or makes another.
    static T* Instance() {
        // The lock is re-entrant: creating a controller runs its creation hook at once, and
        // that hook may reach the same controller again (it then finds itself in the scene).
        std::lock_guard<std::recursive_mutex> lock(lockObj);
        if (!_Instance) _Instance = World::Get().FindObjectOfType<T>();
        if (!_Instance) {
            SceneObject* o = SceneObject::Create(T::kClassName);
            SceneObject::DontDestroyOnLoad(o);
            _Instance = o->AddComponent<T>();
        }
        return _Instance.Get();
    }

private:
    static inline std::recursive_mutex lockObj;
    static inline Ref<T> _Instance;
};

}  // namespace pl
