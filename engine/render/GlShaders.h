// Shader sources of the GL backend, written once in GLSL ES 3.00 style; the backend puts the
// #version line of its target (330 core or 300 es) in front.
#pragma once

namespace pl::shaders {

// Lit meshes: one directional light plus ambient, drawn instanced (every object that shares a
// mesh and a material in one draw, its matrices per instance). Every triangle has its own three
// vertices, each carrying the triangle's face normal, so a flat-shaded face (the low-poly look) is
// lit once in the vertex stage and its fragments only write that colour: a software rasteriser
// spends its time per fragment. The face normal is turned toward the eye at the vertex, which
// holds for the whole face since a triangle is planar. Smooth normals (PARKLINE_SMOOTH) and the
// texture fetch (PARKLINE_TEXTURED) are built only once a material needs them: a software
// rasteriser runs even a branch not taken for every fragment of the screen.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 iModel;   // per instance: the object's world matrix
layout(location = 8) in mat3 iNormal;  // and its normal matrix
layout(location = 11) in vec4 iColor;  // and its material's colour
layout(location = 12) in vec3 aFace;   // the triangle's normal, the same at its three vertices
uniform mat4 uViewProj;
uniform vec4 uUvST;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
// The material's colour, lit by the face. The smooth build (lit materials only) passes it unlit
// and lights each fragment by its normal, or by the face where the mesh has no normal there.
flat out vec4 vColor;
#ifdef PARKLINE_SMOOTH
flat out vec3 vFaceLight;
out vec3 vNormal;
#endif
#ifdef PARKLINE_TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vec3 light = vec3(1.0);
    if (uLit == 1) {
        vec3 n = iNormal * aFace;
        if (dot(n, uEye - w.xyz) < 0.0) n = -n;
        if (dot(n, n) > 0.0) n = normalize(n);
        light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
#ifdef PARKLINE_SMOOTH
    vColor = iColor;
    vFaceLight = light;
    vNormal = iNormal * aNormal;
#else
    vColor = vec4(iColor.rgb * light, iColor.a);
#endif
#ifdef PARKLINE_TEXTURED
    vUv = aUv * uUvST.xy + uUvST.zw;
#endif
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kLitFragment = R"(
flat in vec4 vColor;
#ifdef PARKLINE_SMOOTH
flat in vec3 vFaceLight;
in vec3 vNormal;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef PARKLINE_TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
uniform int uPremul;
uniform float uCutoff;
out vec4 oColor;
void main() {
    vec4 c = vColor;
#ifdef PARKLINE_TEXTURED
    c *= texture(uTex, vUv);
#endif
    if (c.a < uCutoff) discard;
#ifdef PARKLINE_SMOOTH
    vec3 light = vFaceLight;
    if (dot(vNormal, vNormal) >= 1e-12) light = uAmbient + uLightColor * max(dot(normalize(vNormal), -uLightDir), 0.0);
    c.rgb *= light;
#endif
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
