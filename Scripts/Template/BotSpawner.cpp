/*
 * Fills the character list at creation, first from the scene and then with bots instantiated under
 * this object.
 */
#include "Scripts/Template/BotSpawner.h"

namespace pl {

void BotSpawner::Awake() {
    botPf = World::Get().LoadTemplate("Main/Bot");
    // Must run before CreateBots, or the new bots could be found here and listed twice.
    for (Character* c : World::Get().FindObjectsOfType<Character>()) characters.emplace_back(c);
    CreateBots(n);
}

void BotSpawner::CreateBots(int count) {
    for (int i = 0; i < count; ++i) Create(Vector3(0), Vector3(0));
}

void BotSpawner::Create(const Vector3& pos, const Vector3& rot) {
    SceneObject* o = Instantiate(botPf, pos, EulerToQuat(rot), tf());
    if (!o) return;  // no "Main/Bot" template: the instantiation logged it
    if (Bot* b = o->GetComponent<Bot>()) characters.emplace_back(b);
}

}  // namespace pl
