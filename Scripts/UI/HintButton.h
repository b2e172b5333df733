// The hint on the HUD: a press shows the next order of a winning plan from the board as it
// stands (plan::NextOrder): the car to tap pulses and the way it would drive is drawn as its
// order's path would be. The first hint of a level is free, every further one costs a coin;
// with no coin to pay the button greys out. While cars drive the press waits for them to stop,
// so the board is read as it really stands.
#pragma once

#include "Scripts/Main/MB.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/PlanBoard.h"

namespace pl {

class Button;
class Car;
class Text;

class HintButton : public MB {
public:
    static constexpr const char* kClassName = "HintButton";

    Ref<Button> button;
    Ref<Text> priceTxt;     // "FREE", "1 COIN", or why there is no hint
    int price = 1;          // coins for each hint after the first of the level
    float showSeconds = 4;  // how long the car pulses and its path stays

    void Click();
    void Update() override;
    void OnDestroy() override;

    bool FreeNext() const { return !usedFree_; }
    // The car the hint points at while it shows, else nullptr.
    Car* shownCar() const { return shown_ && car_ ? car_.Get() : nullptr; }
    // The drawn path while it shows (none for a car that drives straight in), else nullptr.
    SceneObject* shownPath() const { return line_.Get(); }

private:
    void Show(const plan::Suggestion& s);
    void Clear();
    bool pending_ = false;
    bool usedFree_ = false;
    bool shown_ = false;
    float clock_ = 0;
    int turnsAtShow_ = 0;
    Ref<Car> car_;
    Vector3 carScale_{1, 1, 1};
    Ref<SceneObject> line_;
};

}  // namespace pl
