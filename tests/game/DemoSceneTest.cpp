// The "Demo" scene: it holds one of each thing the engine draws and keeps running, and its
// composition holds at 540 x 960: every UI element on screen and clear of the others, the 3D
// part in the open band between the title bar and the widget panel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/scenes/Demo.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "tests/game/TemplateTestSupport.h"

namespace pl {
namespace {

struct DemoSceneTest : ::testing::Test, test::TemplateFixture {
    DemoSceneTest() {
        content::RegisterDemoScene();
        World::Get().LoadScene("Demo");
        Frame(2);
    }

    template <class T> static std::vector<T*> All() { return World::Get().FindObjectsOfType<T>(); }
    // Renderers are components, not behaviours: they are listed apart.
    template <class T> static std::vector<T*> Renderers() {
        std::vector<T*> out;
        for (Renderer* r : Renderer::All())
            if (T* t = dynamic_cast<T*>(r); t && t->isVisible()) out.push_back(t);
        return out;
    }

    static std::vector<MeshRenderer*> Named(const std::string& name) {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : Renderers<MeshRenderer>())
            if (r->gameObject()->name == name) out.push_back(r);
        return out;
    }

    // True when `t` lies below an object holding a selectable (its caption, its parts).
    static bool InsideWidget(const Transform* t) {
        for (const Transform* p = t->parent(); p; p = p->parent())
            if (p->gameObject()->GetComponent<Selectable>()) return true;
        return false;
    }
};

TEST_F(DemoSceneTest, HoldsOneOfEachKindAndKeepsRunning) {
    // Lit boxes and cylinders from the procedural meshes, in more than one colour, one outlined.
    int outlined = 0;
    for (const char* kind : {"Box", "Cylinder"}) {
        const std::vector<MeshRenderer*> shapes = Named(kind);
        ASSERT_GE(shapes.size(), 2u) << kind;
        std::set<std::vector<float>> colours;
        for (MeshRenderer* r : shapes) {
            const Mesh* mesh = r->DrawnMesh();
            ASSERT_NE(mesh, nullptr) << kind;
            EXPECT_GT(mesh->vertexCount(), 0) << kind;
            ASSERT_TRUE(r->sharedMaterial()) << kind;
            EXPECT_TRUE(r->sharedMaterial()->lit()) << kind;
            const Color c = r->sharedMaterial()->color;
            colours.insert({c.r, c.g, c.b});
            outlined += r->sharedMaterial()->outlineWidth() > 0;
        }
        EXPECT_GE(colours.size(), 2u) << kind << " in different colours";
    }
    EXPECT_GE(outlined, 1);

    // World-space text, laid out.
    const std::vector<TextMesh*> labels = Renderers<TextMesh>();
    ASSERT_FALSE(labels.empty());
    for (TextMesh* t : labels) {
        EXPECT_FALSE(t->text.empty());
        EXPECT_GT(t->size().x, 0) << t->text;
    }

    // A dotted line that makes dots.
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    int dotted = 0;
    for (LineRenderer* l : Renderers<LineRenderer>()) {
        if (!l->dotted) continue;
        ++dotted;
        std::vector<DrawVertex> verts;
        std::vector<uint32_t> idx;
        std::vector<Vector3> scratch;
        std::vector<LineRenderer::Dot> dots;
        l->BuildGeometry(cam->transform()->position(), verts, idx, scratch, dots);
        EXPECT_GE(dots.size(), 5u);
        EXPECT_FALSE(idx.empty());
    }
    EXPECT_EQ(dotted, 1);

    // One of each widget under a canvas, the image kinds included.
    ASSERT_FALSE(All<Canvas>().empty());
    EXPECT_FALSE(All<Button>().empty());
    EXPECT_FALSE(All<InputField>().empty());
    EXPECT_FALSE(All<Slider>().empty());
    EXPECT_FALSE(All<Toggle>().empty());
    EXPECT_FALSE(All<Dropdown>().empty());
    EXPECT_FALSE(All<Text>().empty());
    int sprited = 0, partFilled = 0;
    for (Image* img : All<Image>()) {
        sprited += img->sprite != nullptr;
        partFilled += img->type == Image::Type::Filled && img->fillAmount() > 0 && img->fillAmount() < 1;
    }
    EXPECT_GE(sprited, 1);
    EXPECT_GE(partFilled, 1);

    // Particles in the air on every frame a screenshot might take, long after the first cycle.
    const std::vector<ParticleSystem*> systems = All<ParticleSystem>();
    ASSERT_EQ(systems.size(), 1u);
    for (int second = 0; second < 4; ++second) {
        Frame(60);
        EXPECT_TRUE(systems[0]->isPlaying()) << "after " << second + 1 << " s";
        EXPECT_GT(systems[0]->particleCount(), 10) << "after " << second + 1 << " s";
    }
    for (const Line& l : log) EXPECT_TRUE(l.kind != LogKind::Error && l.kind != LogKind::Exception) << l.text;
}

TEST_F(DemoSceneTest, TheCompositionFitsThePortraitScreen) {
    const Rect screen(0, 0, 540, 960);
    auto within = [&](const Rect& r) {
        return r.xMin() >= screen.xMin() && r.yMin() >= screen.yMin() && r.xMax() <= screen.xMax() &&
               r.yMax() <= screen.yMax();
    };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    };
    // The widgets and the texts that are not part of a widget: each on screen, none on another.
    struct Item {
        std::string name;
        Rect rect;
    };
    std::vector<Item> items;
    for (Selectable* s : All<Selectable>())
        items.push_back({s->gameObject()->name, RectTransform::Of(s->gameObject())->worldRect()});
    for (Text* t : All<Text>()) {
        if (InsideWidget(t->transform())) continue;
        items.push_back({"text '" + t->text + "'", t->rectTransform()->worldRect()});
    }
    SceneObject* images = SceneObject::Find("Images");
    ASSERT_NE(images, nullptr);
    items.push_back({"images", RectTransform::Of(images)->worldRect()});
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(within(items[i].rect)) << items[i].name;
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(overlap(items[i].rect, items[j].rect)) << items[i].name << " / " << items[j].name;
    }

    // The 3D part shows in the open band between the title bar and the panel: the shapes, the
    // fountain, and both ends of every caption.
    SceneObject* bar = SceneObject::Find("TitleBar");
    SceneObject* panel = SceneObject::Find("Panel");
    ASSERT_TRUE(bar && panel);
    const float top = RectTransform::Of(bar)->worldRect().yMin(), bottom = RectTransform::Of(panel)->worldRect().yMax();
    ASSERT_LT(bottom, top);
    EXPECT_EQ(RectTransform::Of(bar)->worldRect().yMax(), screen.yMax()) << "flush with the top edge";
    EXPECT_EQ(RectTransform::Of(panel)->worldRect().yMin(), screen.yMin()) << "flush with the bottom edge";
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto inBand = [&](const Vector3& world) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        return p.z > 0 && p.x >= 0 && p.x <= screen.xMax() && p.y > bottom && p.y < top;
    };
    std::vector<std::pair<std::string, Vector3>> points;
    for (const char* kind : {"Box", "Cylinder"})
        for (MeshRenderer* r : Named(kind)) points.push_back({kind, r->transform()->position()});
    for (ParticleSystem* ps : All<ParticleSystem>()) points.push_back({"particles", ps->transform()->position()});
    for (TextMesh* t : Renderers<TextMesh>()) {
        const Vector3 half = t->transform()->right() * (t->size().x * 0.5f);
        points.push_back({t->text + " (left)", t->transform()->position() - half});
        points.push_back({t->text + " (right)", t->transform()->position() + half});
    }
    ASSERT_GE(points.size(), 8u);
    for (const auto& [name, at] : points) EXPECT_TRUE(inBand(at)) << name;
}

}  // namespace
}  // namespace pl
