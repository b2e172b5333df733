// The player's input: once per frame while playing, a ray from the camera through the pointer
// selects a car (its tap target, tag "CarChild") or gives the selected car an order to a free
// cell (tag "CellRoad"): onto a road cell, or into the space bearing its number. A car still
// outside the board is ordered from the entry cell, at no cost. Holding the pointer on a car
// points the tutorial hand on the first and third level.
#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/UI/TutorialHandController.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace pl {

namespace {

constexpr float kTapDistance = 100000;

Cell* CellOf(const Ref<SceneObject>& o) { return o ? o->GetComponent<Cell>() : nullptr; }

void Deselect(Ref<Car>& hovering, Car* c) {
    CanvasController::Hide(c->chooseCircle.Get());
    hovering.Reset();
}

void ClearClicked(Car* c) {
    if (c->inCell) c->inCell->isClicked = false;
}

// What a refused order shows: a tap on a space of another number than the selected car's, or
// an order with no move left. It costs nothing and changes no order; the player sees and feels
// why: the tapped space shakes (when it is the cause), the car's number flashes, a short
// vibration (when vibration is on).
void RefuseTap(Car* c, Cell* shake) {
    if (SceneObject* space = shake ? shake->park.Get() : nullptr)
        if (Park* p = space->GetComponent<Park>()) p->Shake();
    c->FlashNumber();
    A::Vibrate(Vib::Warning);
}

TutorialHandController* Hand() {
    SceneObject* h = A::CC()->handImageGo.Get();
    return h ? h->GetComponent<TutorialHandController>() : nullptr;
}

}  // namespace

void GameController::RayCast() {
    const Camera* cam = A::Cam();
    if (!cam) return;
    // Until the spawner has put the cars on their cells a board car has no cell and would pass
    // for one outside the board (a reload goes straight to play, so taps can come that early).
    if (const LevelSpawner* ls = A::LS(); !ls || !ls->isCarSet) return;
    RaycastHit hit;
    const int mask = LayerMask::GetMask({"Car", "Cell"});
    if (!Physics::Raycast(cam->ScreenPointToRay(MP()), hit, kTapDistance, mask)) return;
    SceneObject* hitGo = hit.transform->gameObject();

    // An order: a press on a free cell while a car is selected.
    if (IsDown() && hitGo->CompareTag("CellRoad")) {
        Cell* t = hitGo->GetComponent<Cell>();
        // Either half of a double-length space takes the order: the outer half (the one behind,
        // bearing the number) stands for the inner one that the car drives into.
        if (t && t->isParkingCell)
            if (Cell* inner = CellOf(t->sameParkingGrid)) t = inner;
        if (t && !t->haveCar && hoveringCar) {
            Car* c = hoveringCar.Get();
            Grid* grid = Grid::Instance();
            CanvasController* cc = A::CC();
            if (c->currentCell) {
                // With no move left (another car still driving, or the loss would have come) an
                // order that costs a move would spend past the budget: it is refused, the car
                // stays selected, and the player is told as for any refused tap.
                if ((!t->isParkingCell || t->colorId == c->lotId) && cc->turnCount <= 0) {
                    RefuseTap(c, nullptr);
                    A::Sound(Snd::Refused);
                    return;
                }
                cc->isTuto = false;
                if (Image* img = cc->handImage.Get()) img->SetEnabled(false);
                c->carInWay = false;

                // Every road order costs a move, an order into a space only into the car's own.
                if (!t->isParkingCell || t->colorId == c->lotId) {
                    --cc->turnCount;
                    if (Text* label = cc->turnTxt.Get())
                        if (Transform* parent = label->transform()->parent())
                            if (Animator* a = parent->gameObject()->GetComponent<Animator>()) a->SetTrigger("TurnMinus");
                    movingCars.push_back(c->gameObject());
                }
                if (t->isParkingCell && t->colorId != c->lotId) RefuseTap(c, t);
                // Another order already goes into this space: the move is spent, nothing else.
                if (!t->isClicked) {
                    if (c->moveLine) {
                        SceneObject::Destroy(c->moveLine->gameObject());
                        c->moveLine.Reset();
                        c->lineIdx = 0;
                    }
                    // A car standing in a space it made itself starts from the road cell in
                    // front of it, unless the order goes into a space entered from that cell.
                    Cell* start = c->currentCell.Get();
                    if (start->isTurnIntoPark && start->belowNormalCell.Get() != t->belowNormalCell.Get())
                        if (Cell* below = CellOf(start->belowNormalCell)) start = below;
                    grid->SetDistance(start->x, start->z);

                    if (!t->isParkingCell) {
                        grid->SetPath(t->x, t->z, c->road, c, false, t->x, t->z);
                        c->currentState = CarState::NotInPark;
                        c->movingState = CarMovingState::GoPath;
                        ClearClicked(c);
                        c->canGo = false;
                        StartRoutine(CheckCarIsStopped(c, c->movingState));
                        Deselect(hoveringCar, c);
                    } else if (Cell* f = CellOf(t->belowNormalCell); f && t->colorId == c->lotId) {
                        grid->SetPath(f->x, f->z, c->road, c, false, t->x, t->z);
                        t->isClicked = true;
                        c->CalculateNextCarHand();
                        c->canGo = c->currentCell.Get() == f ? true : grid->CanGo(f->x, f->z);
                        c->movingState = CarMovingState::GoIn;
                        c->targetCell = f;
                        ClearClicked(c);
                        c->inCell = t;
                        StartRoutine(CheckCarIsStopped(c, c->movingState));
                        Deselect(hoveringCar, c);
                    }
                }
                A::Sound(hoveringCar ? Snd::Refused : Snd::Order);  // still selected: no order went out
            } else {
                // A car outside the board comes in through the entry cell.
                const LevelSpawner* ls = A::LS();
                const int entry = grid->z * (grid->x - 1);
                Cell* e = entry >= 0 && size_t(entry) < ls->totalCells.size() ? ls->totalCells[size_t(entry)].Get()
                                                                             : nullptr;
                if (!e || !e->isAvailable) {
                    Log::Info("CantReach");
                    A::Sound(Snd::Refused);
                    Deselect(hoveringCar, c);
                } else {
                    grid->SetDistance(e->x, e->z);
                    if (t->isParkingCell) {
                        if (Cell* f = CellOf(t->belowNormalCell)) {
                            c->CalculateNextCarHand();
                            grid->SetPath(f->x, f->z, c->road, c, true, t->x, t->z);
                            c->canGo = c->currentCell.Get() == f ? true : grid->CanGo(f->x, f->z);
                            c->movingState = CarMovingState::GoIn;
                            c->targetCell = f;
                            ClearClicked(c);
                            c->inCell = t;
                        }
                    } else {
                        grid->SetPath(t->x, t->z, c->road, c, true, 0, 0);
                        c->movingState = CarMovingState::GoPath;
                        ClearClicked(c);
                        c->currentState = CarState::NotInPark;
                    }
                    A::Sound(Snd::Order);
                    Deselect(hoveringCar, c);
                }
            }
        }
    }

    // Holding on a car while one is selected points the tutorial hand (on the frame of a new
    // press at the car selected before it).
    if (IsClick() && hitGo->CompareTag("CarChild") && hoveringCar) TutorialHandToPark(hoveringCar.Get());

    // Selection.
    if (IsDown() && hitGo->CompareTag("CarChild")) {
        Transform* parent = hitGo->transform()->parent();
        if (Car* picked = parent ? parent->gameObject()->GetComponent<Car>() : nullptr) {
            if (Car* old = hoveringCar.Get()) CanvasController::Hide(old->chooseCircle.Get());
            hoveringCar = picked;
            CanvasController::Show(picked->chooseCircle.Get());
            A::Sound(Snd::CarTap);
        }
    }
}

void GameController::TutorialHandToPark(Car* car) {
    const Camera* cam = A::Cam();
    TutorialHandController* hand = Hand();
    const int level = ExtensionTypeCast::I(Data::Level);
    if (level == 1) {
        const Transform* parent = car ? car->tf()->parent() : nullptr;
        if (!parent || !cam || !hand) return;
        hand->HandToDirection(cam->WorldToScreenPoint(parent->position() - parent->forward() * 2.0f));
    } else if (level == 3) {
        if (TextMesh* hint = A::CC()->tutorialText.Get())
            if (Transform* p = hint->transform()->parent()) p->gameObject()->SetActive(false);
        const auto& cells = A::LS()->totalCells;
        if (car && cam && hand && cells.size() > 13 && cells[13])
            hand->HandToDirection(cam->WorldToScreenPoint(cells[13]->transform()->position()));
    }
}

}  // namespace pl
