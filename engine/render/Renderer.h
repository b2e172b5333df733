// Scene-side renderers: what to draw, never how. The GL backend (GlRenderer) walks
// Renderer::Visible() each frame; headless runs never do, so these are plain data there.
//
// [SECTION] Renderer        base: enabled flag, materials, sorting order, the live list
// [SECTION] MeshFilter      holds the mesh a MeshRenderer draws
// [SECTION] MeshRenderer    lit mesh with its first material (outline when "_OutlineWidth" > 0)
// [SECTION] SpriteRenderer  a sprite as a quad in the object's x-y plane
// [SECTION] Light           the directional light; RenderSettings for the ambient term
#pragma once

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] Renderer
class MeshFilter;

class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) {
        if (enabled_ == on) return;
        enabled_ = on;
        ++epoch_;
    }
    // Enabled and its object active in the hierarchy.
    bool isVisible() const;

    // The renderer's materials; the first one is the one drawn.
    std::vector<std::shared_ptr<Material>> materials;
    // The renderer's own copy of its first material, made from the shared one on first use, so
    // that tinting one object never tints every object that shares the material. Null when
    // the renderer has no material.
    std::shared_ptr<Material> material();
    // The first material as it is (shared), or null.
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    // Makes `m` the first material.
    void SetMaterial(std::shared_ptr<Material> m);

    int sortingOrder = 0;  // within the same render queue, higher draws later (on top)

    // Every renderer alive, in creation order.
    static const std::vector<Renderer*>& All();

    // What the backend draws a renderer as, from its class.
    enum class Kind : uint8_t { Mesh, Sprite, Line, Text, None };
    struct Drawn {
        Renderer* renderer;
        Kind kind;
        // A plain MeshRenderer's MeshFilter (its DrawnMesh's), when it had one as the list was
        // made; otherwise null, and DrawnMesh is asked at each use.
        const MeshFilter* filter;
    };
    // The renderers of All() that are visible, in the same order, with their kinds. A scene has
    // about twice as many renderers as it shows (pieces turned off, figures seated in cars), and
    // few of them change between frames: the list is kept, and made afresh only once a renderer
    // was made, destroyed, enabled or disabled, an object destroyed, or an active flag or a parent
    // link changed anywhere (Transform::hierarchyEpoch). Good until the next such change.
    static const std::vector<Drawn>& Visible();

protected:
    Renderer();

private:
    static inline uint64_t epoch_ = 1;  // renderers made, destroyed, enabled or disabled
    bool enabled_ = true;
    std::shared_ptr<Material> instanced_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] MeshFilter
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    const std::shared_ptr<Mesh>& mesh() const { return sharedMesh; }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] MeshRenderer
class MeshRenderer : public Renderer {
public:
    // The mesh it draws: the MeshFilter's on the same object.
    virtual Mesh* DrawnMesh() const;

    // Adds a MeshFilter (if missing) and a MeshRenderer to `o` drawing `mesh` with `material`.
    static MeshRenderer* Add(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
};

// A mesh renderer that holds its mesh itself (characters); no bones, the mesh is drawn as it is.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    Mesh* DrawnMesh() const override { return sharedMesh ? sharedMesh.get() : MeshRenderer::DrawnMesh(); }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] SpriteRenderer
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;

    // The quad in local space: corners counter-clockwise from the bottom left, with their UVs.
    // False without a sprite.
    bool LocalQuad(Vector3 corners[4], Vector2 uvs[4]) const;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Light
enum class LightType { Directional };

// The scene's directional light shines along its object's forward axis. The first enabled
// light of an active object is used; without one, RenderSettings::defaultLightDirection.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    Light();
    ~Light() override;
    static Light* Main();

private:
    bool enabled_ = true;
};

struct RenderSettings {
    static inline Color ambientLight{0.55f, 0.57f, 0.62f, 1};
    static inline Vector3 defaultLightDirection{-0.35f, -0.85f, 0.4f};
    static inline Color defaultLightColor{0.62f, 0.6f, 0.56f, 1};
};

}  // namespace pl
