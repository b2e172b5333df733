// Shader sources of the GL backend, written once in GLSL ES 3.00 style; the backend puts the
// #version line of its target (330 core or 300 es) in front.
#pragma once

namespace pl::shaders {

// Lit meshes: one directional light plus ambient, drawn instanced (every object that shares a
// mesh and a material in one draw, its matrices per instance). Flat shading takes the face normal from
// the screen-space derivatives of the world position, so any mesh looks low-poly. Built without the
// texture fetch, and with it (PARKLINE_TEXTURED) only once a textured material is drawn: a software
// rasteriser fetches even in a branch not taken, for every fragment of the screen.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 iModel;   // per instance: the object's world matrix
layout(location = 8) in mat3 iNormal;  // and its normal matrix
layout(location = 11) in vec4 iColor;  // and its material's colour
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vColor = iColor;
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iNormal * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTex;
uniform int uLit;
uniform int uFlat;
uniform int uPremul;
uniform float uCutoff;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 oColor;
void main() {
    vec4 c = vColor;
#ifdef PARKLINE_TEXTURED
    c *= texture(uTex, vUv);
#endif
    if (c.a < uCutoff) discard;
    if (uLit == 1) {
        vec3 n = vNormal;
        if (uFlat == 1 || dot(n, n) < 1e-12) {
            n = cross(dFdx(vWorld), dFdy(vWorld));
            if (dot(n, uEye - vWorld) < 0.0) n = -n;
        }
        n = normalize(n);
        float d = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uPremul == 1) c.rgb *= c.a;
    oColor = c;
}
)";

// Outlines: the back faces of the mesh pushed out along its welded normals by a width in
// pixels, so the outline is equally thick at any distance.
inline constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aSmooth;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
uniform mat4 uViewProj;
uniform float uWidth;
uniform vec2 uViewport;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vec4 clip = uViewProj * w;
    vec3 n = iNormal * aSmooth;
    if (dot(n, n) > 1e-12) {
        vec4 clipN = uViewProj * vec4(w.xyz + normalize(n) * 0.01, 1.0);
        vec2 dir = clipN.xy / clipN.w - clip.xy / clip.w;
        if (dot(dir, dir) > 1e-14) clip.xy += normalize(dir) * uWidth * 2.0 / uViewport * clip.w;
    }
    gl_Position = clip;
}
)";

inline constexpr const char* kOutlineFragment = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// Everything built on the CPU each frame (sprites, lines, text, particles, small unlit meshes)
// and the UI. What a vertex draws is its kind, so that neighbours with different textures and
// modes are still one draw: bits 0-1 the mode (0 plain colour, 1 RGBA texture, 2 coverage
// texture (font atlas), 3 round dot), bits 2-4 the texture unit, bit 5 premultiplied output,
// bit 6 pulled forward in depth. uKind >= 0 gives every vertex of the draw that kind instead.
// Labels and dots often lie right on a surface, so they are pulled forward as glPolygonOffset(-1,
// -4) would (the depth's slope and four steps of a 24-bit depth buffer), and meshes drawn among
// them are not: per fragment, so that both stay in one draw.
inline constexpr int kDynamicUnits = 2;
inline constexpr const char* kDynamicVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uViewProj;
uniform int uKind;
out vec2 vUv;
out vec4 vColor;
flat out int vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = uKind >= 0 ? uKind : int(aKind + 0.5);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kDynamicFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform sampler2D uTex[2];
out vec4 oColor;
vec4 Fetch(int unit) { return unit == 0 ? texture(uTex[0], vUv) : texture(uTex[1], vUv); }
void main() {
    // One fetch, outside the branches: a software rasteriser runs every branch anyway.
    int mode = vKind & 3;
    vec4 t = Fetch((vKind >> 2) & 7);
    vec4 c = vColor;
    if (mode == 1) {
        c *= t;
    } else if (mode == 2) {
        c.a *= t.r;
    } else if (mode == 3) {
        float d = length(vUv - vec2(0.5)) * 2.0;
        float aa = max(fwidth(d), 1e-4);
        c.a *= 1.0 - smoothstep(1.0 - aa * 1.5, 1.0, d);
    }
    float z = gl_FragCoord.z;
    float slope = max(abs(dFdx(z)), abs(dFdy(z)));
    if (c.a <= 0.003) discard;
    if ((vKind & 32) != 0) c.rgb *= c.a;
    gl_FragDepth = (vKind & 64) != 0 ? z - slope - 4.0 / 16777215.0 : z;
    oColor = c;
}
)";

}  // namespace pl::shaders
