// Perspective (or orthographic) camera: projection, screen <-> world, rays from screen points.
// Screen points are pixels with the origin at the bottom left; z of a screen point is the
// distance in front of the camera along its forward axis.
//
// The view looks along the camera's +z (forward) with +x to the right on screen. In OpenGL
// terms the view matrix mirrors z, so front faces wind clockwise on screen: the renderer sets
// its front-face rule accordingly.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace pl {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int depth = 0;

    Camera();
    ~Camera() override;

    // The first enabled camera of an active object tagged "MainCamera", or nullptr.
    static Camera* main();

    float aspect() const;
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;  // 0..1 across the screen
    Ray ScreenPointToRay(const Vector3& screen) const;
};

}  // namespace pl
