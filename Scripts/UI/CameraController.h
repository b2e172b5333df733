// CameraController: the camera rig of the main scene; the main camera sits under it. Every
// frame it puts the rig at the viewpoint of the current level's layout type (types I to IV;
// the others keep the scene's placement), and it offers three timed effects: a shake of the
// camera, a zoom of the rig to a point and an offset zoom.
#pragma once

#include "Scripts/Main/Singleton.h"

namespace pl {

class CameraController : public Singleton<CameraController> {
public:
    static constexpr const char* kClassName = "CameraController";

    // True while a zoom runs; a second zoom does not start meanwhile. Cleared on every first
    // frame, so a reload in the middle of a zoom does not block later zooms.
    static inline bool IsZoom = false;

    Ref<Transform> followTf;      // scene: what the rig was set up to follow
    float shakeDuration = 0.5f;   // seconds of Shake()
    float shakeMagnitude = 0.1f;  // the camera's largest offset per axis during Shake()
    float zoomDuration = 1;       // seconds a zoom takes per zoomMagnitude units
    float zoomMagnitude = 10;
    Vector3 offset{0, 0, 0};       // rig minus followTf, taken on the first frame
    Vector3 deltaOffset{0, 0, 0};  // driven by OffsetZoom

    // The rig's position for a layout type I..VIII (index 0..7). Update keeps the rig at it for
    // I to IV; for V to VIII the level puts the rig there when it is built.
    static Vector3 Viewpoint(int type);

    void Start() override;
    void Update() override;

    void Shake();
    Routine Shake(float duration, float magnitude);
    void Zoom(const Vector3& pos);
    Routine Zoom(Vector3 pos, float duration);
    void OffsetZoom(const Vector3& pos);
    Routine OffsetZoom(Vector3 pos, float duration);

private:
    // Seconds to cover the distance from the rig to pos at the zoom's speed.
    float ZoomTime(const Vector3& pos) const;
    Vector3 FollowPos() const;
};

}  // namespace pl
