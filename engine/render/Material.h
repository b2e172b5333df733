// Materials: a shader name, a main colour and texture, and named properties.
//
// Named floats, colours, texture offsets and keywords are stored as the game sets them; the
// renderer reads the ones it knows:
//   "_Color"          the main colour (the `color` field)
//   "_MainTex"        texture offset / scale of `mainTexture` (the `mainTextureOffset/Scale` fields)
//   "_OutlineWidth"   > 0 draws an outline of this width in pixels (at a 960-pixel-high screen)
//   "_OutlineColor"   its colour (default near-black)
//   "_SrcBlend", "_DstBlend", "_ZWrite"  blend factors and depth writing (see BlendFactor)
//   "_Cutoff"         alpha-test threshold with the keyword "_ALPHATEST_ON" (default 0.5)
//   "_ALPHAPREMULTIPLY_ON"  colour is multiplied by alpha before blending
// A render queue of 2500 or more draws the material in the transparent pass, back to front.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace pl {

// Blend factor numbers as "_SrcBlend" / "_DstBlend" hold them.
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

class Material {
public:
    // Shaders: "Standard" (lit, opaque); names starting with "Unlit" draw without light;
    // "Sprites/...", "Particles/...", "UI/..." and "Text..." are unlit and alpha-blended.
    explicit Material(std::string shader = "Standard");

    std::string name;
    std::string shader;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture2D> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    int renderQueue = -1;       // -1: the shader's own (2000 opaque, 3000 for blended shaders)
    bool flatShading = true;    // face normals (the low-poly look); false uses the mesh's normals

    void SetFloat(std::string_view prop, float v);
    // The property's value, or `fallback` when it was never set.
    float GetFloat(std::string_view prop, float fallback = 0) const;
    void SetInt(std::string_view prop, int v) { SetFloat(prop, float(v)); }
    int GetInt(std::string_view prop, int fallback = 0) const { return int(GetFloat(prop, float(fallback))); }
    void SetColor(std::string_view prop, Color c);   // "_Color" sets `color`
    Color GetColor(std::string_view prop) const;     // unset: clear (0, 0, 0, 0)
    void SetTextureOffset(std::string_view prop, Vector2 v);  // "_MainTex" sets mainTextureOffset
    Vector2 GetTextureOffset(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, Vector2 v);
    Vector2 GetTextureScale(std::string_view prop) const;
    // True for properties that have been set and for the ones the renderer knows.
    bool HasProperty(std::string_view prop) const;

    void EnableKeyword(std::string_view k);
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const;

    // What the renderer reads.
    bool lit() const;
    bool blendedShader() const;   // the shader blends by default (sprites, particles, text)
    int effectiveQueue() const;
    bool transparent() const { return effectiveQueue() >= 2500; }
    BlendFactor srcBlend() const;
    BlendFactor dstBlend() const;
    bool zWrite() const;
    float outlineWidth() const { return GetFloat("_OutlineWidth"); }
    Color outlineColor() const;

private:
    struct FloatProp {
        std::string name;
        float value;
    };
    struct ColorProp {
        std::string name;
        Color value;
    };
    struct VecProp {
        std::string name;
        Vector2 value;
    };
    std::vector<FloatProp> floats_;
    std::vector<ColorProp> colors_;
    std::vector<VecProp> offsets_, scales_;
    std::vector<std::string> keywords_;
};

}  // namespace pl
