/*
 * Looks up a renderer's material by the start of its name, and sets a material's blend factors,
 * depth writing, alpha keywords and render queue together from one table row per mode.
 */
#include "Scripts/Other/Mat.h"

#include "engine/render/Renderer.h"

namespace pl::Mat {

std::shared_ptr<Material> FindName(const SceneObject* go, std::string_view name) {
    const Renderer* r = go ? go->GetComponent<Renderer>() : nullptr;
    if (!r) return nullptr;
    // substr stops at the end of a shorter material name, which then fails to match; an empty
    // `name` matches the first non-null material.
    for (const std::shared_ptr<Material>& m : r->materials)
        if (m && std::string_view(m->name).substr(0, name.size()) == name) return m;
    return nullptr;
}

namespace {
struct ModeState {
    BlendFactor src, dst;
    int zWrite;
    bool alphaTest, alphaBlend, alphaPremultiply;
    int renderQueue;
};

// Switching off matters as much as switching on: it removes the keyword a previous mode left
// enabled.
void Keyword(Material& m, const char* keyword, bool on) {
    if (on)
        m.EnableKeyword(keyword);
    else
        m.DisableKeyword(keyword);
}
}  // namespace

void RenMode(Material* mat, RenderingMode rm) {
    // Indexed by the enum's value, so the row order has to follow RenderingMode: Cutout = 1 picks
    // the second row.
    static constexpr ModeState modes[] = {
        {BlendFactor::One, BlendFactor::Zero, 1, false, false, false, -1},                // Opaque
        {BlendFactor::One, BlendFactor::Zero, 1, true, false, false, 2450},               // Cutout
        {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, false, true, false, 3000},  // Fade
        {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, 0, false, false, true, 3000},   // Transparent
    };
    const int i = static_cast<int>(rm);
    if (!mat || i < 0 || i > 3) return;
    const ModeState& s = modes[i];
    mat->SetInt("_SrcBlend", static_cast<int>(s.src));
    mat->SetInt("_DstBlend", static_cast<int>(s.dst));
    mat->SetInt("_ZWrite", s.zWrite);
    Keyword(*mat, "_ALPHATEST_ON", s.alphaTest);
    Keyword(*mat, "_ALPHABLEND_ON", s.alphaBlend);
    Keyword(*mat, "_ALPHAPREMULTIPLY_ON", s.alphaPremultiply);
    mat->renderQueue = s.renderQueue;
}

}  // namespace pl::Mat
