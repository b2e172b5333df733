#include "engine/render/Renderer.h"

#include <algorithm>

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

Renderer::Renderer() { LiveRenderers().push_back(this); }

Renderer::~Renderer() {
    auto& v = LiveRenderers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<Renderer*>& Renderer::All() { return LiveRenderers(); }

bool Renderer::isVisible() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

std::shared_ptr<Material> Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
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
    const MeshFilter* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh.get() : nullptr;
}

MeshRenderer* MeshRenderer::Add(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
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
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    const float w = sprite->rect.z / ppu, h = sprite->rect.w / ppu;
    const float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
    corners[0] = {x0, y0, 0};
    corners[1] = {x0 + w, y0, 0};
    corners[2] = {x0 + w, y0 + h, 0};
    corners[3] = {x0, y0 + h, 0};
    Vector4 r = sprite->uvRect();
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
    for (Light* l : LiveLights())
        if (l->enabled() && l->gameObject() && l->gameObject()->activeInHierarchy()) return l;
    return nullptr;
}

}  // namespace pl
