// Parking: what an arrival in a space means, the end of the level (or the call of the queue)
// once every car is placed, and the tutorial hand's next car on the first level.
#include <algorithm>
#include <limits>
#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Driver.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/UI/TutorialHandController.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace pl {

namespace {

void SetActive(const std::vector<Ref<ParticleSystem>>& list, size_t i, bool on) {
    if (i < list.size() && list[i]) list[i]->gameObject()->SetActive(on);
}

}  // namespace

bool Car::CheckPlacedCars() const {
    for (const Ref<Car>& c : A::LS()->cars)
        if (c && !c->isPlaced && !c->isQueCar) return false;
    return true;
}

bool Car::CountsAsMoving() const {
    if (movingState == CarMovingState::GoIn || movingState == CarMovingState::GoPath) return true;
    return movingState == CarMovingState::Idle && canGo && !StandsInOtherSpace();
}

bool Car::StandsInOtherSpace() const {
    if (currentState != CarState::InPark || !road.empty() || !currentCell) return false;
    const SceneObject* s = currentCell->park.Get();
    const pl::Park* space = s ? s->GetComponent<pl::Park>() : nullptr;
    if (!space || space->id == lotId) return false;
    // Still on its final approach into the space it was sent to: it is driving.
    return !inCell || glm::distance(tf()->position(), inCell->transform()->position()) <= 0.1f;
}

void Car::ArrivalCheck() {
    RemoveLine();
    SceneObject* s = currentCell ? currentCell->park.Get() : nullptr;
    if (!s) return;  // no space here: the check repeats on every step
    const pl::Park* space = s->GetComponent<pl::Park>();
    if (space && space->id == lotId) {
        ParkInSpace();
        return;
    }
    // A space with another number: the car stands there, still allowed to go (the check runs
    // again every step), but it no longer counts as moving: with no moves left the level is lost.
    if (TextMesh* t = lotIdTxt.Get()) t->color = Color(1, 0, 0, 1);
    currentState = CarState::InPark;
    movingState = CarMovingState::Idle;
    if (pumpSensorParent) pumpSensorParent->gameObject()->SetActive(true);
    if (BoxCollider* b = BodyCollider()) b->SetEnabled(true);
}

void Car::ParkInSpace() {
    if (MeshRenderer* r = changingMR.Get())
        if (auto m = r->material()) m->SetFloat("_OutlineWidth", 0);
    Log::Info(currentCell ? currentCell->gameObject()->name : std::string("null"));
    // Saturates at the largest count, as the stored level does: a count past it would wrap.
    if (GameController::Coin < std::numeric_limits<int32_t>::max()) GameController::Coin += 1;
    ExtensionData::Set(Data::Coin, GameController::Coin);
    Log::Info("SUCCESS");
    canGo = false;

    GameController* gc = A::GC();
    const auto moving = std::find_if(gc->movingCars.begin(), gc->movingCars.end(),
                                     [this](const Ref<SceneObject>& o) { return o.Get() == gameObject(); });
    if (moving != gc->movingCars.end()) gc->movingCars.erase(moving);
    A::Vibrate(Vib::Light);
    A::Sound(Snd::Park);

    SceneObject* space = inCell ? inCell->park.Get() : nullptr;
    if (inCell)
        if (BoxCollider* c = inCell->go()->GetComponent<BoxCollider>()) c->SetEnabled(false);
    if (space)
        if (Transform* holder = space->transform()->parent())
            if (Cell* c = holder->gameObject()->GetComponent<Cell>()) {
                c->haveCar = true;
                c->isDone = true;
            }
    if (gc->hoveringCar.Get() == this) {
        gc->hoveringCar.Reset();
        if (chooseCircle) chooseCircle->SetActive(false);
    }
    if (space)
        if (pl::Park* p = space->GetComponent<pl::Park>()) p->gTarget = true;
    if (BoxCollider* c = ChildCollider()) c->SetEnabled(false);
    isPlaced = true;
    A::LS()->parkedCars.push_back(this);
    CalculateNextCarHand();
    if (pumpSensorParent) pumpSensorParent->gameObject()->SetActive(false);
    currentState = CarState::InPark;

    const bool allPlaced = CheckPlacedCars();
    Log::Info(allPlaced ? "True" : "False");
    if (allPlaced) {
        Log::Info("ASASA");
        LevelSpawner* ls = A::LS();
        if (ls->queCars.empty() || ls->queCarsEntered) {
            gc->LevelCompleted();
        } else {
            // The queue comes in once; its cars count as done while they drive in, and as
            // placed only once they have parked (a waiting car is placed from its first frame,
            // which would otherwise let the first queue car's parking end the level).
            Log::Info("EnterQueCars");
            ls->queCarsEntered = true;
            for (const Ref<Car>& q : ls->queCars) {
                if (!q) continue;
                q->isQueCar = true;
                q->isPlaced = false;
                if (BoxCollider* b = q->BodyCollider()) b->SetEnabled(true);
                if (std::none_of(ls->cars.begin(), ls->cars.end(), [&](const Ref<Car>& c) { return c.SameAs(q); }))
                    ls->cars.push_back(q);
            }
        }
    }

    // From here on the car takes no part in the game; its routines finish.
    SetEnabled(false);
    if (TextMesh* t = lotIdTxt.Get()) {
        t->color = Color(0, 1, 0, 1);
        t->gameObject()->SetActive(false);
    }
    if (Animator* a = GetComponent<Animator>()) a->SetEnabled(false);
    if (ParticleSystem* ps = successPs.Get()) {
        ps->transform()->SetPosition(tf()->position() + Vector3(0, 5.5f, 0));
        ps->Play();
    }
    SetActive(emotes, 0, false);
    if (emotes.size() > 1 && emotes[1]) emotes[1]->Play();
    SetActive(emotes, 2, false);
    SetActive(emotes, 3, false);
    StartRoutine(SpawnCoin());
    // The emote holder leaves with the driver.
    if (!emotes.empty() && emotes[0] && driver)
        if (Transform* holder = emotes[0]->transform()->parent()) holder->SetParent(driver->tf());
    StartRoutine(TurnOffLight());
}

void Car::CalculateNextCarHand() {
    if (ExtensionTypeCast::I(Data::Level) != 1) return;
    const Car* selected = A::GC()->hoveringCar.Get();
    const auto& cars = A::LS()->cars;
    if (selected && selected->movingState != CarMovingState::GoIn && cars.size() > 1 && cars[1].Get() == selected) {
        const auto next = std::find_if(cars.begin(), cars.end(), [](const Ref<Car>& c) { return c && !c->isPlaced; });
        if (next == cars.end()) return;
        Car* n = next->Get();
        if (Transform* first = n->tf()->GetChild(0)) first->gameObject()->tag = "CarChild";
        const Camera* cam = A::Cam();
        SceneObject* hand = A::CC()->handImageGo.Get();
        TutorialHandController* thc = hand ? hand->GetComponent<TutorialHandController>() : nullptr;
        if (cam && thc) thc->ChangeCarHand(cam->WorldToScreenPoint(n->tf()->position()));
        return;
    }
    CanvasController::Hide(A::CC()->handImageGo.Get());
}

}  // namespace pl
