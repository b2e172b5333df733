/*
 * Start launches the timed lock release, then reaches up to the parent car and tints its parked
 * model, body and driver from the level's colour list, indexed by lot number.
 */
#include "Scripts/Main/CarChild.h"

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Driver.h"
#include "Scripts/Main/LevelSpawner.h"
#include "engine/render/Renderer.h"

namespace pl {

namespace {

void Tint(Renderer* r, const Color& c) {
    if (!r) return;
    if (auto m = r->material()) m->color = c;
}

}  // namespace

void CarChild::Start() {
    // Started before the early returns below, so the lock is released even when the car gets no
    // colour.
    StartRoutine(SetStartState());
    if (Transform* first = tf()->GetChild(0)) first->gameObject()->SetActive(true);

    Transform* parent = tf()->parent();
    Car* car = parent ? parent->gameObject()->GetComponent<Car>() : nullptr;
    if (!car) return;
    const std::vector<Color>& cols = A::LS()->cols;
    if (car->lotId < 0 || size_t(car->lotId) >= cols.size()) return;
    const Color col = cols[size_t(car->lotId)];
    // Darkens to 70%: a channel of 1.0 becomes 0.7.
    const Color shade = col - col * 0.3f;
    if (car->inParkModel) Tint(car->inParkModel->GetComponent<MeshRenderer>(), shade);
    Tint(car->changingMR.Get(), shade);
    if (car->driver)
        if (Transform* body = car->driver->tf()->GetChild(1)) Tint(body->gameObject()->GetComponent<SkinnedMeshRenderer>(), shade);
}

Routine CarChild::SetStartState() {
    isStarting = true;
    co_await Wait(0.3f);
    isStarting = false;
    // Looked up again after the wait, because the parent may have changed meanwhile.
    Transform* parent = tf()->parent();
    if (Car* car = parent ? parent->gameObject()->GetComponent<Car>() : nullptr) car->carInWay = false;
}

}  // namespace pl
