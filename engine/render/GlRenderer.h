// The GL backend: draws the scene's renderers from a camera, then the UI draw list.
//
// Works on OpenGL 3.3 core and OpenGL ES 3.0 / WebGL2 alike (one shader source, the #version
// line chosen per target). Needs a current GL context for every call; headless runs never
// make one. Scene components hold no GL objects: meshes and textures carry a handle into
// the backend's tables, re-uploaded when their version changes and freed once they are gone.
//
// One frame: RenderScene (opaque meshes, their outlines, then everything transparent back to
// front: transparent meshes, sprites, lines, text labels, particles), then RenderUi.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/render/Geometry.h"
#include "engine/render/GlShaders.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/DrawList.h"

namespace pl {

class Material;
class Mesh;
struct Texture2D;

class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the buffers; false (with `error` set) if GL refuses.
    bool Init(std::string* error);
    // Frees every GL object; the context must still be current.
    void Shutdown();
    bool ready() const { return ready_; }

    // Draws the scene as `camera` sees it into a framebuffer of the given size; a null camera
    // only clears. Clears colour and depth first.
    void RenderScene(const Camera* camera, int width, int height);
    // Draws the UI list over whatever is there (screen pixels, origin bottom left).
    void RenderUi(const UiDrawList& list, int width, int height);
    // The framebuffer's pixels as RGBA, top row first (as image files want them).
    std::vector<uint8_t> ReadPixels(int width, int height) const;

    // Multisampling: with n > 1 samples the scene and the UI are drawn into an offscreen target
    // of the framebuffer's size, which Present resolves into the window's framebuffer. n is
    // clamped to what GL offers; 0 or 1 draws straight into the window.
    void SetSamples(int n);
    int samples() const { return samples_; }
    // Resolves the offscreen target into the window's framebuffer (nothing to do without one).
    // Call once the frame's UI is drawn, before reading pixels or swapping.
    void Present(int width, int height);
    // The scene's share of the framebuffer's resolution, 0.25 .. 1. Below 1 RenderScene draws
    // into a smaller multisampled target, which RenderUi first stretches over the framebuffer:
    // the scene costs fewer pixels and the UI stays sharp. Only without SetSamples' own target
    // (the web, whose canvas does the multisampling).
    void SetSceneScale(float scale);
    float sceneScale() const { return sceneScale_; }
    // GL_RENDERER names a rasteriser that runs on the CPU (llvmpipe, softpipe, SwiftShader).
    bool softwareRasteriser() const { return software_; }

    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh;
    struct GpuTexture;
    struct Item;
    struct Program;

    bool BuildPrograms(std::string* error);
    GpuMesh* Upload(Mesh* mesh, bool needOutline);
    uint32_t TextureId(const std::shared_ptr<Texture2D>& tex);
    void CollectGarbage();
    void CollectScene(const Camera& cam);
    void DrawOpaque(const Matrix4& viewProj, const Vector3& eye, int height);
    void DrawTransparent(const Matrix4& viewProj, const Vector3& eye);
    // Meshes are drawn instanced: `count` instances from `firstInstance` of the frame's
    // instance buffer (BuildInstances), all with the item's mesh and material.
    void BuildInstances();
    void BindInstances(const GpuMesh& g, uint32_t firstInstance);
    void DrawMesh(const Item& item, uint32_t firstInstance, uint32_t count);
    void DrawOutline(const Item& item, uint32_t firstInstance, uint32_t count, int height);
    // The textures and samplers a dynamic draw binds, unit by unit (GlShaders.h's kinds).
    struct Units {
        uint32_t tex[shaders::kDynamicUnits] = {}, samp[shaders::kDynamicUnits] = {};
        int count = 0;
        // The unit holding this pair, taking the next free one; -1 when all are taken.
        int Find(uint32_t texture, uint32_t sampler);
    };
    // One draw of dynamic geometry: `count` indices from `first`, its units; `item` the first
    // item (or UI command) in it. kind >= 0 is given to every vertex of the draw.
    struct DynBatch {
        uint32_t item, first, count;
        Units units;
        int kind = -1;
    };
    void BindUnits(const Units& units);
    void SetKinds(const Item& item, int unit);
    // Appends a small unlit mesh to the dynamic geometry in world space, its back faces left
    // out; false (nothing appended) for a mesh that needs the mesh path.
    bool AppendFlatMesh(const Mesh& mesh, const Material& mat, const Matrix4& model, const Matrix4& viewProj);
    void SetBlend(int src, int dst, bool premultiplied);
    std::unique_ptr<Program> MakeProgram(const char* vs, const char* fs, const char* defines, std::string* error);
    // The lit pass: BeginLit keeps the camera's matrix and eye; UseLit binds the lit program's
    // build for a material (kLitTextured, kLitSmooth; each built the first time it is needed)
    // with them, when it is not bound already.
    static constexpr int kLitTextured = 1, kLitSmooth = 2, kLitVariants = 4;
    void BeginLit(const Matrix4& viewProj, const Vector3& eye);
    const Program& UseLit(int variant);
    void SetLightUniforms(const Program& lit, const Vector3& eye);
    void BindTarget(int width, int height);  // the offscreen target (made or resized) or the window
    bool BindSceneTarget(int width, int height);  // the scaled scene's target, made or resized
    void UseScreenProgram(int width, int height);  // screen-pixel drawing for the UI and the composed scene
    void ComposeScene(int width, int height);     // the scaled scene stretched over the framebuffer

    // What DrawMesh last gave the lit program; meshStateValid_ false makes the next draw give it all.
    struct MeshState {
        bool useTex = false, lit = true, premul = false;
        uint32_t texture = 0, sampler = 0;
        Vector4 uvST{1, 1, 0, 0};
        float cutoff = -1;
    };
    MeshState meshState_;
    bool meshStateValid_ = false;

    bool ready_ = false;
    bool software_ = false;
    int samples_ = 0;
    uint32_t msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int msaaW_ = 0, msaaH_ = 0, msaaSamples_ = 0;  // what the target was made for
    float sceneScale_ = 1;
    uint32_t sceneMsFbo_ = 0, sceneMsColor_ = 0, sceneMsDepth_ = 0, sceneFbo_ = 0, sceneTex_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    bool scenePending_ = false;  // drawn scaled, not yet composed
    Stats stats_;
    int frame_ = 0;
    std::vector<uint8_t> mipScratch_[2];  // TextureId's mipmap levels, kept for their capacity
    std::unique_ptr<Program> lit_[kLitVariants], outline_, dynamic_;
    bool litFailed_[kLitVariants] = {};
    const Program* litBound_ = nullptr;
    Matrix4 litViewProj_{1};
    Vector3 litEye_{0};
    uint32_t dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0, dynKindVbo_ = 0;
    uint32_t instVbo_ = 0;
    uint32_t uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0, uiKindVbo_ = 0;
    uint32_t samplers_[2][2] = {};
    uint32_t whiteTex_ = 0;
    std::vector<GpuMesh> meshes_;
    std::vector<uint32_t> freeMeshes_;
    std::vector<GpuTexture> textures_;
    std::vector<uint32_t> freeTextures_;

    // Per-frame scratch, kept between frames so steady frames allocate nothing.
    std::vector<Item> opaque_, transparent_;
    // The opaque pass in groups of one mesh and one material, in the order of each group's
    // first item; the instances (world and normal matrices) of every mesh item of the frame.
    struct Group {
        uint32_t item, first, count;
    };
    std::vector<Group> groups_;
    std::vector<uint32_t> byPair_;
    std::vector<const Material*> states_;  // one material of each draw state met this frame
    std::vector<float> instances_;
    std::vector<uint32_t> drawIdx_;  // the dynamic indices in drawing order
    std::vector<uint8_t> dynKinds_, uiKinds_;  // each vertex's kind
    std::vector<DynBatch> batches_;
    std::vector<Vector4> meshClip_;  // AppendFlatMesh's vertices in clip space
    uint32_t meshFirstIndex_ = 0, meshFirstVertex_ = 0;
    std::vector<DrawVertex> dynVerts_;
    std::vector<uint32_t> dynIdx_;
    std::vector<Vector3> linePts_;
    std::vector<LineRenderer::Dot> lineDots_;
    std::vector<float> uploadFloats_;
    std::vector<uint32_t> uploadIndices_;
    std::shared_ptr<Material> defaultMaterial_, spriteMaterial_;
    int viewportW_ = 1, viewportH_ = 1;
};

}  // namespace pl
