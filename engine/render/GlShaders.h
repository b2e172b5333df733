// Shader sources of the GL backend, written once in GLSL ES 3.00 style; the backend puts the
// #version line of its target (330 core or 300 es) in front.
#pragma once

namespace pl::shaders {

// Lit meshes: one directional light plus ambient, drawn instanced (every object that shares a
// mesh and a material in one draw, its matrices per instance). Flat shading takes the face normal from
// the screen-space derivatives of the world position, so any mesh looks low-poly.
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
uniform int uUseTex;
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
    if (uUseTex == 1) c *= texture(uTex, vUv);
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

// Everything built on the CPU each frame (sprites, lines, text, particles) and the UI.
// Modes: 0 plain colour, 1 RGBA texture, 2 coverage texture (font atlas), 3 round dot.
inline constexpr const char* kDynamicVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kDynamicFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
uniform int uPremul;
uniform vec4 uTint;
out vec4 oColor;
void main() {
    vec4 c = vColor * uTint;
    if (uMode == 1) {
        c *= texture(uTex, vUv);
    } else if (uMode == 2) {
        c.a *= texture(uTex, vUv).r;
    } else if (uMode == 3) {
        float d = length(vUv - vec2(0.5)) * 2.0;
        float aa = max(fwidth(d), 1e-4);
        c.a *= 1.0 - smoothstep(1.0 - aa * 1.5, 1.0, d);
    }
    if (c.a <= 0.003) discard;
    if (uPremul == 1) c.rgb *= c.a;
    oColor = c;
}
)";

}  // namespace pl::shaders
