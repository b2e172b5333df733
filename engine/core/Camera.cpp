#include "engine/core/Camera.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace pl {

namespace {
// Every camera alive, in creation order. main() is asked many times a frame (taps, labels that
// follow the world); a scene has one or two cameras, so walking these beats a search of every
// behaviour.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    // What a search of the world's behaviours by type would find first: a camera of an active
    // object not marked for destruction, enabled, tagged "MainCamera".
    for (Camera* c : Cameras()) {
        const SceneObject* o = c->gameObject();
        if (o && o->activeInHierarchy() && !o->destroyQueued() && c->enabled() && o->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Matrix4 Camera::viewMatrix() const {
    const Transform* t = transform();
    const Vector3 e = t->position();
    const Vector3 r = t->right(), u = t->up(), f = t->forward();
    // Rows: right, up, -forward (OpenGL looks down -z).
    Matrix4 m(1);
    m[0][0] = r.x; m[1][0] = r.y; m[2][0] = r.z;
    m[0][1] = u.x; m[1][1] = u.y; m[2][1] = u.z;
    m[0][2] = -f.x; m[1][2] = -f.y; m[2][2] = -f.z;
    m[3][0] = -glm::dot(r, e);
    m[3][1] = -glm::dot(u, e);
    m[3][2] = glm::dot(f, e);
    return m;
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = viewMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(Screen::width()), v.y * float(Screen::height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float nx = screen.x / float(Screen::width()) * 2 - 1;
    const float ny = screen.y / float(Screen::height()) * 2 - 1;
    const Matrix4 invProj = glm::inverse(projectionMatrix());
    const Matrix4 invView = glm::inverse(viewMatrix());
    if (orthographic) {
        const Vector4 p = invProj * Vector4(nx, ny, 0, 1);
        return Vector3(invView * Vector4(p.x, p.y, -screen.z, 1));
    }
    // A point on the ray through the pixel, `screen.z` along the forward axis.
    Vector4 p = invProj * Vector4(nx, ny, -1, 1);
    p /= p.w;
    const Vector3 dirView = Vector3(p) / -p.z;  // view-space point at depth 1
    return Vector3(invView * Vector4(dirView * screen.z, 1));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Ray r;
    if (orthographic) {
        r.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        r.direction = transform()->forward();
        return r;
    }
    r.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const Vector3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
    r.direction = glm::normalize(far - r.origin);
    return r;
}

}  // namespace pl
