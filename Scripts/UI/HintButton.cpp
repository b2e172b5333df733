/*
 * Turns a button press into a hint drawn on the board, in two stages. Click only records the
 * request; Update serves it on the first frame in which no car moves, asks the planner for an
 * order, takes the payment and calls Show. Show borrows the car's own path drawing and then
 * restores the car's fields, while Update pulses the car until the hint ends. Clear undoes the
 * visible effects, whether the hint ends, is replaced or the button is destroyed.
 */
#include "Scripts/UI/HintButton.h"

#include <cmath>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace pl {

namespace {

Cell* CellOf(SceneObject* o) { return o ? o->GetComponent<Cell>() : nullptr; }

}  // namespace

void HintButton::Click() {
    if (GameController::State() != GameState::Playing) return;
    if (!FreeNext() && GameController::Coin < price) return;
    pending_ = true;
}

void HintButton::Update() {
    CanvasController* cc = A::CC();
    const bool affordable = FreeNext() || GameController::Coin >= price;
    if (Button* b = button.Get()) b->interactable = affordable && GameController::State() == GameState::Playing;
    if (Text* t = priceTxt.Get(); t && !(clock_ > 0 && !shown_))  // not over a "no hint" note
        t->text = FreeNext() ? "FREE" : std::to_string(price) + (price == 1 ? " COIN" : " COINS");

    // clock_ has two uses: with shown_ set it counts the hint's seconds up, otherwise it counts a
    // note's remaining seconds down.
    if (shown_) {
        clock_ += DT();
        Car* c = car_.Get();
        // A new order (or the hint's time) ends the hint.
        if (!c || clock_ > showSeconds || cc->turnCount != turnsAtShow_ || c->isPlaced) {
            Clear();
        } else if (Transform* m = c->modelParent.Get()) {
            // The squared sine stays between 0 and 1, so the scale runs from 1 to 1.12 times
            // carScale_ and never drops below the saved size.
            const float k = 1 + 0.12f * std::sin(clock_ * 9.0f) * std::sin(clock_ * 9.0f);
            m->SetLocalScale(carScale_ * k);
        }
    } else if (clock_ > 0) {
        clock_ -= DT();  // a "no hint" note stays a moment
    }

    if (!pending_ || cc->CheckIfCarMoving()) return;
    pending_ = false;
    const LevelSpawner* ls = A::LS();
    const Grid* grid = Grid::Instance();
    const plan::Suggestion s = plan::NextOrder(*ls, *grid, cc->turnCount);
    if (!s.found) {
        if (Text* t = priceTxt.Get()) t->text = "NO WIN LEFT";
        clock_ = 2;
        return;
    }
    // Only a hint that is shown is paid for.
    if (usedFree_) {
        GameController::Coin -= price;
        ExtensionData::Set(Data::Coin, GameController::Coin);
    }
    usedFree_ = true;
    Show(s);
}

void HintButton::Show(const plan::Suggestion& s) {
    // Must come before carScale_ is read: if the same car is hinted again, its pulsed scale would
    // otherwise be saved as its normal one.
    Clear();
    Car* c = s.car.Get();
    Grid* grid = Grid::Instance();
    LevelSpawner* ls = A::LS();
    // A negative cell index turns into a huge size_t and fails this range check too.
    if (!c || !grid || !c->currentCell || size_t(s.action.cell) >= ls->totalCells.size()) return;
    car_ = c;
    shown_ = true;
    clock_ = 0;
    turnsAtShow_ = A::CC()->turnCount;
    if (Transform* m = c->modelParent.Get()) carScale_ = m->localScale();

    // The path as the order would draw it: the same waves from the same start cell, the same
    // walk back. The car's own line and marks are put back, so nothing of the order is given.
    Cell* target = ls->totalCells[size_t(s.action.cell)].Get();
    // For a parking cell the path ends at the normal cell below it, while SetPath still receives
    // the parking cell's coordinates.
    Cell* end = target && target->isParkingCell ? CellOf(target->belowNormalCell.Get()) : target;
    if (!target || !end) return;
    Cell* start = c->currentCell.Get();
    if (start->isTurnIntoPark && start->belowNormalCell.Get() != target->belowNormalCell.Get())
        if (Cell* below = CellOf(start->belowNormalCell.Get())) start = below;
    grid->SetDistance(start->x, start->z);
    const Ref<LineRenderer> ownLine = c->moveLine;
    const int ownIdx = c->lineIdx;
    const bool ownFake = c->fakeGo;
    std::vector<Ref<SceneObject>> path;
    grid->SetPath(end->x, end->z, path, c, false, target->x, target->z);
    // Only a line that SetPath newly gave the car is kept, because Clear destroys line_ and must
    // not take the car's own line with it.
    if (LineRenderer* l = c->moveLine.Get(); l && l != ownLine.Get()) line_ = l->gameObject();
    c->moveLine = ownLine;
    c->lineIdx = ownIdx;
    c->fakeGo = ownFake;
}

void HintButton::Clear() {
    if (Car* c = car_.Get())
        if (Transform* m = c->modelParent.Get()) m->SetLocalScale(carScale_);
    if (SceneObject* l = line_.Get()) SceneObject::Destroy(l);
    line_.Reset();
    car_.Reset();
    shown_ = false;
    clock_ = 0;
}

void HintButton::OnDestroy() { Clear(); }

}  // namespace pl
