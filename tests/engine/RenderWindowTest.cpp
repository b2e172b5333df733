// Smoke test of the window and the GL backend: a few frames on a virtual display, read back.
// Starts its own Xvfb unless a display is already there; skips when neither can be had.
#if defined(PARKLINE_WINDOW)

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "Scripts/Other/Msh.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/Gl.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/DrawList.h"
#include "tests/support/Recording.h"
#include "tests/support/VirtualDisplay.h"

using namespace pl;

namespace {

struct Pixel {
    int r, g, b;
};

Pixel At(const std::vector<uint8_t>& px, int w, int x, int yFromTop) {
    const size_t i = (size_t(yFromTop) * size_t(w) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// One frame through the window's steps; the pixels it shows.
std::vector<uint8_t> ShowFrame(DesktopWindow& window) {
    window.PollEvents();
    World::Get().RunFrame(1.0f / 60.0f);
    window.DrawUi();
    std::vector<uint8_t> px = window.renderer().ReadPixels(window.framebufferWidth(), window.framebufferHeight());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return px;
}

class RenderWindowTest : public ::testing::Test {
protected:
    test::WorldFixture fixture;
    test::VirtualDisplay display;
    DesktopWindow window;

    void SetUp() override {
        // Nothing an earlier test in this process left draws over the picture: without the UI
        // system's hooks no frame clears the UI list.
        World::Get().Reset();
        UiDrawList::Frame().Clear();
        if (!display.Start()) GTEST_SKIP() << "no display and no Xvfb";
        WindowDesc d;
        d.vsync = false;
        d.resizable = false;
        d.samples = 0;
        std::string error;
        if (!window.Open(d, &error)) GTEST_SKIP() << "no GL 3.3 window: " << error;
        window.InstallRenderHook();
    }
    void TearDown() override {
        window.Close();
        UiDrawList::Frame().Clear();
    }
    std::vector<uint8_t> Frame() { return ShowFrame(window); }
};

// A red box outlined in green, a white label and dotted line, a yellow UI quad: drawn, read
// back and checked pixel by pixel, then saved as a screenshot.
void DrawAndCheckPicture(DesktopWindow& window) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    EXPECT_EQ(Screen::width(), w);
    EXPECT_EQ(Screen::height(), h);
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = Color(0, 0, 1, 1);

    // A red box in the middle, outlined in green.
    std::shared_ptr<Mesh> box;
    Msh::Box(box, {2, 2, 2});
    SceneObject* o = SceneObject::Create("Box");
    auto mat = std::make_shared<Material>();
    mat->color = Color(1, 0, 0, 1);
    mat->SetFloat("_OutlineWidth", 12);
    mat->SetColor("_OutlineColor", Color(0, 1, 0, 1));
    MeshRenderer::Add(o, box, mat);
    // A white label and a dotted line further up, in front of the background.
    SceneObject* label = SceneObject::Create("Label");
    label->transform()->SetPosition({0, 3, 0});
    auto* t = label->AddComponent<TextMesh>();
    t->text = "88";
    t->fontSize = 14;
    SceneObject* lineGo = SceneObject::Create("Line");
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->dotted = true;
    line->startWidth = line->endWidth = 0.3f;
    line->SetPositions({{-2, -3, 0}, {2, -3, 0}});
    // A UI quad in the bottom-left corner (screen pixels, origin bottom left).
    const Vector2 p[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    UiDrawList::Frame().AddQuad(p, uv, Color(1, 1, 0, 1), nullptr);

    ShowFrame(window);
    const std::vector<uint8_t> px = ShowFrame(window);
    const Pixel centre = At(px, w, w / 2, h / 2);
    EXPECT_GT(centre.r, 90);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    const Pixel corner = At(px, w, w - 5, 5);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
    const Pixel ui = At(px, w, 10, h - 10);  // bottom left, counted from the top
    EXPECT_GT(ui.r, 240);
    EXPECT_GT(ui.g, 240);
    EXPECT_LT(ui.b, 20);

    // The outline: green just outside the box's silhouette on the row through its centre.
    const Vector3 edge = c->WorldToScreenPoint({1, 0, -1});
    const int ex = int(edge.x) + 5;
    const Pixel outline = At(px, w, ex, h / 2);
    EXPECT_GT(outline.g, 200);
    EXPECT_LT(outline.r, 60);

    // Somewhere around the label's centre there is white; so along the dotted line.
    auto whiteNear = [&](Vector3 world, int radius) {
        const Vector3 s = c->WorldToScreenPoint(world);
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x) {
                const Pixel q = At(px, w, std::clamp(int(s.x) + x, 0, w - 1), std::clamp(h - int(s.y) + y, 0, h - 1));
                if (q.r > 200 && q.g > 200 && q.b > 200) return true;
            }
        return false;
    };
    EXPECT_TRUE(whiteNear({0, 3, 0}, 30));
    EXPECT_TRUE(whiteNear({-2, -3, 0}, 6));
    EXPECT_GT(window.renderer().stats().drawCalls, 3);

    const std::string shot = testing::TempDir() + "parkline_window_test.png";
    ASSERT_TRUE(window.SaveScreenshot(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    std::filesystem::remove(shot);
}

}  // namespace

TEST_F(RenderWindowTest, DrawsLitMeshesOutlinesTextLinesAndTheUi) { DrawAndCheckPicture(window); }

// With multisampling the frame is drawn offscreen and resolved into the window before it is
// read or shown: the same picture comes out.
TEST_F(RenderWindowTest, MultisampledFramesAreResolvedIntoTheWindow) {
    window.renderer().SetSamples(4);
    EXPECT_GE(window.renderer().samples(), 2);
    DrawAndCheckPicture(window);
}

// An unlit material blended over what is behind it, as the game's shadows and plates are.
std::shared_ptr<Material> Translucent(Color c) {
    auto mat = std::make_shared<Material>("Unlit/Color");
    mat->color = c;
    mat->renderQueue = 3000;
    mat->SetFloat("_SrcBlend", float(BlendFactor::SrcAlpha));
    mat->SetFloat("_DstBlend", float(BlendFactor::OneMinusSrcAlpha));
    return mat;
}

// Turning the camera round shows the box's far side: culling and winding agree on every face;
// so for a textured box. A translucent box (drawn with the labels and lines around it) shows only its front faces, as
// the mesh pass drew it: one layer of white at half over black.
TEST_F(RenderWindowTest, EveryBoxFaceIsSeenFromOutside) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = Color(0, 0, 0, 1);
    std::shared_ptr<Mesh> box;
    Msh::Box(box, {2, 2, 2});
    auto opaque = std::make_shared<Material>("Unlit/Color");
    opaque->color = Color(1, 1, 1, 1);
    // Through a grey texture, with the lit program's textured build.
    auto textured = std::make_shared<Material>("Unlit/Texture");
    textured->mainTexture = Texture2D::Solid(2, 2, Color(0.5f, 0.5f, 0.5f, 1));
    const std::pair<std::shared_ptr<Material>, int> cases[] = {
        {opaque, 255}, {Translucent(Color(1, 1, 1, 0.5f)), 128}, {textured, 128}};
    for (const auto& [mat, red] : cases) {
        SceneObject* go = SceneObject::Create("Box");
        MeshRenderer::Add(go, box, mat);
        const Vector3 views[] = {{0, 0, -8}, {0, 0, 8}, {8, 0, 0}, {-8, 0, 0}, {0, 8, 0.01f}, {0, -8, 0.01f}};
        for (const Vector3& from : views) {
            cam->transform()->SetPosition(from);
            cam->transform()->LookAt({0, 0, 0});
            const Pixel centre = At(Frame(), w, w / 2, h / 2);
            EXPECT_NEAR(centre.r, red, 1) << mat->renderQueue << " from " << from.x << " " << from.y << " " << from.z;
        }
        go->SetActive(false);
    }
}

// The colour one light and the ambient give a white surface whose normal is n, in 8 bits.
Pixel LitWhite(Vector3 n) {
    const Vector3 dir = glm::normalize(RenderSettings::defaultLightDirection);
    const Color a = RenderSettings::ambientLight, l = RenderSettings::defaultLightColor;
    const float d = std::max(glm::dot(glm::normalize(n), -dir), 0.0f);
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(a.r + l.r * d), byte(a.g + l.g * d), byte(a.b + l.b * d)};
}

// Each face of a turned, stretched box shows the colour its own face normal lights it with; so
// a quad's smooth normals light it where its material is not flat-shaded, and its face
// lights it where those normals are missing.
TEST_F(RenderWindowTest, LitMeshesShowTheLightOfTheirFacesOrTheirNormals) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({4, 5, -7});
    cam->transform()->LookAt({0, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = Color(0, 0, 0, 1);
    auto expectAt = [&](const std::vector<uint8_t>& px, Vector3 world, Pixel want, const char* what) {
        const Vector3 s = c->WorldToScreenPoint(world);
        const Pixel got = At(px, w, int(s.x), h - int(s.y));
        EXPECT_NEAR(got.r, want.r, 1) << what;
        EXPECT_NEAR(got.g, want.g, 1) << what;
        EXPECT_NEAR(got.b, want.b, 1) << what;
    };

    std::shared_ptr<Mesh> box;
    Msh::Box(box, {2, 2, 2});
    SceneObject* boxGo = SceneObject::Create("Box");
    boxGo->transform()->SetEulerAngles({0, 25, 10});
    boxGo->transform()->SetLocalScale({1.4f, 1, 0.8f});
    MeshRenderer::Add(boxGo, box, std::make_shared<Material>());
    std::vector<uint8_t> px = Frame();
    px = Frame();
    const Matrix4 model = boxGo->transform()->localToWorldMatrix();
    const Vector3 eye = cam->transform()->position();
    int seen = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 local(0);
            local[axis] = side;
            const Vector3 centre = Vector3(model * Vector4(local, 1));
            const Vector3 n = glm::normalize(Vector3(model * Vector4(local, 0)));
            if (glm::dot(n, eye - centre) < 0.5f) continue;  // hidden or seen too edge-on
            ++seen;
            expectAt(px, centre, LitWhite(n), "box face");
        }
    EXPECT_EQ(seen, 3);
    boxGo->SetActive(false);

    // A quad facing the camera, its normals all tilted one way.
    const Vector3 toEye = glm::normalize(eye), tilt = glm::normalize(toEye + Vector3(0, 1.5f, 0));
    const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), toEye)), up = glm::cross(toEye, right);
    const std::vector<Vector3> corners = {-right - up, -right + up, right + up, right - up};
    struct Case {
        const char* what;
        bool flat;
        Vector3 normal;
        Vector3 lightBy;
    };
    const Case cases[] = {{"flat", true, tilt, toEye}, {"smooth", false, tilt, tilt}, {"no normals", false, Vector3(0), toEye}};
    for (const Case& k : cases) {
        std::shared_ptr<Mesh> quad;
        Msh::VsTsNs(quad, corners, {0, 2, 1, 0, 3, 2}, std::vector<Vector3>(4, k.normal));
        auto mat = std::make_shared<Material>();
        mat->flatShading = k.flat;
        SceneObject* go = SceneObject::Create("Quad");
        MeshRenderer::Add(go, quad, mat);
        Frame();
        expectAt(Frame(), Vector3(0), LitWhite(k.lightBy), k.what);
        go->SetActive(false);
    }
}

// Labels, dotted lines, sprites and translucent plates interleaved in depth go in one draw, in
// their order: the nearest plate covers the label behind it, and a label lying on an opaque
// face still shows over it.
TEST_F(RenderWindowTest, InterleavedLabelsLinesSpritesAndPlatesAreOneDraw) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = Color(0, 0, 1, 1);
    // An opaque wall at z = 2 with a label lying right on it.
    std::shared_ptr<Mesh> wall;
    Msh::Box(wall, {12, 12, 1});
    auto wallMat = std::make_shared<Material>("Unlit/Color");
    wallMat->color = Color(0, 0, 0, 1);
    SceneObject* wallGo = SceneObject::Create("Wall");
    wallGo->transform()->SetPosition({0, 0, 2.5f});
    MeshRenderer::Add(wallGo, wall, wallMat);
    auto label = [](const char* text, Vector3 at) {
        SceneObject* go = SceneObject::Create("Label");
        go->transform()->SetPosition(at);
        auto* t = go->AddComponent<TextMesh>();
        t->text = text;
        t->fontSize = 14;
    };
    label("88", {0, -5, 2});
    // Rows at falling depth, each a plate, a label, a dotted line and a sprite.
    std::shared_ptr<Mesh> plate;
    Msh::Box(plate, {1.2f, 1.2f, 0.01f});
    auto plateMat = Translucent(Color(1, 0, 0, 1));
    auto sprite = Sprite::Create(Texture2D::Solid(4, 4, Color(0, 1, 0, 1)));
    sprite->pixelsPerUnit = 4;
    for (int row = 0; row < 4; ++row) {
        const float y = 3.0f - 2.0f * float(row), z = 1.0f - 0.5f * float(row);
        label("8", {-2, y, z});
        SceneObject* p = SceneObject::Create("Plate");
        p->transform()->SetPosition({-2, y, z - 0.1f});
        MeshRenderer::Add(p, plate, plateMat);
        SceneObject* l = SceneObject::Create("Line");
        auto* line = l->AddComponent<LineRenderer>();
        line->dotted = true;
        line->startWidth = line->endWidth = 0.3f;
        line->SetPositions({{-1, y, z}, {1, y, z}});
        SceneObject* s = SceneObject::Create("Sprite");
        s->transform()->SetPosition({2, y, z});
        s->AddComponent<SpriteRenderer>()->sprite = sprite;
    }
    Frame();
    const std::vector<uint8_t> px = Frame();
    const int opaqueDraws = 1;
    EXPECT_EQ(window.renderer().stats().drawCalls, opaqueDraws + 1);
    auto at = [&](Vector3 world) {
        const Vector3 s = c->WorldToScreenPoint(world);
        return At(px, w, std::clamp(int(s.x), 0, w - 1), std::clamp(h - int(s.y), 0, h - 1));
    };
    const Pixel plateOverLabel = at({-2, 3, 0.9f});
    EXPECT_GT(plateOverLabel.r, 240);
    EXPECT_LT(plateOverLabel.g, 20);
    const Pixel spriteColour = at({2, 1, 0.5f});
    EXPECT_GT(spriteColour.g, 240);
    EXPECT_LT(spriteColour.r, 20);
    bool labelOnWall = false;
    const Vector3 s = c->WorldToScreenPoint({0, -5, 2});
    for (int y = -20; y <= 20; ++y)
        for (int x = -20; x <= 20; ++x) {
            const Pixel q = At(px, w, std::clamp(int(s.x) + x, 0, w - 1), std::clamp(h - int(s.y) + y, 0, h - 1));
            if (q.r > 200 && q.g > 200 && q.b > 200) labelOnWall = true;
        }
    EXPECT_TRUE(labelOnWall);
}

// UI commands that share vertices but not a texture each draw with their own: a plain yellow
// quad, then the same quad through a grey texture over it.
TEST_F(RenderWindowTest, UiCommandsSharingVerticesKeepTheirOwnTextures) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    UiDrawList& list = UiDrawList::Frame();
    const Vector2 p[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(p, uv, Color(1, 1, 0, 1), nullptr);
    UiDrawCommand again = list.commands.back();
    again.texture = Texture2D::Solid(2, 2, Color(0.5f, 0.5f, 0.5f, 1));
    list.commands.push_back(again);
    const Pixel ui = At(Frame(), w, 10, h - 10);
    EXPECT_NEAR(ui.r, 128, 1);
    EXPECT_NEAR(ui.g, 128, 1);
    EXPECT_LT(ui.b, 10);
}

// UI commands that can leave no pixel (every vertex's alpha zero, or a texture whose every texel
// is clear) are not drawn, and the ones around them still share a draw in their order: a yellow
// quad, a clear-textured quad and a zero-alpha red one over it, a grey textured quad beside it.
// Refilled with blue, the clear texture shows again.
TEST_F(RenderWindowTest, UiCommandsThatLeaveNoPixelAreNotDrawn) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    UiDrawList& list = UiDrawList::Frame();
    const Vector2 p[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const Vector2 q[4] = {{50, 0}, {90, 0}, {90, 40}, {50, 40}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto clear = Texture2D::Solid(2, 2, Color(1, 0, 0, 0));
    list.AddQuad(p, uv, Color(1, 1, 0, 1), nullptr);
    list.AddQuad(p, uv, Color(1, 1, 1, 1), clear);
    list.AddQuad(p, uv, Color(1, 0, 0, 0), nullptr);
    list.AddQuad(q, uv, Color(1, 1, 1, 1), Texture2D::Solid(2, 2, Color(0.5f, 0.5f, 0.5f, 1)));
    ASSERT_EQ(list.commands.size(), 4u);
    std::vector<uint8_t> px = Frame();
    const Pixel under = At(px, w, 10, h - 10), beside = At(px, w, 70, h - 10);
    EXPECT_GT(under.r, 250);
    EXPECT_GT(under.g, 250);
    EXPECT_LT(under.b, 5);
    EXPECT_NEAR(beside.r, 128, 1);
    EXPECT_NEAR(beside.b, 128, 1);
    EXPECT_EQ(window.renderer().stats().triangles, 4);
    EXPECT_EQ(window.renderer().stats().drawCalls, 1);

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) clear->SetPixel(x, y, Color(0, 0, 1, 1));
    ++clear->version;
    px = Frame();
    const Pixel refilled = At(px, w, 10, h - 10);
    EXPECT_LT(refilled.r, 5);
    EXPECT_GT(refilled.b, 250);
    EXPECT_EQ(window.renderer().stats().triangles, 6);
}

// A texture refilled between frames (its pixels changed, its version bumped, as the error
// overlay's background is every frame) shows its new pixels, on a mesh and in the UI, though
// it was bound when the last frame ended; an unchanged version keeps what was uploaded.
TEST_F(RenderWindowTest, ARefilledTextureShowsItsNewPixels) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    cam->transform()->SetPosition({0, 0, -8});
    cam->transform()->LookAt({0, 0, 0});
    std::shared_ptr<Mesh> box;
    Msh::Box(box, {2, 2, 2});
    auto textured = std::make_shared<Material>("Unlit/Texture");
    textured->mainTexture = Texture2D::Solid(1, 1, Color(1, 0, 0, 1));
    MeshRenderer::Add(SceneObject::Create("Box"), box, textured);
    auto uiTex = Texture2D::Solid(1, 1, Color(1, 0, 0, 1));
    UiDrawList& list = UiDrawList::Frame();
    const Vector2 p[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(p, uv, Color(1, 1, 1, 1), uiTex);
    const struct {
        const char* what;
        Color fill;
        bool bump;
        Pixel seen;
    } steps[] = {{"first upload", Color(1, 0, 0, 1), false, {255, 0, 0}},
                 {"refilled", Color(0, 1, 0, 1), true, {0, 255, 0}},
                 {"refilled again", Color(0, 0, 1, 1), true, {0, 0, 255}},
                 {"changed without a new version", Color(1, 1, 1, 1), false, {0, 0, 255}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        for (Texture2D* t : {textured->mainTexture.get(), uiTex.get()}) {
            t->SetPixel(0, 0, step.fill);
            if (step.bump) ++t->version;
        }
        const std::vector<uint8_t> px = Frame();
        for (const Pixel& got : {At(px, w, w / 2, h / 2), At(px, w, 10, h - 10)}) {
            EXPECT_NEAR(got.r, step.seen.r, 1);
            EXPECT_NEAR(got.g, step.seen.g, 1);
            EXPECT_NEAR(got.b, step.seen.b, 1);
        }
    }
}

#endif  // PARKLINE_WINDOW
