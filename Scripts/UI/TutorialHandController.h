// The tutorial's pointing hand, on the canvas controller's handImageGo (a canvas, so its
// positions are screen points). It shows on the stored levels 1 and 3 only, goes over a chosen
// car once the level's cars stand in place, and offers the two moves the order and parking
// code ask of it. HandBlink and TutorialHand are two decorative hands of the same family.
#pragma once

#include <vector>

#include "Scripts/Main/MB.h"

namespace pl {

class Animator;
class Image;
class LevelSpawner;

class TutorialHandController : public MB {
public:
    static constexpr const char* kClassName = "TutorialHandController";

    Ref<Image> handImage;             // the first image on the object or below, taken when created
    Ref<LevelSpawner> levelSpawner;   // A::LS(), taken when created
    bool doOnce = true;               // until the hand has been put over the first car
    Ref<Animator> animator;           // on the same object; bool "isClick" taps

    void Awake() override;
    // The picture shows on the stored levels 1 and 3, and is off on every other.
    void Start() override;
    // BeforeStart, once, on the first frame the level's cars are all set.
    void Update() override;

    // Puts the hand on a screen point.
    void HandToDirection(const Vector3& targetPos);
    // Stops the tapping, puts the hand on a screen point and switches the picture on.
    void ChangeCarHand(const Vector3& targetPos);
    // Level 1: over the last car. Level 3: over the fourth car, with the tutorial flag raised
    // (the spaces don't highlight). Other levels: nothing.
    void BeforeStart();
};

// Pulses its object's scale between 1.0 and 1.2 (each bound overshot by at most one frame).
class HandBlink : public Behaviour {
public:
    float scaleSpeed = 0.1f;  // change of the scale per second
    bool isScalingUp = true;

    void Update() override;
};

// The tutorial kinds of the framework; no behaviour of this game picks by them.
enum class TutorialType : int32_t { Line = 0, Infinity = 1, TapToPlay = 2, InputName = 3 };

// Moves a hand along a closed smooth loop through control points (a gesture demonstration).
class TutorialHand : public MB {
public:
    static constexpr const char* kClassName = "TutorialHand";

    Ref<Transform> handTf;        // the hand that is moved
    std::vector<Vector3> points;  // scene: control points, in this object's local space
    int smooth = 10;              // curve samples per segment
    float spacing = 10;           // distance between the resampled points
    float speed = 1;              // distance along the loop per second
    std::vector<Vector3> lis;     // the resampled loop
    float dis = 0;                // distance travelled so far

    void Start() override;
    void Update() override;

    // The point `d` along the loop (which starts over after its last point); the origin while
    // the loop has no points.
    Vector3 GetPoint(float d) const;
};

}  // namespace pl
