// Car contacts: a car's collider meeting another car's sensor (a bump, or the pass into its own
// space), obstacles, the release of the contact lock, and the two checks every car keeps
// running (its sensors back on, a waiting queue car on its queue slot).
//
// In a contact, E is this car (its own collider met the other collider) and O is the owner of
// the sensor E met, two levels above the sensor.
#include <algorithm>
#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace pl {

namespace {

// How the owner of a sensor reacts, by the sensor's side.
struct SideBump {
    const char* tag;
    float pitch, roll;  // the owner's tilt; it keeps its yaw
    int psBump;         // index into the owner's psBumps
};
constexpr SideBump kSides[] = {
    {"Right", 0, 15, 2},
    {"Left", 0, -15, 0},
    {"Front", -15, 0, 1},
    {"Back", 15, 0, 3},
};

const SideBump* SideOf(const SceneObject* o) {
    for (const SideBump& s : kSides)
        if (o->CompareTag(s.tag)) return &s;
    return nullptr;
}

void Play(const std::vector<Ref<ParticleSystem>>& list, size_t i) {
    if (i < list.size() && list[i]) list[i]->Play();
}

const Cell* CellOf(const Ref<SceneObject>& o) { return o ? o->GetComponent<Cell>() : nullptr; }

}  // namespace

void Car::OnTriggerEnter(Collider* other) {
    SceneObject* o = other->gameObject();
    if (SideOf(o)) {
        Transform* parent = o->transform()->parent();
        Transform* owner = parent ? parent->parent() : nullptr;
        if (Car* oc = owner ? owner->gameObject()->GetComponent<Car>() : nullptr)
            if (oc != this) SensorContact(other, oc);
        return;
    }
    if (o->CompareTag("Obstacle")) ObstacleContact();
}

void Car::OnTriggerExit(Collider* other) {
    if (other->gameObject()->CompareTag("Car")) carInWay = false;
}

void Car::SensorContact(const Collider* other, Car* o) {
    const SideBump& side = *SideOf(other->gameObject());
    const std::string tag = side.tag;
    if (inCell) inCell->isClicked = false;
    if (tag == "Front" || tag == "Back") {
        o->isFrontP = tag == "Front";
        // A car standing in a space is only bumped on its sides.
        if (o->currentState != CarState::NotInPark) return;
    }

    if (o->movingState == CarMovingState::Idle) {
        // The last free cell into its own space: E is let through instead of bumped.
        const Cell* c0 = road.empty() ? nullptr : CellOf(road[0]);
        const bool lastStep = movingState == CarMovingState::GoIn && road.size() == 1 && !fakeGo && c0 && !c0->haveCar;
        const bool lastStepTwice = road.size() == 2 && road[0].SameAs(road[1]) && movingState == CarMovingState::GoIn &&
                                   c0 && !c0->haveCar;
        if (lastStep || lastStepTwice) {
            if (pumpSensorParent) pumpSensorParent->gameObject()->SetActive(false);
            if (BoxCollider* b = BodyCollider()) b->SetEnabled(false);
            return;
        }
        carInWay = true;
        Play(emotes, 2);
    } else if (movingState != CarMovingState::Idle) {
        carInWay = true;
    } else {
        return;  // O drives into a standing E: O's own contact handles it
    }

    // The bump.
    Log::Info(tag);
    A::Sound(Snd::Bump);
    if (tag == "Right" || tag == "Left") o->isFrontP = true;
    StartRoutine(BumpBack());
    o->tf()->SetRotation(Q::Euler(side.pitch, o->tf()->eulerAngles().y, side.roll));
    Play(o->psBumps, size_t(side.psBump));
    Play(o->emotes, 4);
    // Both orders are cancelled; the next physics step puts both cars into Idle.
    road.clear();
    RemoveLine();
    canGo = false;
    o->canGo = false;
    if (o->moveLine) o->RemoveLine();
    o->road.clear();
    fakeGo = false;
}

void Car::ObstacleContact() {
    A::Sound(Snd::Bump);
    carInWay = true;
    StartRoutine(BumpBack());
    fakeGo = false;
    RemoveLine();
    road.clear();
    canGo = false;
    Play(psBumps, 1);
    if (inCell) inCell->isClicked = false;
    Play(emotes, 2);
    inCell = nullptr;
}

Routine Car::BumpBack() {
    if (movingState != CarMovingState::Idle) go = true;
    if (currentCell && glm::distance(tf()->position(), currentCell->transform()->position()) > 0.02f)
        MoveTowards(currentCell->transform()->position(), 3 * spd);
    co_await Wait(0.08f);
    go = false;
}

Routine Car::CheckIfQueCar() {
    co_await Wait(0.4f);
    // The sensors themselves, not their parent: sensors hidden through the parent stay hidden.
    if (!isQueCar && pumpSensorParent)
        for (Transform* s : pumpSensorParent->children()) s->gameObject()->SetActive(true);
}

Routine Car::CheckQueCarStack() {
    co_await Wait(0.1f);
    LevelSpawner* ls = A::LS();
    const auto it = std::find_if(ls->queCars.begin(), ls->queCars.end(),
                                 [this](const Ref<Car>& c) { return c.Get() == this; });
    if (it == ls->queCars.end()) co_return;
    const Level* level = ls->currentLevel.Get();
    const SceneObject* head = level ? level->enterPoint.Get() : nullptr;
    if (!head) co_return;
    // The queue lines up behind its head along -z, 7 units apart.
    const float k = float(it - ls->queCars.begin());
    const Vector3 slot = head->transform()->position() - Vector3(0, 0, 7 * k);
    if (!isPosSnap) {
        tf()->SetPosition(slot);
        isPosSnap = true;
    } else {
        MoveTowards(slot, spd);
    }
}

}  // namespace pl
