/*
 * Awake claims the static Instance if it is empty, otherwise destroys the newcomer's object.
 */
#include "Scripts/Main/ABTestManager.h"

namespace pl {

void ABTestManager::Awake() {
    if (ABTestManager* other = Instance.Get(); other && other != this) {
        SceneObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    SceneObject::DontDestroyOnLoad(gameObject());
}

}  // namespace pl
