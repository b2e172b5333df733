// Car effects: the animator's staggered start, and what follows a parking: lights blink off,
// smoke stops, the body swaps to its parked model, the driver gets out, a coin flies up.
#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Driver.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace pl {

Routine Car::EnableAnim() {
    // Cars start animating at different moments.
    co_await Wait(float(Rnd::Rng(0, 2)));
    if (Animator* a = GetComponent<Animator>()) a->SetEnabled(true);
}

void Car::FlashNumber() {
    TextMesh* t = lotIdTxt.Get();
    if (!t || !gameObject()->activeInHierarchy()) return;
    if (!flashing_) flashColour_ = t->color;  // a flash over a flash keeps the first's colour
    flashing_ = true;
    StartRoutine(FlashNumberCor(++flashRun_));
}

Routine Car::FlashNumberCor(int run) {
    static constexpr Color kFlash{1, 0.85f, 0.1f, 1};
    for (float at = 0; at < kFlashTime; at += DT()) {
        if (run != flashRun_) co_return;  // a newer flash took over
        if (TextMesh* t = lotIdTxt.Get()) t->color = int(at / 0.1f) % 2 == 0 ? kFlash : flashColour_;
        co_await NextFrame();
    }
    if (TextMesh* t = lotIdTxt.Get()) t->color = flashColour_;
    flashing_ = false;
}

Routine Car::TurnOffLight() {
    Ref<Cell> cell = currentCell;
    if (Driver* d = driver.Get()) {
        d->isLeave = true;
        d->ShowFigure();
        if (Animator* a = d->anim.Get()) a->SetBool("Walk", true);
        d->currentCell = cell;
        const Vector3 exit = cell ? cell->nearestExitPoint : Vector3(0, 0, 0);
        Transform* dt = d->tf();
        const float dist = glm::distance(dt->position(), exit);
        Log::Info(std::to_string(dist));
        if (dist > 7) {
            dt->SetPosition(dt->position() + (exit - dt->position()) * 0.3f);
        } else {
            // Out of the car, in front of the space, facing along the board's edge.
            if (cell) dt->SetPosition(dt->position() + cell->tf()->forward() * 4.0f);
            dt->SetRotation(Q::Euler(0, dt->position().x > 0 ? 90.0f : -90.0f, 0));
        }
    }

    for (size_t i = 0; i < 2 && i < lightASmk.size(); ++i) {
        SceneObject* l = lightASmk[i].Get();
        MeshRenderer* r = l ? l->GetComponent<MeshRenderer>() : nullptr;
        if (auto m = r ? r->material() : nullptr) m->color = m->color - Color(0.3f, 0.3f, 0.3f, 1);
    }
    if (inParkModel) inParkModel->SetActive(true);
    if (changingMR) changingMR->gameObject()->SetActive(false);

    for (const Ref<SceneObject>& l : lightASmk)
        if (l) l->SetActive(false);
    co_await Wait(0.2f);
    for (const Ref<SceneObject>& l : lightASmk)
        if (l) l->SetActive(true);
    co_await Wait(0.2f);
    for (const Ref<SceneObject>& l : lightASmk) {
        if (!l) continue;
        // A lamp keeps its body and loses its glow; smoke stops altogether.
        if (l->name.find("Light") != std::string::npos) {
            if (Transform* glow = l->transform()->GetChild(0)) glow->gameObject()->SetActive(false);
        } else {
            l->SetActive(false);
        }
    }
}

Routine Car::SpawnCoin() {
    SceneObject* coin = nullptr;
    if (coinPf) coin = Instantiate(coinPf, tf()->position() + Vector3(0, 3, 0), Q::O, A::LS()->tf());
    Ref<SceneObject> alive = coin;
    co_await Wait(3);
    if (alive) SceneObject::Destroy(alive.Get());
}

}  // namespace pl
