// Park: a numbered parking space on a parking cell (a child of that cell's object). It shows its
// number, gives it to the car that belongs to it, paints its marking, outline and success effect
// in the lot colour of that number, lights up while its car is selected, and once its car has
// parked grows its outline and shows the success effect. Its number lies flat and reads
// upright from the camera whatever way the space faces; a tap on it that is refused (another
// number's car is selected) makes it shake.
#pragma once

#include "Scripts/Main/Cell.h"
#include "Scripts/Main/MB.h"
#include "engine/core/Math.h"

namespace pl {

class Car;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;

class Park : public MB {
public:
    static constexpr const char* kClassName = "Park";

    Ref<TextMesh> idTxt;        // scene: shows the number
    int id = 0;                 // the space's number; final before the first frame
    Ref<Cell> cell;             // the parking cell the space sits on (its parent)
    Ref<Car> car;               // scene: the car that belongs here; gets `id` as its lotId
    Ref<SceneObject> goPs;      // scene: highlight while the space's car is selected
    Ref<SceneObject> colorGo;   // scene: coloured ground marking (a mesh)
    Ref<SpriteRenderer> colorSprite;  // scene: coloured outline; grows once filled
    bool ignorePs = false;
    int levelNumber = 0;        // the stored level at the first frame
    Vector3 targetScale{0, 0, 0};
    bool gTarget = false;       // the space's car has parked here
    Ref<ParticleSystem> successPs;  // scene: success effect in the lot colour

    void Start() override;
    void Update() override;

    // Once per frame while filled: shows the success effect a moment later and flattens it.
    Routine StartPs();

    // A short side-to-side shake of the space (a refused tap on it); a new one restarts it.
    void Shake();
    static constexpr float kShakeTime = 0.35f;

    // Lays a board number flat with its top pointing away from the camera along the ground, so
    // it reads upright on screen whatever its parent's rotation (spaces and cars alike). Asked
    // for every number every frame: `kept` remembers what the last call read and wrote, and a
    // call that reads the same, on a label still as it was left, has nothing to write.
    struct LabelPose {
        Transform* label = nullptr;
        Transform* parent = nullptr;
        Vector3 cameraForward{0, 0, 0};
        Quaternion parentRotation{1, 0, 0, 0}, written{1, 0, 0, 0};
        bool camera = false;
    };
    static void LayFlatUpright(Transform* label, LabelPose& kept);

private:
    Routine ShakeCor(int run);
    int shakeRun_ = 0;
    Vector3 restPosition_{0, 0, 0};
    LabelPose idPose_;
};

}  // namespace pl
