/*
 * Stores named properties in short lists searched by name, and derives drawing state from them and
 * the shader name. Colour calls for "_Color" and offset or scale calls for "_MainTex" go to the
 * public fields instead, so field and property stay one value. Blending, queue and depth writing
 * are worked out on each call: the shader name's prefix gives defaults, and explicit settings
 * override them.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace pl {

namespace {
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Overwrites the entry of that name if there is one, which keeps names unique within a list.
template <class V, class T>
void Put(V& list, std::string_view name, const T& value) {
    for (auto& e : list)
        if (e.name == name) {
            e.value = value;
            return;
        }
    list.push_back({std::string(name), value});
}

// Null tells an unset property from one set to zero. The pointer leads into the list, so it holds
// only until a Put adds an entry.
template <class V>
auto Find(const V& list, std::string_view name) -> decltype(&list.front()) {
    for (const auto& e : list)
        if (e.name == name) return &e;
    return nullptr;
}
}  // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

void Material::SetFloat(std::string_view prop, float v) { Put(floats_, prop, v); }

float Material::GetFloat(std::string_view prop, float fallback) const {
    const FloatProp* p = Find(floats_, prop);
    return p ? p->value : fallback;
}

void Material::SetColor(std::string_view prop, Color c) {
    if (prop == "_Color") {
        color = c;
        return;
    }
    Put(colors_, prop, c);
}

Color Material::GetColor(std::string_view prop) const {
    if (prop == "_Color") return color;
    const ColorProp* p = Find(colors_, prop);
    return p ? p->value : Color::Clear();
}

void Material::SetTextureOffset(std::string_view prop, Vector2 v) {
    if (prop == "_MainTex") {
        mainTextureOffset = v;
        return;
    }
    Put(offsets_, prop, v);
}

Vector2 Material::GetTextureOffset(std::string_view prop) const {
    if (prop == "_MainTex") return mainTextureOffset;
    const VecProp* p = Find(offsets_, prop);
    return p ? p->value : Vector2(0);
}

void Material::SetTextureScale(std::string_view prop, Vector2 v) {
    if (prop == "_MainTex") {
        mainTextureScale = v;
        return;
    }
    Put(scales_, prop, v);
}

// An unset scale is 1, not 0, so that multiplying by it leaves texture coordinates as they are.
Vector2 Material::GetTextureScale(std::string_view prop) const {
    if (prop == "_MainTex") return mainTextureScale;
    const VecProp* p = Find(scales_, prop);
    return p ? p->value : Vector2(1);
}

// A name counts whichever list holds it; keywords are not looked at.
bool Material::HasProperty(std::string_view prop) const {
    static constexpr std::string_view known[] = {"_Color",    "_MainTex", "_OutlineWidth", "_OutlineColor",
                                                 "_SrcBlend", "_DstBlend", "_ZWrite",      "_Cutoff"};
    if (std::find(std::begin(known), std::end(known), prop) != std::end(known)) return true;
    return Find(floats_, prop) || Find(colors_, prop) || Find(offsets_, prop) || Find(scales_, prop);
}

void Material::EnableKeyword(std::string_view k) {
    if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
}

void Material::DisableKeyword(std::string_view k) {
    std::erase_if(keywords_, [&](const std::string& s) { return s == k; });
}

bool Material::IsKeywordEnabled(std::string_view k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

// Prefixes are matched with case, and a name that matches none counts as lit and opaque.
bool Material::lit() const { return !StartsWith(shader, "Unlit") && !blendedShader(); }

bool Material::blendedShader() const {
    return StartsWith(shader, "Sprites") || StartsWith(shader, "Particles") || StartsWith(shader, "UI") ||
           StartsWith(shader, "Text") || StartsWith(shader, "GUI");
}

// Zero is a valid explicit queue; only negative values fall back to the shader's own.
int Material::effectiveQueue() const {
    if (renderQueue >= 0) return renderQueue;
    return blendedShader() ? 3000 : 2000;
}

// The default depends on the shader name, not the queue: "Standard" moved to queue 3000 still gets
// One and Zero. The value is cut to an integer and clamped so the cast lands on a listed factor:
// 5.9 gives 5, 12 gives 10.
BlendFactor Material::srcBlend() const {
    const float fallback = blendedShader() ? float(BlendFactor::SrcAlpha) : float(BlendFactor::One);
    return BlendFactor(std::clamp(int(GetFloat("_SrcBlend", fallback)), 0, 10));
}

BlendFactor Material::dstBlend() const {
    const float fallback = blendedShader() ? float(BlendFactor::OneMinusSrcAlpha) : float(BlendFactor::Zero);
    return BlendFactor(std::clamp(int(GetFloat("_DstBlend", fallback)), 0, 10));
}

// Unlike the blend defaults, this one follows the queue, so moving a material to 2500 or above
// stops its depth writes unless "_ZWrite" is set.
bool Material::zWrite() const { return GetFloat("_ZWrite", transparent() ? 0.0f : 1.0f) != 0; }

Color Material::outlineColor() const {
    // GetColor would return clear for an unset colour and hide the default.
    const ColorProp* p = Find(colors_, "_OutlineColor");
    return p ? p->value : Color(0.08f, 0.08f, 0.1f, 1);
}

}  // namespace pl
