/*
 * Keeps the lists of live renderers and lights, works out which renderers are visible and how each
 * is drawn, and supplies materials, meshes and sprite quads. Constructors and destructors maintain
 * the lists, and those of renderers also raise a shared epoch. Visible compares that epoch and two
 * outside counters with the values of its last build, and rebuilds only when one differs.
 * Light::Main keeps no such cache and searches its list on each call.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"

namespace pl {

namespace {
std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<Light*>& LiveLights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Renderer

Renderer::Renderer() {
    LiveRenderers().push_back(this);
    ++epoch_;
}

Renderer::~Renderer() {
    auto& v = LiveRenderers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Without this step Visible could go on returning an entry that points to the destroyed
    // renderer.
    ++epoch_;
}

const std::vector<Renderer*>& Renderer::All() { return LiveRenderers(); }

const std::vector<Renderer::Drawn>& Renderer::Visible() {
    static std::vector<Drawn> list;
    // epoch_ starts at 1, so a stamp of 0 forces a build on the first call.
    static uint64_t madeAt = 0, hierarchyAt = 0, destroyedAt = 0;
    if (madeAt == epoch_ && hierarchyAt == Transform::hierarchyEpoch() && destroyedAt == detail::g_destroyedObjects)
        return list;
    list.clear();
    for (Renderer* r : LiveRenderers()) {
        if (!r->isVisible()) continue;
        // A class not matched below, such as ParticleSystemRenderer, stays in the list as
        // Kind::None.
        Drawn d{r, Kind::None, nullptr};
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            // The exact type check matters: SkinnedMeshRenderer also passes the cast but overrides
            // DrawnMesh, so its filter must stay null.
            d.kind = Kind::Mesh;
            // A filter found now stays the object's first until an object is destroyed.
            if (typeid(*mr) == typeid(MeshRenderer)) d.filter = r->gameObject()->GetComponent<MeshFilter>();
        } else if (dynamic_cast<SpriteRenderer*>(r)) {
            d.kind = Kind::Sprite;
        } else if (dynamic_cast<LineRenderer*>(r)) {
            d.kind = Kind::Line;
        } else if (dynamic_cast<TextMesh*>(r)) {
            d.kind = Kind::Text;
        }
        list.push_back(d);
    }
    madeAt = epoch_;
    hierarchyAt = Transform::hierarchyEpoch();
    destroyedAt = detail::g_destroyedObjects;
    return list;
}

bool Renderer::isVisible() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

std::shared_ptr<Material> Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    // The slot is compared with the renderer's own copy, so repeated calls return the same one.
    // Once another material is put in the slot, the next call copies that and lets go of the old
    // copy.
    if (materials.front() != instanced_) {
        instanced_ = std::make_shared<Material>(*materials.front());
        materials.front() = instanced_;
    }
    return instanced_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

// ---------------------------------------------------------------------------------------------
// MeshRenderer

Mesh* MeshRenderer::DrawnMesh() const {
    // The filter is looked up on each call. The raw pointer returned is owned by the filter's
    // shared pointer, so it must not outlive that.
    const MeshFilter* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh.get() : nullptr;
}

MeshRenderer* MeshRenderer::Add(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    // A filter already there is reused and its mesh replaced, which affects anything else drawing
    // from it. A null material adds no entry to the list.
    MeshFilter* f = o->GetComponent<MeshFilter>();
    if (!f) f = o->AddComponent<MeshFilter>();
    f->sharedMesh = std::move(mesh);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    if (material) r->materials.push_back(std::move(material));
    return r;
}

// ---------------------------------------------------------------------------------------------
// SpriteRenderer

bool SpriteRenderer::LocalQuad(Vector3 corners[4], Vector2 uvs[4]) const {
    if (!sprite) return false;
    // A 200 × 100 pixel sprite at 100 pixels per unit is 2 × 1 units; a centred pivot puts its
    // corners from (-1, -0.5) to (1, 0.5).
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    const float w = sprite->rect.z / ppu, h = sprite->rect.w / ppu;
    const float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
    corners[0] = {x0, y0, 0};
    corners[1] = {x0 + w, y0, 0};
    corners[2] = {x0 + w, y0 + h, 0};
    corners[3] = {x0, y0 + h, 0};
    Vector4 r = sprite->uvRect();
    // Flipping swaps UV edges only, so the corners, their winding and the pivot stay as they are.
    if (flipX) std::swap(r.x, r.z);
    if (flipY) std::swap(r.y, r.w);
    uvs[0] = {r.x, r.y};
    uvs[1] = {r.z, r.y};
    uvs[2] = {r.z, r.w};
    uvs[3] = {r.x, r.w};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Light

Light::Light() { LiveLights().push_back(this); }

Light::~Light() {
    auto& v = LiveLights();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Light* Light::Main() {
    // Creation order decides, so an earlier light that is enabled again takes over from a later
    // one.
    for (Light* l : LiveLights())
        if (l->enabled() && l->gameObject() && l->gameObject()->activeInHierarchy()) return l;
    return nullptr;
}

}  // namespace pl
