// Car movement: the first frame, the per-frame label and emote, and the physics step that
// drives the path, turns, tracks the current cell and rights a tilted car.
#include "Scripts/Main/Car.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/UI/TutorialHandController.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace pl {

namespace {

Vector3 PositionOf(const Ref<SceneObject>& o) { return o ? o->transform()->position() : Vector3(0, 0, 0); }

bool SamePoint(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

bool IsZero(const Quaternion& q) { return q.w == 0 && q.x == 0 && q.y == 0 && q.z == 0; }

}  // namespace

BoxCollider* Car::BodyCollider() const { return gameObject()->GetComponent<BoxCollider>(); }

BoxCollider* Car::ChildCollider() const {
    Transform* c = tf()->GetChild(0);
    return c ? c->gameObject()->GetComponent<BoxCollider>() : nullptr;
}

void Car::MoveTowards(const Vector3& target, float step) {
    const Vector3 pos = tf()->position();
    const Vector3 d = target - pos;
    const float len = glm::length(d);
    tf()->SetPosition(len <= step || len == 0 ? target : pos + d / len * step);
}

void Car::RemoveLine() {
    if (LineRenderer* l = moveLine.Get()) SceneObject::Destroy(l->gameObject());
    moveLine.Reset();
    lineIdx = 0;
}

// ---------------------------------------------------------------------------------------------
// first frame, every frame

void Car::Start() {
    grid = Grid::Instance();
    A::LS()->cars.push_back(this);
    if (!emotes.empty() && emotes[0]) {
        emotes[0]->Stop();
        emotes[0]->duration = float(Rnd::Rng(2, 4));
    }
    if (Transform* first = tf()->GetChild(0)) child = first->gameObject();
    // A waiting queue car is neither hit nor tapped: its tap target is off until the grid calls
    // it in.
    const auto& queue = A::LS()->queCars;
    if (std::any_of(queue.begin(), queue.end(), [this](const Ref<Car>& q) { return q.Get() == this; }))
        if (BoxCollider* c = ChildCollider()) c->SetEnabled(false);
    isPlaced = true;
    movingState = CarMovingState::Idle;
    if (SceneObject* hand = A::CC()->handImageGo.Get()) handController = hand->GetComponent<TutorialHandController>();
    StartRoutine(EnableAnim());
    lineIdx = 0;
    currentState = CarState::NotInPark;
    emDly = float(Rnd::Rng(1, 5));
}

void Car::Update() {
    if (TextMesh* t = lotIdTxt.Get()) {
        t->text = std::to_string(lotId);
        // Lying flat and upright on screen whichever way the car faces or turns: the number
        // does not turn with the car (set each frame, after the physics steps that turned it).
        Park::LayFlatUpright(t->transform(), lotIdPose_);
    }
    StartRoutine(CheckIfQueCar());
    if (emDly > 0) {
        emDly -= DT();
    } else {
        if (!emotes.empty() && emotes[0]) emotes[0]->Play();
        emDly = float(Rnd::Rng(5, 8));
    }
}

void Car::FixedUpdate() {
    MoveRoad();
    SetRotation();

    // The last cell of the list whose centre is within 0.2 wins.
    LevelSpawner* ls = A::LS();
    ls->cellLookup.ForEachWithin(ls->totalCells, tf()->position(), 0.2f, [this](Cell* c) {
        if (c != currentCell.Get()) recentCell = currentCell;
        currentCell = c;
    });

    // A bumped car comes back upright by a tenth of its tilt per step.
    const Vector3 e = tf()->eulerAngles();
    if (e.x != 0 || e.z != 0) tf()->SetRotation(Q::Lerp(tf()->rotation(), Q::Euler(0, e.y, 0), 0.1f));

    if (movingState == CarMovingState::Idle) fakeGo = false;
}

// ---------------------------------------------------------------------------------------------
// driving

void Car::MoveRoad() {
    StartRoutine(CheckQueCarStack());
    if (isQueCar && !emotes.empty() && emotes[0])
        if (Transform* holder = emotes[0]->transform()->parent()) holder->gameObject()->SetActive(false);

    // The path line shrinks behind the car as it passes the line's points.
    if (LineRenderer* line = moveLine.Get(); line && line->positionCount() >= 2) {
        const int n = line->positionCount();
        if (lineIdx == 0) SetLineArrow();
        if (Transform* arrow = line->transform()->GetChild(0)) {
            const Vector3 last = line->GetPosition(n - 1);
            const Vector3 a = arrow->position();
            arrow->SetPosition({last.x, a.y, last.z});
        }
        const Vector3 pos = tf()->position();
        if (currentCell && SamePoint(line->GetPosition(1), currentCell->transform()->position()))
            line->SetPosition(1, pos);
        if (lineIdx < n && glm::distance(pos, line->GetPosition(lineIdx)) < 0.5f) {
            ++lineIdx;
            // Reached the end: the line goes at the end of the frame; this step still writes it.
            if (glm::distance(pos, line->GetPosition(n - 1)) < 0.3f) {
                SceneObject::Destroy(line->gameObject());
                moveLine.Reset();
                lineIdx = 0;
            }
        }
        for (int i = 0; i < lineIdx && i < n; ++i) line->SetPosition(i, pos);
        line->SetPosition(0, pos);
    }

    if (go) tf()->Translate(tf()->forward() * (8 * Time::fixedDeltaTime() * (isFrontP ? -1.0f : 1.0f)), Space::World);

    if (road.empty()) {
        if (!canGo) {
            movingState = CarMovingState::Idle;
            return;
        }
        if (BoxCollider* c = ChildCollider()) c->SetEnabled(true);
        const Vector3 pos = tf()->position();
        if (targetCell && glm::distance(pos, targetCell->transform()->position()) > 0.1f &&
            movingState == CarMovingState::GoIn) {
            MoveTowards(targetCell->transform()->position(), spd);
            return;
        }
        // The final approach from the road cell in front of the space, in the state Idle.
        if (inCell && glm::distance(pos, inCell->transform()->position()) > 0.1f &&
            (movingState == CarMovingState::Idle || movingState == CarMovingState::GoIn)) {
            movingState = CarMovingState::Idle;
            toRotation = LookRotation(inCell->transform()->position() - pos);
            MoveTowards(inCell->transform()->position(), spd);
            return;
        }
        ArrivalCheck();
        return;
    }

    if (currentCell) {
        const auto it = std::find_if(road.begin(), road.end(),
                                     [&](const Ref<SceneObject>& r) { return r.Get() == currentCell->gameObject(); });
        if (it != road.end()) road.erase(it);
    }
    if (!road.empty() && glm::distance(tf()->position(), PositionOf(road.back())) > 0.02f) {
        if (!carInWay) StepTowards(road.back());
        if (TextMesh* t = lotIdTxt.Get()) t->color = Color::White();
        return;
    }
    if (!road.empty()) road.pop_back();
    if (!carInWay && !road.empty()) StepTowards(road.back());
    if (isQueCar && road.empty()) {
        isQueCar = false;
        if (BoxCollider* b = BodyCollider()) b->SetEnabled(true);
        if (pumpSensorParent) pumpSensorParent->gameObject()->SetActive(true);
    }
}

void Car::StepTowards(const Ref<SceneObject>& entry) {
    MoveTowards(PositionOf(entry), isQueCar ? spd * queCarSpdMulti : spd);
    if (isQueCar) {
        // A queue car drives in unseen and unsensing.
        if (pumpSensorParent) pumpSensorParent->gameObject()->SetActive(false);
        if (BoxCollider* b = BodyCollider()) b->SetEnabled(false);
    }
}

void Car::SetRotation() {
    if (!IsZero(toRotation)) tf()->SetRotation(Q::Rot(tf()->rotation(), toRotation, 12));
    if (road.empty()) return;
    const Vector3 r = PositionOf(road.back());
    const Vector3 pos = tf()->position();
    // Within one unit of the next cell in both x and z the car keeps its heading.
    if (std::fabs(r.z - pos.z) > 1 || std::fabs(r.x - pos.x) > 1) {
        if (!recentCell) recentCell = currentCell;
        toRotation = LookRotation(r - pos);
    }
}

void Car::SetLineArrow() {
    LineRenderer* line = moveLine.Get();
    if (!line || line->positionCount() < 2) return;
    Transform* arrow = line->transform()->GetChild(0);
    if (!arrow) return;
    const int n = line->positionCount();
    const Vector3 l = line->GetPosition(n - 1);
    const Vector3 q = line->GetPosition(n - 2);
    float yaw;
    if (l.x > q.x) yaw = 90;
    else if (l.x < q.x) yaw = -90;
    else if (l.z < q.z) yaw = 180;
    else if (l.z > q.z) yaw = 0;
    else return;
    arrow->SetEulerAngles({-90, yaw, 0});
}

}  // namespace pl
