// The trees the builders make: every registered scene and template written out object by object
// (name, tag, layer, active flag, pose, components in their order with the values the builders
// set and the references between them as paths), and the animator controllers the game
// registers. Two instances of one template must write the same tree, so no builder carries
// state from one build into the next. With PARKLINE_TREE_DUMP=FILE the whole text is written to
// FILE, so a change to the builders can be compared with the tree they built before.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "Scripts/Main/Car.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Tools/GameSettings.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/UI/FormatTxt.h"
#include "Scripts/UI/HintButton.h"
#include "Scripts/UI/KeyboardShortcuts.h"
#include "Scripts/UI/LevelBar.h"
#include "Scripts/UI/ResultPanels.h"
#include "Scripts/UI/ScreenLabel.h"
#include "Scripts/UI/StarRating.h"
#include "content/Content.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/WorldHooks.h"

namespace pl {
namespace {

// Floats as their exact bits in hex, so two dumps agree only where the values do.
struct Out {
    // Each operator appends to this text and returns the same Out, which lets the writers below
    // chain values of mixed types.
    std::string s;
    Out& operator<<(const std::string& t) { s += t; return *this; }
    // Without this overload a string literal would be written as "true": the built-in conversion
    // from pointer to bool is preferred over building a std::string.
    Out& operator<<(const char* t) { s += t; return *this; }
    Out& operator<<(int v) { s += std::to_string(v); return *this; }
    // Sizes need their own overload, as a size_t would otherwise convert equally well to int, bool
    // or float and the call would not compile.
    Out& operator<<(size_t v) { s += std::to_string(v); return *this; }
    Out& operator<<(bool v) { s += v ? "true" : "false"; return *this; }
    Out& operator<<(float v) {
        char b[32];
        // The %a form loses nothing, where a rounded decimal could hide a small change: 1.5 gives
        // 0x1.8p+0 and 0.1f gives 0x1.99999ap-4. A float's text fits well within the 32 bytes.
        std::snprintf(b, sizeof b, "%a", double(v));
        s += b;
        return *this;
    }
    Out& operator<<(Vector2 v) { return *this << "(" << v.x << " " << v.y << ")"; }
    Out& operator<<(Vector3 v) { return *this << "(" << v.x << " " << v.y << " " << v.z << ")"; }
    Out& operator<<(Vector4 v) { return *this << "(" << v.x << " " << v.y << " " << v.z << " " << v.w << ")"; }
    // The scalar part w is written first, ahead of x, y and z.
    Out& operator<<(Quaternion q) { return *this << "(" << q.w << " " << q.x << " " << q.y << " " << q.z << ")"; }
    Out& operator<<(Color c) { return *this << "rgba(" << c.r << " " << c.g << " " << c.b << " " << c.a << ")"; }
};

std::string TypeName(const Component& c) {
    int status = 0;
    // typeid on a reference gives the type of the actual object, not Component. The demangled name
    // is allocated with malloc and belongs to the caller, so it is copied into n before being
    // freed. On failure d is null, the raw name is used and free does nothing.
    char* d = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string n = status == 0 && d ? d : typeid(c).name();
    std::free(d);
    return n;
}

// Walks up from the object and puts each parent's name in front: for C under B under A the text
// grows from "C" to "B/C" to "A/B/C". A null object gives "null", so an unset reference shows up
// in the dump.
std::string Path(const SceneObject* o) {
    if (!o) return "null";
    std::string p = o->name;
    for (Transform* t = o->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}
std::string Path(const Component* c) { return c ? Path(c->gameObject()) : "null"; }
std::string Path(const Ref<SceneObject>& r) { return Path(r.Get()); }
template <class T>
std::string Path(const Ref<T>& r) {
    // The cast sends each component reference to the Component overload and compiles only if T
    // derives from Component. References to a SceneObject take the non-template overload above
    // instead.
    return Path(static_cast<const Component*>(r.Get()));
}

// Every byte is mixed in by an exclusive or and then a multiplication, so the result depends on
// the order of the bytes as well as their values. The multiplication wraps around, which is well
// defined for unsigned numbers. With n at 0 nothing is read and h comes back unchanged.
uint64_t Hash(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
    return h;
}
std::string Hex(uint64_t h) {
    char b[24];
    // Padding with zeros keeps every hash at 16 digits, which with the terminator fits the 24
    // bytes.
    std::snprintf(b, sizeof b, "%016" PRIx64, h);
    return b;
}

// The pixels go in as a hash, so a changed picture shows as a changed number without filling the
// dump with data. A missing texture is written as "none".
void Texture(Out& o, const std::shared_ptr<Texture2D>& t) {
    if (!t) { o << "none"; return; }
    o << t->name << " " << t->width << "x" << t->height << "x" << t->channels << " linear " << t->filterLinear << " #"
      << Hex(Hash(t->pixels.data(), t->pixels.size()));
}

void Sprite(Out& o, const std::shared_ptr<pl::Sprite>& s) {
    if (!s) { o << "none"; return; }
    o << s->name << " rect " << s->rect << " pivot " << s->pivot << " ppu " << s->pixelsPerUnit << " border " << s->border
      << " texture ";
    Texture(o, s->texture);
}

void MaterialOf(Out& o, const std::shared_ptr<Material>& m) {
    if (!m) { o << "none"; return; }
    o << m->name << " '" << m->shader << "' " << m->color << " queue " << m->renderQueue << " flat " << m->flatShading
      << " offset " << m->mainTextureOffset << " scale " << m->mainTextureScale << " outline "
      << m->GetFloat("_OutlineWidth", -1) << " " << m->GetColor("_OutlineColor") << " texture ";
    Texture(o, m->mainTexture);
}

void MeshOf(Out& o, const std::shared_ptr<Mesh>& m) {
    if (!m) { o << "none"; return; }
    // Only positions, indices and texture coordinates are covered. Hash counts bytes, hence the
    // element counts times their sizes. Since raw bytes are hashed, 0.0 and -0.0 count as
    // different, just as they do in the text from Out.
    o << m->name << " " << m->vertices().size() << " vertices #"
      << Hex(Hash(m->vertices().data(), m->vertices().size() * sizeof(Vector3))) << " " << m->triangles().size()
      << " indices #" << Hex(Hash(m->triangles().data(), m->triangles().size() * sizeof(int))) << " uv #"
      << Hex(Hash(m->uv().data(), m->uv().size() * sizeof(Vector2)));
}

// The values of one component, by its type.
void Fields(Out& o, const Component* c) {
    // The tests are separate ifs and not a chain, so a component writes the values of every type
    // it matches: a BoxCollider gives its box and then the trigger flag shared by colliders. A
    // component that matches none leaves just its type name. A new component type needs a branch
    // here before its values can show up in a comparison.
    if (auto* b = dynamic_cast<const Behaviour*>(c)) o << " enabled " << b->enabled();
    if (auto* r = dynamic_cast<const RectTransform*>(c))
        o << " anchors " << r->anchorMin() << r->anchorMax() << " pivot " << r->pivot() << " size " << r->sizeDelta()
          << " at " << r->anchoredPosition();
    if (auto* g = dynamic_cast<const Graphic*>(c)) o << " color " << g->color << " raycast " << g->raycastTarget;
    if (auto* i = dynamic_cast<const Image*>(c)) {
        o << " type " << int(i->type) << " fill " << int(i->fillMethod) << " " << i->fillOrigin << " " << i->fillClockwise
          << " " << i->fillAmount() << " aspect " << i->preserveAspect << " sprite ";
        Sprite(o, i->sprite);
    }
    if (auto* t = dynamic_cast<const Text*>(c))
        o << " '" << t->text << "' size " << t->fontSize << " align " << int(t->alignment) << " wrap "
          << int(t->horizontalOverflow) << " " << int(t->verticalOverflow) << " spacing " << t->lineSpacing << " rich "
          << t->richText << " fit " << t->resizeTextForBestFit << " " << t->resizeTextMinSize << " " << t->resizeTextMaxSize
          << " font " << (t->font ? "own" : "default");
    if (auto* s = dynamic_cast<const Shadow*>(c))
        o << " " << s->effectColor << " " << s->effectDistance << " alpha " << s->useGraphicAlpha;
    if (auto* s = dynamic_cast<const Selectable*>(c)) o << " interactable " << s->interactable;
    // Listeners can be counted but not named, so replacing one by another leaves the dump
    // unchanged.
    if (auto* b = dynamic_cast<const Button*>(c)) o << " listeners " << b->onClick.listenerCount();
    if (auto* g = dynamic_cast<const GameSettings*>(c))
        for (const PrefsData& d : g->datas) o << " [" << ToString(d.key) << " " << Path(d.go) << "]";
    if (auto* f = dynamic_cast<const InputField*>(c))
        o << " text " << Path(f->textComponent) << " placeholder " << Path(f->placeholder) << " limit " << f->characterLimit
          << " content " << int(f->contentType) << " line " << int(f->lineType) << " caret " << f->caretColor << " "
          << f->caretWidth << " " << f->caretBlinkRate << " '" << f->text() << "'";
    if (auto* a = dynamic_cast<const Animator*>(c))
        o << " '" << a->controllerName() << "' target '" << a->target << "' speed " << a->speed << " unscaled "
          << a->unscaledTime << " state '" << a->currentState() << "'";
    if (auto* m = dynamic_cast<const MeshRenderer*>(c)) {
        o << " material ";
        MaterialOf(o, m->sharedMaterial());
        // The mesh is held by the MeshFilter on the same object and is written along with the
        // renderer. A renderer without a filter gives its material alone.
        if (auto* f = m->gameObject()->GetComponent<MeshFilter>()) {
            o << " mesh ";
            MeshOf(o, f->sharedMesh);
        }
    }
    if (auto* b = dynamic_cast<const BoxCollider*>(c)) o << " box " << Vector3(b->center) << " " << Vector3(b->size);
    if (auto* k = dynamic_cast<const Collider*>(c)) o << " trigger " << k->isTrigger();
    if (auto* t = dynamic_cast<const TextMesh*>(c))
        o << " '" << t->text << "' size " << t->fontSize << " char " << t->characterSize << " align " << int(t->alignment)
          << " " << t->color << " wrap " << t->wrapWidth;
    if (auto* p = dynamic_cast<const ParticleSystem*>(c))
        o << " awake " << p->playOnAwake << " " << p->startColor << " burst " << p->burstCount << " speed " << p->startSpeed
          << " size " << p->startSize << " duration " << p->duration << " life " << p->startLifetime;
    if (auto* k = dynamic_cast<const Camera*>(c)) o << " fov " << k->fieldOfView;
    if (auto* s = dynamic_cast<const CanvasScaler*>(c)) o << " match " << s->matchWidthOrHeight;
    if (auto* s = dynamic_cast<const ScreenLabel*>(c))
        o << " anchor " << Path(s->anchor) << " depth " << s->depth << " height " << s->heightFraction << " chars "
          << s->maxChars;
    if (auto* f = dynamic_cast<const FormatTxt*>(c)) o << " txt " << Path(f->txt) << " '" << f->format << "'";
    if (auto* s = dynamic_cast<const Stage*>(c)) {
        o << " img " << Path(s->img) << " level " << Path(s->levelTxt) << " colours";
        for (const Color& k : s->stateCols) o << " " << k;
    }
    // The two templates appear by name only; their own trees are not followed from here.
    if (auto* b = dynamic_cast<const LevelBar*>(c))
        o << " stage " << b->isStage << " spc " << b->spc << " " << b->dSpc << " templates '" << b->stgLvlPf.name << "' '"
          << b->stgPf.name << "'";
    if (auto* h = dynamic_cast<const HintButton*>(c))
        o << " button " << Path(h->button) << " price " << Path(h->priceTxt) << " " << h->price << " " << h->showSeconds;
    if (auto* r = dynamic_cast<const StarRating*>(c)) {
        o << " moves " << Path(r->movesTxt) << " best " << Path(r->bestTxt) << " lit " << r->lit << " stars";
        // The position needs the star's object, so each entry must be set, unlike a plain Path,
        // which accepts null. Writing it next to the path also tells apart stars that share a
        // name.
        for (const auto& s : r->stars) o << " " << Path(s) << RectTransform::Of(s->gameObject())->anchoredPosition();
        o << " bests";
        for (const auto& s : r->bestStars) o << " " << Path(s) << RectTransform::Of(s->gameObject())->anchoredPosition();
    }
    if (auto* l = dynamic_cast<const LevelCompleted*>(c))
        o << " level " << Path(l->level) << " rating " << Path(l->rating) << " confetti " << Path(l->confetti) << " time "
          << l->time;
    if (auto* g = dynamic_cast<const GameOver*>(c)) o << " level " << Path(g->level) << " score " << Path(g->score);
    if (auto* n = dynamic_cast<const NewBest*>(c)) o << " score " << Path(n->score);
    if (auto* k = dynamic_cast<const KeyboardShortcuts*>(c))
        for (const auto& b : k->mainButtons) o << " [" << Path(b.panel) << " " << Path(b.button) << "]";
    // Every reference is written even when unset, so a builder that stops filling one in changes
    // the dump to "null" at that place.
    if (auto* cc = dynamic_cast<const CanvasController*>(c))
        o << " menu " << Path(cc->menu) << " hud " << Path(cc->hud) << " over " << Path(cc->gameOverComplete) << " lost "
          << Path(cc->gameOverUnCompleted) << " best " << Path(cc->newBest) << " won " << Path(cc->levelCompleted)
          << " pause " << Path(cc->pause) << " hand " << Path(cc->handImageGo) << " " << Path(cc->handImage) << " hint "
          << Path(cc->tutorialText) << " bar " << Path(cc->hudLevelBar) << " coin " << Path(cc->coinTxt) << " "
          << Path(cc->coinParent) << " turn " << Path(cc->turnTxt);
}

// Writes the object's own line, then its components, then its children one level deeper. An object
// at depth 1 is indented by two spaces, and both its components and its children by four; the "+ "
// in front of a component keeps the two apart.
void Tree(Out& o, const SceneObject* obj, int depth) {
    const Transform* t = obj->transform();
    o << std::string(size_t(depth) * 2, ' ') << obj->name << " tag '" << obj->tag << "' layer " << obj->layer() << " active "
      << obj->activeSelf() << " at " << t->localPosition() << " " << t->localRotation() << " " << t->localScale() << "\n";
    for (const auto& c : obj->components()) {
        o << std::string(size_t(depth) * 2 + 2, ' ') << "+ " << TypeName(*c);
        Fields(o, c.get());
        o << "\n";
    }
    // Children are written in their stored order, so changing the order of siblings changes the
    // text.
    for (const Transform* ch : t->children()) Tree(o, ch->gameObject(), depth + 1);
}

std::string World_() {
    Out o;
    for (const SceneObject* obj : World::Get().objects())
        if (!obj->transform()->parent()) Tree(o, obj, 0);
    return o.s;
}

// A controller as the animators see it: its states' poses sampled through their clips.
std::string Controller(std::string_view name) {
    Out o;
    auto c = AnimatorController::Find(name);
    // An unknown name becomes a line of text and not a failure, so a controller that disappears is
    // noticed by comparing dumps.
    if (!c) return std::string(name) + " missing\n";
    o << c->name << " default '" << c->defaultState << "'\n";
    for (const AnimParam& p : c->parameters) o << "  param " << p.name << " " << int(p.type) << " " << p.value << "\n";
    for (const AnimState& s : c->states) {
        o << "  state " << s.name << " next '" << s.next << "' speed " << s.speed << " length " << s.clip.length << " loop "
          << s.clip.loop;
        // These are fractions of the clip's length, not seconds: for a clip of 2 seconds, 0.3
        // samples at 0.6 and 1.4 at 2.8. The last one lies past the end, so it also records what
        // the clip does there. A state whose clip has no sample function writes no poses.
        for (float t : {0.0f, 0.05f, 0.13f, 0.3f, 0.55f, 0.9f, 1.4f})
            if (s.clip.sample) {
                const AnimOffset a = s.clip.sample(t * s.clip.length);
                o << " " << a.position << a.rotation << a.scale;
            }
        o << "\n";
    }
    for (const AnimTransition& t : c->transitions) {
        o << "  from '" << t.from << "' to '" << t.to << "' self " << t.toSelf;
        for (const AnimCondition& k : t.conditions) o << " " << k.parameter << "=" << k.value;
        o << "\n";
    }
    return o.s;
}

struct SceneTreeTest : ::testing::Test, test::GameFixture {
    // As a member this is built before the constructor body runs, so it exists before Ui::Install
    // is called.
    test::SavedUiHooks savedHooks;
    SceneTreeTest() {
        // A fixed screen size keeps values that depend on the layout the same from one run to the
        // next.
        Screen::SetSize(540, 960);
        Physics::ResetToDefaults();
        // Registration has to come before any test body, since the scenes, templates and
        // controllers are looked up by name there.
        content::RegisterAll();
        Ui::Install();
        EventSystem::Reset();
    }
    ~SceneTreeTest() override { EventSystem::Reset(); }

    static std::string Scene(const std::string& name) {
        World::Get().LoadScene(name);
        // The tree is written after one frame, so it includes what the components do in that frame
        // and not just what the builder set.
        Frame();
        return "scene " + name + "\n" + World_();
    }
};

TEST_F(SceneTreeTest, EveryTemplateBuildsTheSameTreeEachTimeAndTheWholeSetCanBeWrittenOut) {
    // The text is gathered in a fixed order: controllers, scenes, then templates. Keeping that
    // order lets an older dump be compared line by line.
    std::string all;
    for (const char* c : {"MoveCounter", "Gate", "Driver", "TutorialHand", "Stage", "Car"}) all += Controller(c);
    for (const char* s : {"Startup", "Main", "Showcase", "Demo"}) {
        // Seeding again for each scene keeps its tree independent of how many random numbers the
        // scenes before it drew.
        Rnd::Seed(7);
        all += Scene(s);
    }
    // The loop above ends in "Demo", so "Main" is loaded again to supply the Canvas under which
    // the templates are built.
    World::Get().LoadScene("Main");
    Frame();
    const Transform* spot = SceneObject::Find("Canvas")->transform();
    for (const Template& t : World::Get().LoadAllTemplates("")) {
        std::string trees[2];
        // The two copies are built one after the other. The first is destroyed and a frame passes
        // before the second is made, so both start from the same surroundings and a difference
        // points to the builder.
        for (std::string& tree : trees) {
            Rnd::Seed(7);  // the same draws for both: a bot's colour is picked at random
            SceneObject* o = World::Get().Instantiate(t, const_cast<Transform*>(spot));
            ASSERT_NE(o, nullptr) << t.name;
            Out out;
            // Depth 1 indents the tree beneath its "template" heading line.
            Tree(out, o, 1);
            // The text is taken before the object is destroyed; afterwards only the strings are
            // left to compare.
            tree = out.s;
            SceneObject::Destroy(o);
            Frame();
        }
        EXPECT_EQ(trees[0], trees[1]) << "template " << t.name;
        // Two empty texts would also be equal, so this makes sure that something was written.
        EXPECT_NE(trees[0].find('\n'), std::string::npos) << "template " << t.name;
        // One of the two trees is enough, as they have just been compared.
        all += "template " + t.name + "\n" + trees[0];
    }
    // Without the variable no file is written and the test only compares the pairs of trees.
    if (const char* file = std::getenv("PARKLINE_TREE_DUMP")) {
        // Binary mode writes the line ends unchanged, so dumps can be compared byte by byte.
        FILE* f = std::fopen(file, "wb");
        ASSERT_NE(f, nullptr) << file;
        std::fwrite(all.data(), 1, all.size(), f);
        std::fclose(f);
    }
}

}  // namespace
}  // namespace pl
