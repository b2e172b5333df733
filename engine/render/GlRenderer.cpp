// The GL backend (see GlRenderer.h).
//
// [SECTION] Programs        compiling the three shader programs
// [SECTION] Resources       mesh and texture uploads, freeing what is gone
// [SECTION] Collecting      turning the scene's renderers into draw items
// [SECTION] Drawing         opaque pass, outlines, transparent pass, UI
#if defined(PARKLINE_WINDOW) || defined(__EMSCRIPTEN__)

#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Sort.h"
#include "engine/render/Gl.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace pl {

namespace {
// How the dynamic program colours a vertex. The values must stay within 0 to 3, because SetKinds
// and RenderUi pack them into the two lowest bits of a vertex's kind.
enum DynMode { kPlain = 0, kTexture = 1, kCoverage = 2, kDot = 3 };
// Items whose queue is at or above this go to the sorted, blended pass; those below are grouped by
// mesh and drawn first.
constexpr int kTransparentQueue = 2500;
// The picture height at which an outline has exactly its material's width; DrawOutline scales it
// for other heights.
constexpr float kOutlineReferenceHeight = 960;
// An instance: the world matrix (attributes 4-7), the normal matrix (8-10) and the material's
// colour (11), as floats.
constexpr int kInstanceFloats = 16 + 9 + 4;
// 29 floats, so 116 bytes from one instance to the next. BuildInstances writes this layout and
// BindInstances reads it; the two must change together.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// A mesh's vertex: position, normal, texture coordinate and its triangle's normal, as floats.
constexpr int kMeshFloats = 3 + 3 + 2 + 3;
}  // namespace

// One struct serves all the programs. A uniform that a program lacks has location -1, which GL
// ignores when a value is set, so callers need not know which program has what.
struct GlRenderer::Program {
    GLuint id = 0;
    GLint uViewProj = -1, uUvST = -1, uColor = -1, uTex = -1,
          uLit = -1, uPremul = -1, uCutoff = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1,
          uEye = -1, uWidth = -1, uViewport = -1, uKind = -1;
};

// A slot in meshes_, found through the mesh's gpuHandle, which is the slot's index plus one so
// that 0 can mean none. The owner pointer is compared and not followed, as the mesh may be gone
// already. The versions say which state of the mesh the buffers hold.
struct GlRenderer::GpuMesh {
    const Mesh* owner = nullptr;
    uint64_t version = 0, smoothVersion = 0;
    GLuint vao = 0, vbo = 0, smoothVbo = 0;
    GLsizei vertexCount = 0;  // three for each triangle drawn
};

// A slot in textures_, numbered like the mesh slots. The raw pointer says whose slot it is, and
// the weak one whether that texture still lives: a new texture may get the address of a dead one,
// so neither is enough alone.
struct GlRenderer::GpuTexture {
    std::weak_ptr<Texture2D> owner;
    const Texture2D* raw = nullptr;
    uint64_t version = 0;
    GLuint id = 0;
    bool clear = false;  // RGBA with every texel's alpha zero: draws nothing (RenderUi)
};

// One thing to draw, as CollectScene makes it. A mesh item refers to its uploaded slot, a dynamic
// one to ranges in the streamed arrays; isMesh says which set of fields counts. BuildInstances and
// DrawTransparent later fill in or rewrite its instance, state, seq and first.
struct GlRenderer::Item {
    bool isMesh = false;
    // Meshes
    uint32_t meshSlot = 0;
    Matrix4 model{1};
    const Material* material = nullptr;
    // Dynamic geometry: indices [first, first + count) over vertices [vfirst, vfirst + vcount)
    uint32_t first = 0, count = 0, vfirst = 0, vcount = 0;
    GLuint texture = 0;
    int mode = kPlain;
    bool clamp = true;
    bool linear = true;
    int src = int(BlendFactor::SrcAlpha), dst = int(BlendFactor::OneMinusSrcAlpha);
    bool premul = false, zWrite = false;
    bool forward = true;  // pulled forward in depth (GlShaders.h); not a mesh drawn with them
    uint32_t instance = 0;  // a transparent mesh's instance
    uint32_t state = 0;     // an opaque mesh's draw state (BuildInstances)
    // Order
    int queue = 3000, order = 0;
    float depth = 0;
    uint32_t seq = 0;  // collection order: the last tie-break, so the sort is stable without a buffer
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // GL objects need the context; an owner that forgot Shutdown leaks them rather than crash.
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Programs

namespace {
// The version line has to come first in GLSL, so it is put before the precision statements, the
// defines and the body. Returns 0 on failure with the start of the compiler's log in error, if one
// was given; the failed shader is deleted here.
GLuint Compile(GLenum kind, const char* body, const char* defines, std::string* error) {
    const std::string src =
        std::string(PARKLINE_GLSL_VERSION) + "precision highp float;\nprecision highp int;\n" + defines + body;
    const GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* defines, std::string* error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, error);
    if (!v) return 0;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, defines, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A linked program no longer needs its shader objects. Deleting them while attached only marks
    // them, and GL frees them together with the program, so no later code has to remember them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Mesa keeps the GLSL compiler's built-in functions (6 MB of heap) from the first compile on
// until told to let them go; a later compile builds them again (about 3.5 ms here).
void ReleaseCompiler() {
#if !defined(__EMSCRIPTEN__)
    glReleaseShaderCompiler();
#endif
}

void Locate(GLuint id, GLint& loc, const char* name) { loc = glGetUniformLocation(id, name); }

// Translates a material's blend factor to GL's. A number outside the enum falls out of the switch
// and becomes GL_ONE.
GLenum GlBlend(int f) {
    switch (BlendFactor(f)) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// The inverse transpose keeps normals at right angles to a surface under uneven scale. With scale
// (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular to the stretched
// surface direction (2, -1, 0).
glm::mat3 NormalMatrix(const Matrix4& m) { return glm::transpose(glm::inverse(glm::mat3(m))); }
}  // namespace

std::unique_ptr<GlRenderer::Program> GlRenderer::MakeProgram(const char* vs, const char* fs, const char* defines,
                                                          std::string* error) {
    // Returns null on failure, with the reason in error. On success the new program is left
    // current, so a caller that keeps track of the current program has to forget what it knew, as
    // UseLit does.
    auto p = std::make_unique<Program>();
    p->id = Link(vs, fs, defines, error);
    if (!p->id) return nullptr;
    const GLuint id = p->id;
    Locate(id, p->uViewProj, "uViewProj");
    Locate(id, p->uUvST, "uUvST");
    Locate(id, p->uColor, "uColor");
    Locate(id, p->uTex, "uTex");
    Locate(id, p->uLit, "uLit");
    Locate(id, p->uPremul, "uPremul");
    Locate(id, p->uCutoff, "uCutoff");
    Locate(id, p->uLightDir, "uLightDir");
    Locate(id, p->uLightColor, "uLightColor");
    Locate(id, p->uAmbient, "uAmbient");
    Locate(id, p->uEye, "uEye");
    Locate(id, p->uWidth, "uWidth");
    Locate(id, p->uViewport, "uViewport");
    Locate(id, p->uKind, "uKind");
    glUseProgram(id);
    // Sampler uniforms belong to the program, so setting the unit once here lasts for its
    // lifetime.
    if (p->uTex >= 0) glUniform1i(p->uTex, 0);
    return p;
}

bool GlRenderer::BuildPrograms(std::string* error) {
    // The plain lit variant has to exist, because UseLit falls back on it when another variant
    // does not compile. The others are built at their first use, which keeps the start short.
    lit_[0] = MakeProgram(shaders::kLitVertex, shaders::kLitFragment, "", error);
    if (!lit_[0]) return false;
    outline_ = MakeProgram(shaders::kOutlineVertex, shaders::kOutlineFragment, "", error);
    if (!outline_) return false;
    dynamic_ = MakeProgram(shaders::kDynamicVertex, shaders::kDynamicFragment, "", error);
    if (!dynamic_) return false;
    GLint units[shaders::kDynamicUnits];
    // The dynamic program's sampler array is wired one to one, entry i reading texture unit i.
    // BindUnits relies on that when it puts a batch's textures on the units.
    for (int i = 0; i < shaders::kDynamicUnits; ++i) units[i] = i;
    glUseProgram(dynamic_->id);
    glUniform1iv(dynamic_->uTex, shaders::kDynamicUnits, units);
    ReleaseCompiler();
    return true;
}

bool GlRenderer::Init(std::string* error) {
    // Calling Init again on a ready renderer does nothing. Otherwise a GL context must be current,
    // as everything below creates objects in it.
    if (ready_) return true;
    Mesh::ReleasedHandles().clear();  // slots of an earlier backend mean nothing here
    if (!BuildPrograms(error)) return false;

    // Streamed geometry: 3D (DrawVertex) and UI (UiVertex) layouts.
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glGenBuffers(1, &dynIbo_);
    // The vertex array remembers the index buffer bound while it is bound, along with the
    // attribute layout. Later uploads to GL_ELEMENT_ARRAY_BUFFER therefore need this array bound
    // first, or they would go to another one's buffer.
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), (void*)offsetof(DrawVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), (void*)offsetof(DrawVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), (void*)offsetof(DrawVertex, color));
    // Each vertex's kind (GlShaders.h) in a buffer of its own, one byte a vertex.
    glGenBuffers(1, &dynKindVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, dynKindVbo_);
    glEnableVertexAttribArray(3);
    // Not normalised, so the shader receives the byte as the number it is: 45 arrives as 45.0 and
    // can be taken apart into its bits again.
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);

    // One buffer for the instances of all meshes. It gets no layout here, because BindInstances
    // points each mesh's vertex array into it draw by draw.
    glGenBuffers(1, &instVbo_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
    glGenBuffers(1, &uiKindVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiKindVbo_);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
    glBindVertexArray(0);

    // Samplers by [wrap: clamp, repeat][filter: nearest, linear]; textures say which filter.
    glGenSamplers(4, &samplers_[0][0]);
    for (int wrap = 0; wrap < 2; ++wrap)
        for (int lin = 0; lin < 2; ++lin) {
            const GLuint s = samplers_[wrap][lin];
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, lin ? GL_LINEAR : GL_NEAREST);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        }

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The samplers use mipmapped filters, for which GL demands a full chain of levels. Ending the
    // chain at level 0 makes this single pixel complete; without it the texture would read as
    // black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    defaultMaterial_ = std::make_shared<Material>("Standard");
    spriteMaterial_ = std::make_shared<Material>("Sprites/Default");
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        const std::string r = name;
        // Recognises the common software rasterisers by the name GL reports for the renderer. A
        // missing name leaves software_ as it was.
        software_ = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                    r.find("SwiftShader") != std::string::npos || r.find("Software Rasterizer") != std::string::npos;
    }
    ready_ = true;
    return true;
}

void GlRenderer::Shutdown() {
    // Needs the context to be current still. Without a successful Init there is nothing to free,
    // and a second call returns here too.
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        // GL skips names that are 0 when deleting, so a mesh that never had an outline needs no
        // check of its own.
        GLuint bufs[2] = {m.vbo, m.smoothVbo};
        glDeleteBuffers(2, bufs);
    }
    meshes_.clear();
    freeMeshes_.clear();
    for (GpuTexture& t : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    textures_.clear();
    freeTextures_.clear();
    GLuint vaos[2] = {dynVao_, uiVao_};
    glDeleteVertexArrays(2, vaos);
    GLuint bufs[7] = {dynVbo_, dynIbo_, dynKindVbo_, uiVbo_, uiIbo_, uiKindVbo_, instVbo_};
    glDeleteBuffers(7, bufs);
    glDeleteSamplers(4, &samplers_[0][0]);
    glDeleteTextures(1, &whiteTex_);
    for (int v = 0; v < kLitVariants; ++v) {
        if (lit_[v]) glDeleteProgram(lit_[v]->id);
        lit_[v].reset();
        // Forgetting the failures gives each lit variant a new try after the next Init, which may
        // run in another context.
        litFailed_[v] = false;
    }
    for (auto* p : {&outline_, &dynamic_}) {
        if (*p) glDeleteProgram((*p)->id);
        p->reset();
    }
    // The scaled-scene and multisampled targets are made on demand, so they may not exist. Their
    // names and sizes go back to 0, because the Bind functions take a zero name as the sign to
    // create them anew.
    if (sceneMsFbo_) {
        glDeleteFramebuffers(1, &sceneMsFbo_);
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteRenderbuffers(1, &sceneMsColor_);
        glDeleteRenderbuffers(1, &sceneMsDepth_);
        glDeleteTextures(1, &sceneTex_);
        sceneMsFbo_ = sceneFbo_ = sceneMsColor_ = sceneMsDepth_ = sceneTex_ = 0;
        sceneW_ = sceneH_ = 0;
    }
    if (msaaFbo_) {
        glDeleteFramebuffers(1, &msaaFbo_);
        GLuint rbs[2] = {msaaColor_, msaaDepth_};
        glDeleteRenderbuffers(2, rbs);
        msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
        msaaW_ = msaaH_ = msaaSamples_ = 0;
    }
    samples_ = 0;
    // The slots these entries name are gone. Left in place, they could free a slot of a later
    // backend that happens to have the same number.
    Mesh::ReleasedHandles().clear();
    ready_ = false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Resources

GlRenderer::GpuMesh* GlRenderer::Upload(Mesh* mesh, bool needOutline) {
    // Brings a mesh's buffers up to date and returns its slot. Work is done only where versions
    // differ, so an unchanged mesh costs a few comparisons a frame. The pointer is good until the
    // next Upload, which may grow meshes_ and move the slots.
    uint32_t h = mesh->gpuHandle;
    // A handle is believed only when its slot names this very mesh as owner. One left from an
    // earlier backend, or copied from another mesh, fails the test and gets a slot of its own.
    if (!h || h > meshes_.size() || meshes_[h - 1].owner != mesh) {
        uint32_t slot;
        if (!freeMeshes_.empty()) {
            slot = freeMeshes_.back();
            freeMeshes_.pop_back();
        } else {
            slot = uint32_t(meshes_.size());
            meshes_.emplace_back();
        }
        GpuMesh& g = meshes_[slot];
        // A reused slot is wiped, so no version or buffer name of its former owner can make the
        // mesh look uploaded.
        g = GpuMesh{};
        g.owner = mesh;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Eleven floats, 44 bytes, a vertex. The offsets below follow the order in which the
        // upload writes them: position at float 0, normal at 3, texture coordinate at 6, triangle
        // normal at 8.
        constexpr GLsizei stride = kMeshFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
        glEnableVertexAttribArray(12);
        glVertexAttribPointer(12, 3, GL_FLOAT, GL_FALSE, stride, (void*)(8 * sizeof(float)));
        // The instance attributes; BindInstances points them into the frame's instances.
        for (GLuint a = 4; a <= 11; ++a) {
            // A divisor of 1 moves these attributes on once per instance instead of once per
            // vertex.
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        h = slot + 1;
        mesh->gpuHandle = h;
    }
    GpuMesh& g = meshes_[h - 1];
    const auto& vs = mesh->vertices();
    const auto& ts = mesh->triangles();
    // The corners of the triangles drawn, as indices into the mesh's vertices: triangles naming
    // a vertex the mesh lacks are dropped rather than read out of bounds.
    std::vector<uint32_t>& corners = uploadIndices_;
    auto listCorners = [&] {
        corners.clear();
        const int n = int(vs.size());
        // Stops at the last complete triple, so one or two leftover indices are ignored.
        for (size_t i = 0; i + 2 < ts.size(); i += 3) {
            const int a = ts[i], b = ts[i + 1], c = ts[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            corners.insert(corners.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
        }
    };
    if (g.version != mesh->version()) {
        // Each triangle gets its own three vertices, each with the triangle's normal beside the
        // vertex's own (GlShaders.h lights flat faces by it).
        listCorners();
        const auto& ns = mesh->normals();
        const auto& uv = mesh->uv();
        std::vector<float>& data = uploadFloats_;
        // Filled with zeros first, so vertices for which the mesh has no normal or texture
        // coordinate keep zeros there.
        data.assign(corners.size() * kMeshFloats, 0.0f);
        for (size_t t = 0; t < corners.size(); t += 3) {
            const Vector3& a = vs[corners[t]];
            const Vector3 f = glm::cross(vs[corners[t + 1]] - a, vs[corners[t + 2]] - a);
            const float len = glm::length(f);
            // A triangle without area, or with coordinates that are not finite, gets a zero normal
            // instead of a division that would spread NaN into the lighting.
            const Vector3 face = len > 0 && std::isfinite(len) ? f / len : Vector3(0);
            for (size_t k = t; k < t + 3; ++k) {
                const size_t i = corners[k];
                float* d = &data[k * kMeshFloats];
                d[0] = vs[i].x, d[1] = vs[i].y, d[2] = vs[i].z;
                if (i < ns.size()) d[3] = ns[i].x, d[4] = ns[i].y, d[5] = ns[i].z;
                if (i < uv.size()) d[6] = uv[i].x, d[7] = uv[i].y;
                d[8] = face.x, d[9] = face.y, d[10] = face.z;
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        g.vertexCount = GLsizei(corners.size());
        g.version = mesh->version();
        // New vertices make the old outline directions useless, so they are marked as not built.
        // The next call that needs an outline makes them again, in the new corner order.
        g.smoothVersion = 0;
    }
    if (needOutline && g.smoothVersion != mesh->version()) {
        // Welded normals: every vertex at the same position gets the same averaged direction,
        // so the pushed-out hull of a flat-shaded box stays closed at its corners.
        const auto& ns = mesh->normals();
        std::vector<Vector3> face(vs.size(), Vector3(0));
        // The mesh's own normals serve when there is one per vertex. Otherwise each vertex adds up
        // the cross products of its triangles, whose length grows with the area, so large faces
        // weigh more.
        if (ns.size() == vs.size()) {
            face = ns;
        } else {
            for (size_t i = 0; i + 2 < ts.size(); i += 3) {
                // A negative index turns into a huge unsigned number, so the single comparison
                // below rejects it as well.
                const size_t a = size_t(ts[i]), b = size_t(ts[i + 1]), c = size_t(ts[i + 2]);
                if (a >= vs.size() || b >= vs.size() || c >= vs.size()) continue;
                const Vector3 n = glm::cross(vs[b] - vs[a], vs[c] - vs[a]);
                face[a] += n, face[b] += n, face[c] += n;
            }
        }
        std::map<std::tuple<int, int, int>, Vector3> sums;
        auto key = [](const Vector3& p) {
            // Positions are matched on a grid of 0.0001 units, so that rounding noise does not
            // split a corner: 0.50001 and 0.50004 both become 5000.
            return std::make_tuple(int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)), int(std::lround(p.z * 1e4f)));
        };
        for (size_t i = 0; i < vs.size(); ++i) {
            // Each direction is brought to length 1 before it is added, so vertices sharing a
            // position count alike. A box corner with the normals x, y and z ends up as about
            // (0.577, 0.577, 0.577).
            const float len = glm::length(face[i]);
            if (len > 1e-12f) sums[key(vs[i])] += face[i] / len;
        }
        // One per drawn vertex, as the mesh's buffer has them.
        listCorners();
        std::vector<float>& data = uploadFloats_;
        data.assign(corners.size() * 3, 0.0f);
        for (size_t k = 0; k < corners.size(); ++k) {
            // A position where no usable direction was found gives a zero sum here and so a zero
            // direction.
            const Vector3 s = sums[key(vs[corners[k]])];
            const float len = glm::length(s);
            const Vector3 n = len > 1e-9f ? s / len : Vector3(0);
            data[k * 3] = n.x, data[k * 3 + 1] = n.y, data[k * 3 + 2] = n.z;
        }
        // The mesh's own vertex array has to be bound now, since the attribute setup below is
        // stored in whichever one is current.
        glBindVertexArray(g.vao);
        if (!g.smoothVbo) glGenBuffers(1, &g.smoothVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.smoothVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), (void*)0);
        glBindVertexArray(0);
        g.smoothVersion = mesh->version();
    }
    return &g;
}

namespace {
// The next mipmap level: each pixel the mean of the 2 x 2 block above it (the last row or
// column of an odd size is repeated).
void HalveImage(const uint8_t* src, int w, int h, int channels, std::vector<uint8_t>& dst) {
    // A side does not go below one pixel, so a 4 x 1 image becomes 2 x 1 and then 1 x 1.
    const int hw = std::max(w / 2, 1), hh = std::max(h / 2, 1);
    dst.resize(size_t(hw) * size_t(hh) * size_t(channels));
    for (int y = 0; y < hh; ++y) {
        // The clamp matters when the image is one row high: both source rows are then row 0, and
        // the mean is still taken over four values. Columns are treated in the same way.
        const uint8_t* r0 = src + size_t(std::min(2 * y, h - 1)) * size_t(w) * size_t(channels);
        const uint8_t* r1 = src + size_t(std::min(2 * y + 1, h - 1)) * size_t(w) * size_t(channels);
        uint8_t* o = dst.data() + size_t(y) * size_t(hw) * size_t(channels);
        for (int x = 0; x < hw; ++x) {
            const size_t a = size_t(std::min(2 * x, w - 1)) * size_t(channels);
            const size_t b = size_t(std::min(2 * x + 1, w - 1)) * size_t(channels);
            for (int c = 0; c < channels; ++c)
                o[size_t(x) * size_t(channels) + size_t(c)] =
                    uint8_t((unsigned(r0[a + size_t(c)]) + r0[b + size_t(c)] + r1[a + size_t(c)] + r1[b + size_t(c)] + 2) / 4);
        }
    }
}
}  // namespace

// Returns the GL name to bind, uploading when the pixels are new. An upload binds the texture on
// whichever unit is active, so unit 0 should be active and callers must bind what they need
// afterwards.
uint32_t GlRenderer::TextureId(const std::shared_ptr<Texture2D>& tex) {
    if (!tex) return whiteTex_;
    const size_t bytes = size_t(std::max(tex->width, 0)) * size_t(std::max(tex->height, 0)) * size_t(tex->channels);
    // A texture with no size, an unsupported channel count or too few pixels is drawn as plain
    // white. The size check also keeps GL and the mipmap code from reading past the end of the
    // pixels.
    if (tex->width <= 0 || tex->height <= 0 || (tex->channels != 1 && tex->channels != 4) || tex->pixels.size() < bytes)
        return whiteTex_;
    uint32_t h = tex->gpuHandle;
    // An expired owner at the same address means that a dead texture's memory was used again. The
    // new one gets another slot, and CollectGarbage clears the old one later.
    if (!h || h > textures_.size() || textures_[h - 1].raw != tex.get() || textures_[h - 1].owner.expired()) {
        uint32_t slot;
        if (!freeTextures_.empty()) {
            slot = freeTextures_.back();
            freeTextures_.pop_back();
        } else {
            slot = uint32_t(textures_.size());
            textures_.emplace_back();
        }
        GpuTexture& t = textures_[slot];
        t.owner = tex;
        t.raw = tex.get();
        t.version = 0;
        if (!t.id) glGenTextures(1, &t.id);
        h = slot + 1;
        tex->gpuHandle = h;
    }
    GpuTexture& t = textures_[h - 1];
    if (t.version != tex->version) {
        if (t.version != 0) {
            // Changed pixels go into a new texture: writing into one that is bound, or that the
            // frame's draws may still read, makes a software rasteriser rasterise everything
            // drawn so far and wait for it (the error overlay refills its 1 x 1 background
            // every frame). GL frees the old one once nothing reads it.
            GLuint fresh = 0;
            glGenTextures(1, &fresh);  // before the delete, so that the name is a new one
            glDeleteTextures(1, &t.id);
            t.id = fresh;
            meshStateValid_ = false;  // DrawMesh may have kept the old name as bound
        }
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows bottom to top, as GL wants them. The mipmaps are made here rather than by
        // glGenerateMipmap, which a software renderer runs as draws through freshly compiled
        // shaders: that was a fifth of the time to the first frame.
        const bool one = tex->channels == 1;
        const GLint inner = one ? GL_R8 : GL_RGBA8;
        const GLenum format = one ? GL_RED : GL_RGBA;
        int w = tex->width, h = tex->height;
        glTexImage2D(GL_TEXTURE_2D, 0, inner, w, h, 0, format, GL_UNSIGNED_BYTE, tex->pixels.data());
        const uint8_t* level = tex->pixels.data();
        // Levels follow until both sides are 1, as a mipmapped filter needs: 8 x 4 is followed by
        // 4 x 2, 2 x 1 and 1 x 1 as levels 1 to 3.
        for (int i = 1; w > 1 || h > 1; ++i) {
            // The two buffers alternate, because each level is computed from the one before and
            // must not overwrite it while reading.
            std::vector<uint8_t>& out = mipScratch_[i & 1];
            HalveImage(level, w, h, tex->channels, out);
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
            glTexImage2D(GL_TEXTURE_2D, i, inner, w, h, 0, format, GL_UNSIGNED_BYTE, out.data());
            level = out.data();
        }
        t.version = tex->version;
        t.clear = tex->channels == 4;
        // Looks at every fourth byte, the alpha, and stops at the first that is not zero, so an
        // ordinary picture is settled after a few pixels.
        for (size_t i = 3; t.clear && i < bytes; i += 4) t.clear = tex->pixels[i] == 0;
    }
    return t.id;
}

void GlRenderer::CollectGarbage() {
    // Meshes that went away left their handles in this list, since their GL buffers can only be
    // deleted here, where the context is current.
    for (const Mesh::ReleasedHandle& r : Mesh::ReleasedHandles()) {
        if (!r.handle || r.handle > meshes_.size()) continue;
        GpuMesh& g = meshes_[r.handle - 1];
        // The slot may belong to another mesh by now, and that one's buffers must survive.
        if (g.owner != r.mesh) continue;
        glDeleteVertexArrays(1, &g.vao);
        GLuint bufs[2] = {g.vbo, g.smoothVbo};
        glDeleteBuffers(2, bufs);
        g = GpuMesh{};
        freeMeshes_.push_back(r.handle - 1);
    }
    Mesh::ReleasedHandles().clear();
    // Textures announce nothing when they go, so their weak pointers are checked instead, once in
    // 120 frames to keep the walk cheap. A dead texture may hold its memory that long.
    if (++frame_ % 120 != 0) return;
    for (size_t i = 0; i < textures_.size(); ++i) {
        GpuTexture& t = textures_[i];
        if (t.raw && t.owner.expired()) {
            glDeleteTextures(1, &t.id);
            t = GpuTexture{};
            freeTextures_.push_back(uint32_t(i));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Collecting

bool GlRenderer::AppendFlatMesh(const Mesh& mesh, const Material& mat, const Matrix4& model, const Matrix4& viewProj) {
    // Small unlit meshes (shadows, plates) go with the dynamic geometry, in world space; the
    // lit program's other effects (alpha test, lighting) keep the mesh path.
    constexpr size_t kMostVertices = 512;
    const auto& vs = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& ts = mesh.triangles();
    // Refusing happens before anything is appended, so the caller can take the mesh path with the
    // streamed arrays untouched.
    if (mat.lit() || mat.IsKeywordEnabled("_ALPHATEST_ON") || vs.size() > kMostVertices || vs.empty()) return false;
    // The caller gives these two starting points to pushDynamic, which takes everything appended
    // since as the item's range.
    meshFirstIndex_ = uint32_t(dynIdx_.size());
    meshFirstVertex_ = uint32_t(dynVerts_.size());
    const Matrix4 toClip = viewProj * model;
    meshClip_.resize(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) {
        meshClip_[i] = toClip * Vector4(vs[i], 1);
        // Every vertex is appended, even one whose triangles are all dropped below, so that the
        // mesh's indices need just one offset added.
        dynVerts_.push_back({Vector3(model * Vector4(vs[i], 1)), i < uv.size() ? uv[i] : Vector2(0), Color(1, 1, 1, 1)});
    }
    // The mesh pass culls back faces (clockwise on screen is the front, as glFrontFace says);
    // the dynamic pass culls nothing, so they are left out here. A triangle crossing the eye's
    // plane is kept for GL to clip.
    for (size_t i = 0; i + 2 < ts.size(); i += 3) {
        const int a = ts[i], b = ts[i + 1], c = ts[i + 2];
        const int n = int(vs.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        const Vector4 &pa = meshClip_[size_t(a)], &pb = meshClip_[size_t(b)], &pc = meshClip_[size_t(c)];
        // Dividing by w is meaningful only in front of the eye. With all three corners there, the
        // sign of the area tells which way the triangle winds on screen.
        if (pa.w > 0 && pb.w > 0 && pc.w > 0) {
            const Vector2 qa = Vector2(pa) / pa.w, qb = Vector2(pb) / pb.w, qc = Vector2(pc) / pc.w;
            // Twice the signed area, positive when counter-clockwise. The corners (0, 0), (0, 1),
            // (1, 0) give -1, so that triangle is a front face and stays; one seen edge-on gives 0
            // and is dropped.
            const float area = (qb.x - qa.x) * (qc.y - qa.y) - (qb.y - qa.y) * (qc.x - qa.x);
            if (area >= 0) continue;
        }
        dynIdx_.push_back(meshFirstVertex_ + uint32_t(a));
        dynIdx_.push_back(meshFirstVertex_ + uint32_t(b));
        dynIdx_.push_back(meshFirstVertex_ + uint32_t(c));
    }
    return true;
}

// Sorts what is visible into the opaque and transparent lists and writes sprites, lines, text and
// particles into the streamed arrays as world-space triangles. Meshes are uploaded on the way, so
// the passes that follow only need to draw. All the lists start empty every frame but keep their
// memory.
void GlRenderer::CollectScene(const Camera& cam) {
    opaque_.clear();
    transparent_.clear();
    dynVerts_.clear();
    dynIdx_.clear();
    const Vector3 eye = cam.transform()->position();
    const Vector3 fwd = cam.transform()->forward();
    const Vector3 camRight = cam.transform()->right(), camUp = cam.transform()->up();
    // Depth is measured along the view direction, not as distance from the eye: looking along z
    // from the origin, the point (3, 0, 4) has depth 4, not 5. Things on one plane facing the
    // camera therefore sort as equal.
    auto depthOf = [&](const Vector3& p) { return glm::dot(p - eye, fwd); };

    const Matrix4 viewProj = cam.projectionMatrix() * cam.viewMatrix();

    // A dynamic item covers the indices and vertices appended since `firstIndex` and
    // `firstVertex`. The material's tint and texture scale and offset go into its vertices, so
    // that what tells neighbours apart is only their texture and blending.
    auto pushDynamic = [&](Item& it, uint32_t firstIndex, uint32_t firstVertex, const Material* mat,
                           Vector4 uvST = {1, 1, 0, 0}) {
        it.first = firstIndex;
        it.count = uint32_t(dynIdx_.size()) - firstIndex;
        it.vfirst = firstVertex;
        it.vcount = uint32_t(dynVerts_.size()) - firstVertex;
        // With no triangles there is nothing to draw. DrawTransparent also relies on this, as it
        // takes a batch with a count of zero for a mesh.
        if (it.count == 0) return;
        it.isMesh = false;
        const bool scaled = uvST != Vector4(1, 1, 0, 0);
        const Color tint = mat ? mat->color : Color(1, 1, 1, 1);
        const bool tinted = tint != Color(1, 1, 1, 1);
        // Most of the cost is in touching every vertex, so the loop is skipped when neither
        // texture transform nor tint would change anything.
        if (scaled || tinted)
            for (uint32_t v = firstVertex; v < dynVerts_.size(); ++v) {
                DrawVertex& d = dynVerts_[v];
                if (scaled) d.uv = d.uv * Vector2(uvST.x, uvST.y) + Vector2(uvST.z, uvST.w);
                if (tinted) d.color = d.color * tint;
            }
        if (mat) {
            it.queue = mat->effectiveQueue();
            it.src = int(mat->srcBlend());
            it.dst = int(mat->dstBlend());
            it.premul = mat->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
            it.zWrite = mat->GetFloat("_ZWrite", 0) != 0;
        }
        transparent_.push_back(it);
    };

    for (const Renderer::Drawn& d : Renderer::Visible()) {
        if (d.kind == Renderer::Kind::None) continue;
        Renderer* r = d.renderer;
        const std::shared_ptr<Material>& first = r->materials.empty() ? spriteMaterial_ : r->materials.front();
        if (d.kind == Renderer::Kind::Mesh) {
            Mesh* m = d.filter ? d.filter->sharedMesh.get() : static_cast<MeshRenderer*>(r)->DrawnMesh();
            if (!m || m->triangles().empty()) continue;
            // An empty material list and a null first material both lead to the default one, so a
            // mesh item has a material to read in all the later passes.
            const Material* mat = r->materials.empty() || !r->materials.front() ? defaultMaterial_.get() : first.get();
            Item it;
            it.isMesh = true;
            it.material = mat;
            it.model = r->transform()->localToWorldMatrix();
            it.queue = mat->effectiveQueue();
            it.order = r->sortingOrder;
            // The attempt comes before Upload, so a small flat mesh that is streamed gets no
            // buffers of its own here.
            if (it.queue >= kTransparentQueue && AppendFlatMesh(*m, *mat, it.model, viewProj)) {
                // Drawn with the sprites and labels around it in the sorted order.
                it.depth = depthOf(Vector3(it.model[3]));
                it.mode = mat->mainTexture ? kTexture : kPlain;
                if (mat->mainTexture) {
                    it.texture = TextureId(mat->mainTexture);
                    it.linear = mat->mainTexture->filterLinear;
                    // Repeats the texture beyond 0 to 1, as DrawMesh does, so that a mesh looks
                    // the same whichever path it takes.
                    it.clamp = false;
                }
                it.forward = false;
                pushDynamic(it, meshFirstIndex_, meshFirstVertex_, mat,
                            {mat->mainTextureScale, mat->mainTextureOffset});
                continue;
            }
            // Outline directions are prepared only for opaque meshes, since DrawOpaque alone draws
            // outlines.
            const bool outline = mat->outlineWidth() > 0 && it.queue < kTransparentQueue;
            Upload(m, outline);
            // Read after Upload, which may just have given the mesh its handle.
            it.meshSlot = m->gpuHandle;
            if (it.queue >= kTransparentQueue) {
                it.depth = depthOf(Vector3(it.model[3]));
                transparent_.push_back(it);
            } else {
                opaque_.push_back(it);
            }
            continue;
        }
        const Material* mat = first ? first.get() : spriteMaterial_.get();
        // Noted before any geometry is built, so that pushDynamic can tell this item's share of
        // the arrays from what was there before.
        const uint32_t start = uint32_t(dynIdx_.size()), vstart = uint32_t(dynVerts_.size());
        Item it;
        it.order = r->sortingOrder;
        it.depth = depthOf(r->transform()->position());
        if (d.kind == Renderer::Kind::Sprite) {
            auto* sr = static_cast<SpriteRenderer*>(r);
            Vector3 q[4];
            Vector2 uv[4];
            if (!sr->LocalQuad(q, uv)) continue;
            const Matrix4 m = r->transform()->localToWorldMatrix();
            for (Vector3& p : q) p = Vector3(m * Vector4(p, 1));
            AppendQuad(dynVerts_, dynIdx_, q, uv, sr->color);
            it.texture = TextureId(sr->sprite->texture);
            it.linear = !sr->sprite->texture || sr->sprite->texture->filterLinear;
            // A texture with one channel holds no colour, just how much of each pixel is covered,
            // and is drawn that way; text below does the same.
            it.mode = sr->sprite->texture && sr->sprite->texture->channels == 1 ? kCoverage : kTexture;
            pushDynamic(it, start, vstart, mat);
        } else if (d.kind == Renderer::Kind::Line) {
            auto* lr = static_cast<LineRenderer*>(r);
            lr->BuildGeometry(eye, dynVerts_, dynIdx_, linePts_, lineDots_);
            // A line is sorted by the mean of its points rather than by its object's position,
            // which may lie far from it. Points at depths 2, 4 and 9 give 5.
            if (!linePts_.empty()) {
                Vector3 c(0);
                for (const Vector3& p : linePts_) c += p;
                it.depth = depthOf(c / float(linePts_.size()));
            }
            Vector4 uvST{1, 1, 0, 0};
            if (lr->dotted) {
                it.mode = kDot;
            } else if (mat->mainTexture) {
                it.mode = kTexture;
                it.texture = TextureId(mat->mainTexture);
                it.linear = mat->mainTexture->filterLinear;
                it.clamp = false;
                uvST = {mat->mainTextureScale, mat->mainTextureOffset};
            }
            pushDynamic(it, start, vstart, mat, uvST);
        } else {
            // Whatever kind was not handled above is taken for a TextMesh, so a new Renderer::Kind
            // needs its own branch before this one or the cast would be wrong.
            auto* tm = static_cast<TextMesh*>(r);
            if (tm->text.empty()) continue;
            std::shared_ptr<Texture2D> atlas;
            tm->BuildGeometry(r->transform()->localToWorldMatrix(), dynVerts_, dynIdx_, atlas);
            it.texture = TextureId(atlas);
            it.mode = kCoverage;
            pushDynamic(it, start, vstart, mat);
        }
    }

    for (ParticleSystem* ps : ParticleSystem::All()) {
        // Particle systems are walked separately from Renderer::Visible, so the checks for an
        // active object and an enabled renderer are made here.
        if (ps->particleCount() == 0 || !ps->gameObject() || !ps->gameObject()->activeInHierarchy()) continue;
        const auto* pr = ps->GetComponent<ParticleSystemRenderer>();
        if (pr && !pr->enabled()) continue;
        const Material* mat = pr && pr->sharedMaterial() ? pr->sharedMaterial().get() : spriteMaterial_.get();
        const uint32_t start = uint32_t(dynIdx_.size()), vstart = uint32_t(dynVerts_.size());
        // World-space particles hold final positions already; the others move along with their
        // object.
        const Matrix4 m = ps->worldSpace ? Matrix4(1) : ps->transform()->localToWorldMatrix();
        static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const Vector3 c = Vector3(m * Vector4(p.position, 1));
            // Half the size, because the quad reaches this far to each side of its centre. Using
            // the camera's right and up keeps it facing the viewer.
            const float h = 0.5f * p.CurrentSize(ps->endSize);
            const Vector3 rx = camRight * h, ry = camUp * h;
            const Vector3 q[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
            AppendQuad(dynVerts_, dynIdx_, q, uv, p.CurrentColor(ps->endAlpha));
        }
        Item it;
        // The whole system is one item and sorts by its object's position. Its particles are drawn
        // in the order they are stored, not by depth among themselves.
        it.depth = depthOf(ps->transform()->position());
        if (mat->mainTexture) {
            it.mode = kTexture;
            it.texture = TextureId(mat->mainTexture);
            it.linear = mat->mainTexture->filterLinear;
        } else {
            // A main texture takes precedence: round particles are drawn as dots only when the
            // material has none.
            it.mode = ps->roundParticles ? kDot : kPlain;
        }
        pushDynamic(it, start, vstart, mat);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Drawing

void GlRenderer::SetBlend(int src, int dst, bool) {
    // One and Zero mean that the new colour simply replaces the old, which is what GL does with
    // blending off.
    if (src == int(BlendFactor::One) && dst == int(BlendFactor::Zero)) {
        glDisable(GL_BLEND);
        return;
    }
    // "Source alpha saturate" is a source factor only on GL ES / WebGL.
    if (dst == int(BlendFactor::SrcAlphaSaturate)) dst = int(BlendFactor::One);
    glEnable(GL_BLEND);
    glBlendFunc(GlBlend(src), GlBlend(dst));
}

void GlRenderer::BeginLit(const Matrix4& viewProj, const Vector3& eye) {
    // Only notes the view. UseLit sends it to each lit program when that program is first used
    // after this call, as uniforms are kept per program and more than one may be needed.
    litViewProj_ = viewProj;
    litEye_ = eye;
    // Another program may have been made current since the last lit draw. Forgetting the bound one
    // makes UseLit bind and fill it again.
    litBound_ = nullptr;
}

const GlRenderer::Program& GlRenderer::UseLit(int variant) {
    // A variant is compiled the first time a material asks for it. After a failure litFailed_
    // stops further attempts, which would otherwise cost a compile and a warning on every draw.
    if (!lit_[variant] && !litFailed_[variant]) {
        std::string error;
        std::string defines;
        if (variant & kLitTextured) defines += "#define PARKLINE_TEXTURED 1\n";
        if (variant & kLitSmooth) defines += "#define PARKLINE_SMOOTH 1\n";
        lit_[variant] = MakeProgram(shaders::kLitVertex, shaders::kLitFragment, defines.c_str(), &error);
        if (!lit_[variant]) {
            // Drawn flat and untextured from here on rather than not at all.
            const char* what = variant == kLitTextured ? "textures" : variant == kLitSmooth ? "smooth normals" : "textures and smooth normals";
            Log::Warning(std::string("GlRenderer: no lit program with ") + what + " (" + error + "); drawn without");
            litFailed_[variant] = true;
        }
        litBound_ = nullptr;  // MakeProgram made its program current
        ReleaseCompiler();
    }
    // Variant 0 stands in for one that failed, so several variants may lead to the same program;
    // comparing programs rather than variants avoids binding it again.
    const Program* want = lit_[variant] ? lit_[variant].get() : lit_[0].get();
    if (want != litBound_) {
        litBound_ = want;
        glUseProgram(want->id);
        glUniformMatrix4fv(want->uViewProj, 1, GL_FALSE, glm::value_ptr(litViewProj_));
        SetLightUniforms(*want, litEye_);
        meshStateValid_ = false;  // what DrawMesh gave was the other program's
    }
    return *want;
}

// Takes the scene's main light, or the default direction and colour when there is none. The
// intensity is multiplied into the colour, so the shader needs no uniform for it.
void GlRenderer::SetLightUniforms(const Program& lit, const Vector3& eye) {
    Vector3 dir = RenderSettings::defaultLightDirection;
    Color col = RenderSettings::defaultLightColor;
    if (const Light* l = Light::Main()) {
        dir = l->transform()->forward();
        col = l->color * l->intensity;
    }
    const float len = glm::length(dir);
    // A direction of almost no length cannot be normalised, so the light then shines straight
    // down.
    dir = len > 1e-6f ? dir / len : Vector3(0, -1, 0);
    const Color a = RenderSettings::ambientLight;
    glUniform3f(lit.uLightDir, dir.x, dir.y, dir.z);
    glUniform3f(lit.uLightColor, col.r, col.g, col.b);
    glUniform3f(lit.uAmbient, a.r, a.g, a.b);
    glUniform3f(lit.uEye, eye.x, eye.y, eye.z);
}

void GlRenderer::BuildInstances() {
    // The transparent pass in its drawing order first, so that its instances follow it.
    for (size_t i = 0; i < transparent_.size(); ++i) transparent_[i].seq = uint32_t(i);
    pl::Sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // far first
        return a.seq < b.seq;
    });
    // Opaque items by mesh and draw state (every material value but the colour, which goes per
    // instance; then by their own order), and the groups in the order of their first items: the
    // pass keeps its order wherever neighbours differ.
    states_.clear();
    for (Item& it : opaque_) {
        // Finds the first material with the same draw state, or adds this one as a new state. Two
        // separate materials that differ just in colour share a state and can so share a draw. Any
        // new material value that affects drawing must join this comparison, or items would be
        // drawn with their neighbour's.
        const Material& m = *it.material;
        uint32_t k = 0;
        for (; k < states_.size(); ++k) {
            const Material& o = *states_[k];
            if (&o == &m ||
                (o.mainTexture == m.mainTexture && o.mainTextureScale == m.mainTextureScale &&
                 o.mainTextureOffset == m.mainTextureOffset && o.lit() == m.lit() && o.flatShading == m.flatShading &&
                 o.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON") == m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON") &&
                 o.IsKeywordEnabled("_ALPHATEST_ON") == m.IsKeywordEnabled("_ALPHATEST_ON") &&
                 o.GetFloat("_Cutoff", 0.5f) == m.GetFloat("_Cutoff", 0.5f) && o.outlineWidth() == m.outlineWidth() &&
                 o.outlineColor() == m.outlineColor()))
                break;
        }
        if (k == states_.size()) states_.push_back(&m);
        it.state = k;
    }
    // Sorting indices rather than the items leaves opaque_ in collection order, which decides the
    // order of the groups below.
    byPair_.resize(opaque_.size());
    for (uint32_t i = 0; i < byPair_.size(); ++i) byPair_[i] = i;
    pl::Sort(byPair_.begin(), byPair_.end(), [this](uint32_t x, uint32_t y) {
        const Item &a = opaque_[x], &b = opaque_[y];
        if (a.meshSlot != b.meshSlot) return a.meshSlot < b.meshSlot;
        if (a.state != b.state) return a.state < b.state;
        // Ties go by index, so the first member of each run is the earliest item, and that one
        // stands for the group.
        return x < y;
    });
    groups_.clear();
    for (uint32_t i : byPair_) {
        const Item& it = opaque_[i];
        if (!groups_.empty()) {
            // Example: four items in one state with mesh slots 1, 2, 1, 1. byPair_ becomes 0, 2,
            // 3, 1, which gives a group of three led by item 0 and a group of one led by item 1,
            // with their first instances at 0 and 3.
            const Item& g = opaque_[groups_.back().item];
            if (g.meshSlot == it.meshSlot && g.state == it.state) {
                ++groups_.back().count;
                continue;
            }
        }
        groups_.push_back({i, 0, 1});
    }
    pl::Sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.item < b.item; });
    // The instances in drawing order: each group's members are contiguous in byPair_.
    instances_.clear();
    auto add = [this](const Item& it) {
        // Writes the matrix, normal matrix and colour in the order BindInstances expects. The
        // colour travels here rather than as a uniform, which is what lets differently coloured
        // items share a draw.
        const float* f = glm::value_ptr(it.model);
        instances_.insert(instances_.end(), f, f + 16);
        const glm::mat3 nm = NormalMatrix(it.model);
        const float* n = glm::value_ptr(nm);
        instances_.insert(instances_.end(), n, n + 9);
        const Color& c = it.material->color;
        instances_.insert(instances_.end(), {c.r, c.g, c.b, c.a});
    };
    uint32_t next = 0;
    for (Group& g : groups_) {
        g.first = next;
        // The group's members: the run of byPair_ that starts with its first item.
        const auto at = std::find(byPair_.begin(), byPair_.end(), g.item);
        for (auto k = at; k != at + g.count; ++k) add(opaque_[*k]);
        next += g.count;
    }
    for (Item& it : transparent_)
        if (it.isMesh) {
            // Numbers continue after the opaque instances and follow the sorted order, so
            // neighbouring meshes in the transparent list have consecutive instances, which
            // DrawTransparent uses to merge them.
            it.instance = next++;
            add(it);
        }
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    // Giving the buffer new storage each frame lets the driver keep the old one for draws still
    // running instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(), GL_STREAM_DRAW);
}

void GlRenderer::BindInstances(const GpuMesh& g, uint32_t firstInstance) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    // Neither GL 3.3 nor ES 3.0 can start an instanced draw at a later instance, so the attributes
    // are pointed there instead: instance 3 begins at byte 348.
    const size_t base = size_t(firstInstance) * size_t(kInstanceStride);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(base + c * 4 * sizeof(float)));
    // A matrix fills one attribute per column. The normal matrix starts after the 16 floats of the
    // world matrix, and the colour follows at float 25.
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(base + (16 + c * 3) * sizeof(float)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(base + 25 * sizeof(float)));
}

void GlRenderer::DrawMesh(const Item& it, uint32_t firstInstance, uint32_t count) {
    // Draws count instances of one mesh with one material's values. BeginLit must have been called
    // for the view, and texture unit 0 must be active.
    const GpuMesh& g = meshes_[it.meshSlot - 1];
    const Material& mat = *it.material;
    // The material's values go to GL only where they differ from the last draw's: a software
    // renderer re-validates its whole shader state for every uniform written, and neighbouring
    // draws mostly share a material.
    const bool tex = bool(mat.mainTexture);
    MeshState s;
    s.useTex = tex;
    s.texture = tex ? TextureId(mat.mainTexture) : whiteTex_;
    s.sampler = samplers_[1][!tex || mat.mainTexture->filterLinear];
    s.uvST = {mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y};
    s.lit = mat.lit();
    s.premul = mat.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    // Without alpha testing the cutoff is -1, below any alpha from 0 to 1, so no pixel can fall
    // under it.
    s.cutoff = mat.IsKeywordEnabled("_ALPHATEST_ON") ? mat.GetFloat("_Cutoff", 0.5f) : -1.0f;
    // Smooth normals matter only to a lit material that is not flat-shaded; an unlit one keeps to
    // the simpler program.
    const Program& p = UseLit((tex ? kLitTextured : 0) | (s.lit && !mat.flatShading ? kLitSmooth : 0));
    const MeshState& l = meshState_;
    // Read only now, because both TextureId and UseLit may have just declared the remembered state
    // invalid. Reading it earlier could skip a bind or uniform that is needed.
    const bool all = !meshStateValid_;
    if (all || s.texture != l.texture) glBindTexture(GL_TEXTURE_2D, s.texture);
    if (all || s.sampler != l.sampler) glBindSampler(0, s.sampler);
    if (all || s.uvST != l.uvST) glUniform4f(p.uUvST, s.uvST.x, s.uvST.y, s.uvST.z, s.uvST.w);
    if (all || s.lit != l.lit) glUniform1i(p.uLit, s.lit ? 1 : 0);
    if (all || s.premul != l.premul) glUniform1i(p.uPremul, s.premul ? 1 : 0);
    if (all || s.cutoff != l.cutoff) glUniform1f(p.uCutoff, s.cutoff);
    meshState_ = s;
    meshStateValid_ = true;
    BindInstances(g, firstInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, g.vertexCount, GLsizei(count));
    ++stats_.drawCalls;
    // Three vertices make a triangle, and each instance draws them all.
    stats_.triangles += g.vertexCount / 3 * int(count);
}

void GlRenderer::DrawOutline(const Item& it, uint32_t firstInstance, uint32_t count, int height) {
    const GpuMesh& g = meshes_[it.meshSlot - 1];
    const Color c = it.material->outlineColor();
    // Scales the outline with the picture so that it keeps its proportion: a width of 2 stays 2 at
    // height 960 and becomes 1 at 480. For a scaled scene the height passed in is the scaled one.
    glUniform1f(outline_->uWidth, it.material->outlineWidth() * float(height) / kOutlineReferenceHeight);
    glUniform4f(outline_->uColor, c.r, c.g, c.b, c.a);
    BindInstances(g, firstInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, g.vertexCount, GLsizei(count));
    ++stats_.drawCalls;
    stats_.triangles += g.vertexCount / 3 * int(count);
}

int GlRenderer::Units::Find(GLuint texture, GLuint sampler) {
    // Returns the unit that has this texture with this sampler, adding the pair if there is room,
    // or -1 when the units are full. The same texture with another filter or wrap mode takes a
    // second unit, since a sampler belongs to the unit.
    for (int u = 0; u < count; ++u)
        if (tex[u] == texture && samp[u] == sampler) return u;
    if (count == shaders::kDynamicUnits) return -1;
    tex[count] = texture;
    samp[count] = sampler;
    return count++;
}

void GlRenderer::BindUnits(const Units& units) {
    for (int u = units.count - 1; u >= 0; --u) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glBindTexture(GL_TEXTURE_2D, units.tex[u]);
        glBindSampler(GLuint(u), units.samp[u]);
    }
    // Unit 0 is made active again because TextureId and DrawMesh bind textures without choosing a
    // unit.
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawOpaque(const Matrix4& viewProj, const Vector3& eye, int height) {
    // Draws the solid meshes first and their outlines after them. The order within a pass barely
    // matters to the picture, as the depth test decides what is in front. Blending is off, so
    // alpha leaves no see-through pixels.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    BeginLit(viewProj, eye);
    glActiveTexture(GL_TEXTURE0);
    for (const Group& g : groups_) DrawMesh(opaque_[g.item], g.first, g.count);

    bool any = false;
    for (const Group& g : groups_)
        if (opaque_[g.item].material->outlineWidth() > 0) any = true;
    // Leaves before the program switch when nothing in view has an outline.
    if (!any) return;
    glUseProgram(outline_->id);
    glUniformMatrix4fv(outline_->uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform2f(outline_->uViewport, float(viewportW_), float(viewportH_));
    // With front faces culled only the far side of the pushed-out hull is drawn. The mesh, already
    // in the depth buffer, hides it except for the rim that sticks out around it.
    glCullFace(GL_FRONT);
    for (const Group& g : groups_)
        if (opaque_[g.item].material->outlineWidth() > 0) DrawOutline(opaque_[g.item], g.first, g.count, height);
    glCullFace(GL_BACK);
}

void GlRenderer::DrawTransparent(const Matrix4& viewProj, const Vector3& eye) {
    if (transparent_.empty()) return;
    // The dynamic indices in drawing order, and the sorted list cut into draws: a run of
    // dynamic items that blend alike is one draw as long as its textures fit the program's
    // units, each vertex saying by its kind which unit and mode it takes. The order of
    // everything drawn is the same, so blending gives the same pixels.
    drawIdx_.clear();
    batches_.clear();
    // One byte for every streamed vertex, filled in by SetKinds as items are given their texture
    // units.
    dynKinds_.assign(dynVerts_.size(), 0);
    for (uint32_t i = 0; i < transparent_.size(); ++i) {
        Item& it = transparent_[i];
        if (it.isMesh) {
            // A count of zero marks a mesh in the batch list. It also ends the current run, so a
            // sprite behind the mesh and one in front of it do not end up in one draw.
            batches_.push_back({i, 0, 0, {}});
            continue;
        }
        const uint32_t at = uint32_t(drawIdx_.size());
        drawIdx_.insert(drawIdx_.end(), dynIdx_.begin() + it.first, dynIdx_.begin() + it.first + it.count);
        // From here on first counts in drawIdx_, which is in drawing order, and no longer in
        // dynIdx_.
        it.first = at;
        const bool textured = it.mode == kTexture || it.mode == kCoverage;
        const GLuint tex = it.texture ? it.texture : whiteTex_;
        const GLuint sampler = samplers_[it.clamp ? 0 : 1][it.linear ? 1 : 0];
        bool joined = false;
        // Only the last batch can be joined; reaching further back would draw the item before
        // things that belong behind it.
        if (!batches_.empty() && batches_.back().count > 0) {
            DynBatch& b = batches_.back();
            const Item& head = transparent_[b.item];
            // Blend factors and depth writing are GL state for a whole draw and so must agree.
            // Mode, premultiplying and the depth pull travel in the vertex kinds and may differ
            // within a batch.
            if (head.src == it.src && head.dst == it.dst && head.zWrite == it.zWrite) {
                Units units = b.units;
                // Items without a texture take unit 0 and register nothing there, so they fit into
                // a batch whose units are full.
                const int u = textured ? units.Find(tex, sampler) : 0;
                if (u >= 0) {
                    b.units = units;
                    b.count += it.count;
                    SetKinds(it, u);
                    joined = true;
                }
            }
        }
        if (!joined) {
            DynBatch b{i, at, it.count, {}};
            SetKinds(it, textured ? b.units.Find(tex, sampler) : 0);
            batches_.push_back(b);
        }
    }
    if (!drawIdx_.empty()) {
        // Bound before the uploads, as the index upload goes to the buffer this vertex array
        // holds.
        glBindVertexArray(dynVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynVerts_.size() * sizeof(DrawVertex)), dynVerts_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, dynKindVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynKinds_.size()), dynKinds_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(drawIdx_.size() * sizeof(uint32_t)), drawIdx_.data(), GL_STREAM_DRAW);
    }
    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    const Program* current = nullptr;
    for (size_t k = 0; k < batches_.size(); ++k) {
        const DynBatch& b = batches_[k];
        const Item& it = transparent_[b.item];
        if (it.isMesh) {
            // The pointer is used only as a mark that the last draw was a mesh. DrawMesh may pick
            // another variant, which UseLit keeps track of.
            if (current != lit_[0].get()) {
                current = lit_[0].get();
                BeginLit(viewProj, eye);  // DrawMesh binds the lit program it needs
                glEnable(GL_CULL_FACE);
            }
            SetBlend(int(it.material->srcBlend()), int(it.material->dstBlend()), false);
            glDepthMask(it.material->zWrite() ? GL_TRUE : GL_FALSE);
            // Neighbours of one mesh and material are one instanced draw, in the same order.
            uint32_t count = 1;
            // Moves k past the neighbours it takes in, so the outer loop goes on behind them.
            // Materials are compared by address here, so equal but separate materials still get
            // separate draws.
            for (; k + 1 < batches_.size(); ++k) {
                const Item& next = transparent_[batches_[k + 1].item];
                if (!next.isMesh || next.meshSlot != it.meshSlot || next.material != it.material || next.instance != it.instance + count)
                    break;
                ++count;
            }
            DrawMesh(it, it.instance, count);
        } else {
            if (current != dynamic_.get()) {
                current = dynamic_.get();
                glUseProgram(dynamic_->id);
                glUniformMatrix4fv(dynamic_->uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                // A negative kind tells the program to use each vertex's own; RenderUi can give
                // one kind for a whole draw instead.
                glUniform1i(dynamic_->uKind, -1);
                // Mesh draws leave their own vertex array bound, so this one has to come back
                // whenever the list changes from meshes to dynamic items.
                glBindVertexArray(dynVao_);
                glDisable(GL_CULL_FACE);
            }
            SetBlend(it.src, it.dst, it.premul);
            glDepthMask(it.zWrite ? GL_TRUE : GL_FALSE);
            BindUnits(b.units);
            glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, (void*)(size_t(b.first) * sizeof(uint32_t)));
            ++stats_.drawCalls;
            stats_.triangles += int(b.count / 3);
        }
    }
    // The last batch may have switched these off. Depth writing in particular affects glClear,
    // which would not clear the depth buffer with it disabled.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::SetKinds(const Item& it, int unit) {
    // Mode in bits 0 and 1, unit from bit 2, then 32 for premultiplied and 64 for pulled forward.
    // A textured, premultiplied item on unit 3 gives 1 + 12 + 32 = 45, or 109 when pulled forward.
    // The unit has to stay below 8 to keep clear of the higher bits.
    const uint8_t kind = uint8_t(it.mode | (unit << 2) | (it.premul ? 32 : 0) | (it.forward ? 64 : 0));
    std::fill(dynKinds_.begin() + it.vfirst, dynKinds_.begin() + it.vfirst + it.vcount, kind);
}

void GlRenderer::RenderScene(const Camera* camera, int width, int height) {
    // Starts a frame. The expected order is RenderScene, RenderUi and then Present: a scaled scene
    // waits in its own target until RenderUi, and a multisampled picture reaches the screen in
    // Present.
    if (!ready_) return;
    stats_ = {};
    // A minimised window may report a size of 0, which could not be used for a target or an
    // aspect.
    viewportW_ = std::max(width, 1);
    viewportH_ = std::max(height, 1);
    CollectGarbage();
    const int scaledW = std::max(1, int(std::lround(float(viewportW_) * sceneScale_)));
    const int scaledH = std::max(1, int(std::lround(float(viewportH_) * sceneScale_)));
    // The scaled path is used only without full-frame multisampling, since its own target is
    // already multisampled. If that target cannot be made, the result is false and the scene is
    // drawn at full size.
    scenePending_ = sceneScale_ < 1 && samples_ == 0 && BindSceneTarget(scaledW, scaledH);
    if (scenePending_) {
        // The passes read the viewport size from here, so outline widths follow the scaled
        // picture: 1920 x 1080 at 0.7 is drawn as 1344 x 756.
        viewportW_ = scaledW;
        viewportH_ = scaledH;
    } else {
        BindTarget(viewportW_, viewportH_);
    }
    glViewport(0, 0, viewportW_, viewportH_);
    // glClear respects both the scissor box and the depth mask, so leftovers from the last frame
    // would leave parts of the picture uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);  // the camera's view mirrors z: front faces wind clockwise on screen
    const Color bg = camera ? camera->backgroundColor : Color(0.19f, 0.3f, 0.47f, 1);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the background colour, and the UI can still be drawn over
    // it.
    if (!camera) return;

    const Matrix4 viewProj = camera->projectionMatrix() * camera->viewMatrix();
    const Vector3 eye = camera->transform()->position();
    CollectScene(*camera);
    BuildInstances();
    DrawOpaque(viewProj, eye, viewportH_);
    DrawTransparent(viewProj, eye);
    // Nothing done to an index buffer after this can change the last mesh's vertex array by
    // accident.
    glBindVertexArray(0);
}

// The dynamic program drawing in screen pixels (origin bottom left), untinted and whole.
void GlRenderer::UseScreenProgram(int width, int height) {
    // Leaves the program current with one unit equal to one pixel. The kind starts at -1, so
    // vertices use their own unless the caller sets one for the draw.
    glUseProgram(dynamic_->id);
    const Matrix4 ortho = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    glUniformMatrix4fv(dynamic_->uViewProj, 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(dynamic_->uKind, -1);
}

void GlRenderer::RenderUi(const UiDrawList& list, int width, int height) {
    if (!ready_) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Comes before the check for an empty list, because a scaled scene has to reach the screen
    // even when there is no UI.
    if (scenePending_) ComposeScene(width, height);
    if (list.commands.empty() || list.indices.empty()) return;
    BindTarget(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Set once for the whole list, as UI commands carry no blend factors of their own. Depth
    // testing is off, so later commands cover earlier ones.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UseScreenProgram(width, height);
    // Neighbouring commands with the same clip go in one draw while their textures fit the
    // program's units, each vertex saying by its kind which unit and mode it takes; a vertex
    // that two commands of different kinds share (no builder makes one) is drawn with its
    // command's kind given for the whole draw instead. The order of everything is the same.
    auto valid = [&](const UiDrawCommand& c) {
        // Commands with no indices, or reaching past the end of the list, are left out, as the
        // code below reads their range directly.
        return c.indexCount != 0 && size_t(c.firstIndex) + c.indexCount <= list.indices.size();
    };
    // A command that can leave no pixel (every vertex's alpha zero, or an RGBA texture with
    // every texel's alpha zero, which the program discards) is not drawn: a software rasteriser
    // would still fill its rectangle, as it did the error overlay's clear background every
    // frame. The indices of the commands drawn are laid out in order, so that leaving one out
    // still lets its neighbours share a draw.
    auto unseen = [&](const UiDrawCommand& c, int mode, GLuint tex) {
        // TextureId may have answered with the white texture for one it could not use. That one
        // does draw, so the clear flag is asked for only when the texture's own name came back.
        if (mode == kTexture && tex != whiteTex_) {
            const uint32_t h = c.texture->gpuHandle;
            if (h && h <= textures_.size() && textures_[h - 1].id == tex && textures_[h - 1].clear) return true;
        }
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            const uint32_t v = list.indices[k];
            // An index past the vertices counts as visible: when in doubt the command is drawn.
            if (v >= list.vertices.size() || list.vertices[v].color.a != 0) return false;
        }
        return true;
    };
    // No kind made below has this value, so it can mark vertices no command has claimed yet.
    constexpr uint8_t kUnset = 0xff;
    uiKinds_.assign(list.vertices.size(), kUnset);
    batches_.clear();
    drawIdx_.clear();
    for (uint32_t i = 0; i < list.commands.size(); ++i) {
        const UiDrawCommand& c = list.commands[i];
        if (!valid(c)) continue;
        int mode = kPlain;
        if (c.texture) mode = c.alphaTexture || c.texture->channels == 1 ? kCoverage : kTexture;
        const GLuint tex = c.texture ? TextureId(c.texture) : whiteTex_;
        if (unseen(c, mode, tex)) continue;
        // UI textures are clamped at their edges, so that an image does not bleed in from its
        // opposite side.
        const GLuint sampler = samplers_[0][!c.texture || c.texture->filterLinear];
        const uint32_t at = uint32_t(drawIdx_.size());
        DynBatch* b = nullptr;
        int unit = 0;
        if (!batches_.empty()) {
            DynBatch& last = batches_.back();
            // A batch with a kind of its own applies it to the whole draw, so nothing else may
            // join it. The scissor box is also set per draw, hence the same clip.
            if (last.kind < 0 && list.commands[last.item].clip == c.clip) {
                Units units = last.units;
                unit = mode == kPlain ? 0 : units.Find(tex, sampler);
                if (unit >= 0) {
                    b = &last;
                    b->units = units;
                }
            }
        }
        auto fresh = [&] {
            // Pushing may move the batches in memory, so b is taken again afterwards. The unit is
            // looked up anew too, as the new batch starts with none in use.
            batches_.push_back({i, at, 0, {}});
            b = &batches_.back();
            unit = mode == kPlain ? 0 : b->units.Find(tex, sampler);
        };
        if (!b) fresh();
        bool shared = false;
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            const uint32_t v = list.indices[k];
            // A vertex has room for one kind. If an earlier command gave it another, writing this
            // one would change how that command is drawn, since the buffer is uploaded once for
            // all the draws.
            if (v < uiKinds_.size() && uiKinds_[v] != kUnset && uiKinds_[v] != uint8_t(mode | (unit << 2))) shared = true;
        }
        if (shared) {
            // The command needs a draw to itself. A batch that already holds others is left as it
            // is and a new one is started; an empty one was made for this command just now.
            if (b->count > 0) fresh();
            b->kind = mode | (unit << 2);
        } else {
            for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
                const uint32_t v = list.indices[k];
                if (v < uiKinds_.size()) uiKinds_[v] = uint8_t(mode | (unit << 2));  // GL reads nothing past the end
            }
        }
        drawIdx_.insert(drawIdx_.end(), list.indices.begin() + c.firstIndex, list.indices.begin() + c.firstIndex + c.indexCount);
        b->count += c.indexCount;
    }
    // As in DrawTransparent, the vertex array comes first so that the indices go to its own
    // buffer.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, uiKindVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiKinds_.size()), uiKinds_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(drawIdx_.size() * sizeof(uint32_t)), drawIdx_.data(), GL_STREAM_DRAW);
    bool scissor = false;
    for (const DynBatch& b : batches_) {
        const UiDrawCommand& c = list.commands[b.item];
        // A clip without width or height means no clipping, and the scissor test is then turned
        // off.
        const bool clip = c.clip.z > 0 && c.clip.w > 0;
        if (clip) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            glScissor(GLint(std::floor(c.clip.x)), GLint(std::floor(c.clip.y)), GLsizei(std::ceil(c.clip.z)),
                      GLsizei(std::ceil(c.clip.w)));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        glUniform1i(dynamic_->uKind, b.kind);
        BindUnits(b.units);
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, (void*)(size_t(b.first) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += int(b.count / 3);
    }
    // The scissor box also limits blits, so left on it would cut the picture copied in Present.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Target

void GlRenderer::SetSamples(int n) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Anything below 2 means no multisampling, stored as 0. Asking for 8 where GL offers 4 gives
    // 4. The target itself is made by the next BindTarget.
    samples_ = n > 1 ? std::min(n, int(most)) : 0;
    if (samples_ < 2) samples_ = 0;
}

namespace {
// Sizes a multisampled colour and depth pair and attaches them to fbo, which stays bound;
// whether the target is complete.
bool StoreMultisampled(GLuint fbo, GLuint color, GLuint depth, int samples, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
}  // namespace

// Binds what the frame is drawn into: the window itself, or a multisampled target that Present
// later copies there.
void GlRenderer::BindTarget(int width, int height) {
    if (samples_ == 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // New storage has undefined contents, so RenderUi has to be given the same size as
    // RenderScene: a different one would throw away the scene just drawn.
    if (!msaaFbo_ || msaaW_ != width || msaaH_ != height || msaaSamples_ != samples_) {
        if (!msaaFbo_) {
            glGenFramebuffers(1, &msaaFbo_);
            glGenRenderbuffers(1, &msaaColor_);
            glGenRenderbuffers(1, &msaaDepth_);
        }
        // Storing leaves the framebuffer bound, so this path can return without binding it again.
        const bool complete = StoreMultisampled(msaaFbo_, msaaColor_, msaaDepth_, samples_, width, height);
        msaaW_ = width;
        msaaH_ = height;
        msaaSamples_ = samples_;
        if (!complete) {
            // Drawn without multisampling from here on rather than not at all.
            Log::Warning("GlRenderer: no " + std::to_string(samples_) + "x multisampled target; drawing without");
            samples_ = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
}

// Below a quarter the value is raised, above 1 lowered. It takes effect at the next RenderScene;
// at exactly 1 the scene goes straight to the frame's target.
void GlRenderer::SetSceneScale(float scale) { sceneScale_ = std::clamp(scale, 0.25f, 1.0f); }

bool GlRenderer::BindSceneTarget(int width, int height) {
    // Uses two framebuffers, because a multisampled renderbuffer cannot be read as a texture: the
    // scene is drawn into the first, and ComposeScene resolves it into the second, whose texture
    // it then draws.
    if (!sceneMsFbo_ || sceneW_ != width || sceneH_ != height) {
        if (!sceneMsFbo_) {
            glGenFramebuffers(1, &sceneMsFbo_);
            glGenRenderbuffers(1, &sceneMsColor_);
            glGenRenderbuffers(1, &sceneMsDepth_);
            glGenFramebuffers(1, &sceneFbo_);
            glGenTextures(1, &sceneTex_);
        }
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Four samples, or fewer where GL has fewer, smooth the edges that a lower resolution
        // would make coarser.
        const int samples = std::min(4, int(most));
        const bool msOk = StoreMultisampled(sceneMsFbo_, sceneMsColor_, sceneMsDepth_, samples, width, height);
        glBindTexture(GL_TEXTURE_2D, sceneTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // One level, no mipmaps: the texture's own filter, as ComposeScene binds no sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
        const bool ok = msOk && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        sceneW_ = width;
        sceneH_ = height;
        if (!ok) {
            // Drawn at full size from here on rather than not at all.
            Log::Warning("GlRenderer: no target for a scaled scene; drawing it at full size");
            // With the scale back at 1, RenderScene does not come here again until SetSceneScale
            // asks for less.
            sceneScale_ = 1;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneMsFbo_);
    return true;
}

void GlRenderer::ComposeScene(int width, int height) {
    // Resolves the scaled scene and stretches it over the frame. The flag is cleared first, so
    // that a second RenderUi in the same frame does not draw the scene over the first one's
    // output.
    scenePending_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneMsFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
    // Source and destination are the same size, because ES does not allow a multisampled blit to
    // scale. The enlarging is left to the quad below with its linear filter.
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit left other framebuffers bound, so the frame's target has to be bound again before
    // the quad.
    BindTarget(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    UseScreenProgram(width, height);
    glUniform1i(dynamic_->uKind, kTexture);  // unit 0
    const float w = float(width), h = float(height);
    // Corner (0, 0) is the bottom left both on screen and in the texture, so the picture stays
    // upright. White vertices leave its colours unchanged.
    const UiVertex quad[4] = {{{0, 0}, {0, 0}, {1, 1, 1, 1}},
                              {{w, 0}, {1, 0}, {1, 1, 1, 1}},
                              {{w, h}, {1, 1}, {1, 1, 1, 1}},
                              {{0, h}, {0, 1}, {1, 1, 1, 1}}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Borrows the UI buffers, which is fine as RenderUi fills them again before it draws its own
    // commands.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(quad)), quad, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(idx)), idx, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    // A sampler left from an earlier draw would override the texture's filter. One that uses
    // mipmaps would make this texture, which has a single level, incomplete and so black.
    glBindSampler(0, 0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += 2;
    glBindVertexArray(0);
}

void GlRenderer::Present(int width, int height) {
    // Without multisampling the frame was drawn into the window's own framebuffer, and nothing has
    // to be copied.
    if (samples_ == 0 || !msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Keeps to the part that was really drawn if the window has changed size since, and uses one
    // size for both sides, so that the multisampled blit is allowed.
    const int w = std::min(width, msaaW_), h = std::min(height, msaaH_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves the window's framebuffer bound, so ReadPixels after this reads the finished picture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    // Four bytes a pixel, read from the framebuffer bound at the time. With multisampling on,
    // Present has to come first, since GL refuses to read pixels from a multisampled target.
    std::vector<uint8_t> px(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
    // A width or height of zero or less gives an empty result without asking GL.
    if (px.empty()) return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows run bottom to top; image files start at the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. At height 5 rows 0 and 4 change places, then 1 and 3, and
    // the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + size_t(y) * row;
        uint8_t* b = px.data() + size_t(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return px;
}

}  // namespace pl

#endif  // PARKLINE_WINDOW || __EMSCRIPTEN__
