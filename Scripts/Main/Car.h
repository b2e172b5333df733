// Car: a car of the board. It carries a lot number, drives the path an order gives it one
// physics step at a time (turning smoothly, tracking the cell it is on, eating up the drawn
// path line behind it, righting itself after a bump), meets other cars through four contact
// sensors, keeps a waiting queue car on its queue slot, and parks when it arrives in the space
// bearing its number.
//
// [SECTION] fields        in the game's declaration order
// [SECTION] hooks         first frame, every frame, every physics step, contacts
// [SECTION] operations    movement, contacts and the queue, effects, parking
//
// The code lives in four files: Car.cpp (movement), CarSensors.cpp (contacts, bumps, queue),
// CarEffects.cpp (animator start, lights, coin) and CarParking.cpp (arrival, completion,
// tutorial follow-up).
//
// Scene shape the code relies on (built by content/templates/CarTemplate.cpp):
//   the car object: Car, its body box collider (tag "Car"), a kinematic rigid body, an animator;
//   child 0:        the tap target (tag "CarChild", CarChild, a box collider); its own first
//                   child is shown at the tap target's first frame;
//   pumpSensorParent: a child whose four children are the trigger sensors tagged "Front",
//                   "Back", "Left" and "Right", so a sensor's car is two levels above it;
//   the parent object of emotes[0] is the emote holder; moveLine's first child is the arrow.
#pragma once

#include <vector>

#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Enum/CarState.h"
#include "Scripts/Main/MB.h"
#include "Scripts/Main/Park.h"
#include "engine/core/World.h"

namespace pl {

class BoxCollider;
class Coin;
class Driver;
class Grid;
class LineRenderer;
class MeshRenderer;
class Park;
class ParticleSystem;
class TextMesh;
class TutorialHandController;

class Car : public MB {
public:
    static constexpr const char* kClassName = "Car";

    // -----------------------------------------------------------------------------------------
    // [SECTION] fields
    int lotId = 0;                  // the number of the space the car parks in
    Ref<Transform> modelParent;     // scene: the model holder; its box is off for waiting queue cars
    Ref<TextMesh> lotIdTxt;         // scene: shows lotId, lying flat
    bool hovering = false;
    Ref<Park> currentLot;
    bool isFail = false;
    bool isGoDifferentLot = false;
    std::vector<Ref<Transform>> carTurningPoint;
    float spd = 0.35f;              // distance per physics step while driving
    int p = 0;
    float dly = 0;
    bool isRandomed = false;
    bool isPlaced = false;          // counts as placed (true from its first frame until put on the board)
    Ref<SceneObject> placedGo;
    Ref<SceneObject> nonPlacedGo;
    Ref<Cell> currentCell;          // the last cell whose centre the car came within 0.2 of
    Ref<Cell> targetCell;           // for an order into a space: the road cell in front of it
    std::vector<Ref<Cell>> tempTotalCells;
    Ref<Grid> grid;
    // The remaining path: cell objects, the destination at index 0, the next cell last.
    std::vector<Ref<SceneObject>> road;
    CarState currentState = CarState::InPark;
    CarMovingState movingState = CarMovingState::Idle;
    Vector3 targetPos{0, 0, 0};
    int roadC = 0;
    float rotAngle = 0;
    Ref<Cell> inCell;               // the parking cell the car has been ordered into
    bool canGo = false;             // the final approach into inCell is allowed once road is used up
    // Scene, at least five: 0 waiting, 1 parked, 2 ran into something, 3 hidden on parking,
    // 4 was run into.
    std::vector<Ref<ParticleSystem>> emotes;
    bool isTurned = false;
    Ref<SceneObject> child;         // the tap target (first child), taken at the first frame
    // The rotation the car turns towards. Unset (all zero) until the first path turns it: the
    // car then keeps the heading the level spawner gave it.
    Quaternion toRotation{0, 0, 0, 0};
    Ref<ParticleSystem> successPs;  // scene: played above the car when it parks
    Ref<SceneObject> chooseCircle;  // scene: the selection ring
    bool canTurn = false;
    Ref<LineRenderer> moveLine;     // the drawn path of the current order, if any
    bool isPosSnap = false;         // a waiting queue car has been put on its slot once
    bool fakeGo = false;            // the current path runs through occupied cells
    bool carInWay = false;          // driving along road is suspended (a contact lock)
    Ref<MeshRenderer> changingMR;   // scene: the body's renderer ("_OutlineWidth" on its material)
    bool isQueCar = false;          // a queue car called in that has not reached its cell yet
    float queCarSpdMulti = 2;       // speed factor of a queue car driving in
    // Scene, by the side that was hit: 0 left, 1 front (also obstacles), 2 right, 3 back.
    std::vector<Ref<ParticleSystem>> psBumps;
    Ref<Transform> pumpSensorParent;  // scene: the parent of the four sensors
    Ref<Cell> recentCell;           // the cell the car was on before currentCell
    bool isFrontP = false;          // a bump push goes backwards
    // A bump push is in progress. (The name hides MB::go(): use gameObject() on a Car.)
    bool go = false;
    Ref<TutorialHandController> handController;
    Template coinPf;                // scene: the flying coin
    std::vector<Ref<SceneObject>> lightASmk;  // scene: lamps ("Light" in the name) and smoke
    Ref<Driver> driver;             // scene: the driver figure
    Ref<SceneObject> inParkModel;   // scene: the model shown once parked
    float emDly = 0;                // seconds until the waiting emote plays again
    int lineIdx = 0;                // the next point of moveLine the car has to pass
    float rotY = 0;

    // A car counts as moving while it drives an order (GoIn, GoPath) or stands Idle with its
    // final approach allowed; GoOut does not count, and neither does a car that has arrived in a
    // space of another number (it keeps canGo, but nothing drives it on until a new order).
    bool CountsAsMoving() const;
    // Arrived, road done, in a space whose number is not the car's.
    bool StandsInOtherSpace() const;

    // -----------------------------------------------------------------------------------------
    // [SECTION] hooks
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // -----------------------------------------------------------------------------------------
    // [SECTION] operations
    // One physics step of driving.
    void MoveRoad();
    // One physics step of turning.
    void SetRotation();
    // Points the path arrow along the last segment of moveLine.
    void SetLineArrow();
    // Tutorial follow-up on level 1: the hand moves on to the next car to send, or hides.
    void CalculateNextCarHand();
    // Every car of the level is placed or a queue car driving in (an empty list: true).
    bool CheckPlacedCars() const;

    Routine CheckIfQueCar();
    Routine CheckQueCarStack();
    Routine BumpBack();
    Routine TurnOffLight();
    Routine SpawnCoin();
    Routine EnableAnim();
    // The number blinks for a moment (a refused tap while this car is selected); a new flash
    // restarts it, and the number ends in the colour it had.
    void FlashNumber();
    static constexpr float kFlashTime = 0.4f;

    // The car's own box collider (its body), or nullptr.
    BoxCollider* BodyCollider() const;
    // The box collider of the tap target, or nullptr.
    BoxCollider* ChildCollider() const;

private:
    Park::LabelPose lotIdPose_;  // what laying lotIdTxt flat last read and wrote
    // Moves towards `target` by at most `step` (onto it when within reach).
    void MoveTowards(const Vector3& target, float step);
    // The step towards a path entry (faster, unseen and unsensing for a queue car driving in).
    void StepTowards(const Ref<SceneObject>& entry);
    // What happens on arrival within 0.1 of inCell: park, or stand in a wrong space.
    void ArrivalCheck();
    void ParkInSpace();
    // Removes moveLine (if any) and resets lineIdx.
    void RemoveLine();
    // Both sides of a bump: the contact of this car's collider with `other` (a sensor of o).
    void SensorContact(const Collider* other, Car* o);
    void ObstacleContact();
    Routine FlashNumberCor(int run);
    int flashRun_ = 0;
    bool flashing_ = false;
    Color flashColour_{1, 1, 1, 1};
};

}  // namespace pl
