/*
 * Checks the A helpers: text and clock formatting, list operations, enumeration listing,
 * nearest-element search, scene queries, fields looked up by name, and screenshots. Tests that
 * create scene objects first make a local test::WorldFixture for them to live in. The enumeration
 * and the small classes declared here are made known to the helpers by a template specialisation
 * and by a static initialiser, and the lookup tests depend on both. Some state outlives a single
 * test, namely the random generator, the log listeners and the static field, so the tests reseed,
 * unregister or compare with the current value.
 */
#include "Scripts/Other/AHelpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <any>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/Other/Rnd.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/support/Recording.h"

using namespace pl;
using Texts = std::vector<std::string>;

namespace pl {
// Declared out of value order, so a listing that merely followed the declaration would give Two,
// Zero, One and fail.
enum class TestOrder : int32_t { Two = 2, Zero = 0, One = 1 };
// Lives in the enumeration's own namespace, where argument-dependent lookup finds it from template
// code.
constexpr const char* ToString(TestOrder o) {
    return o == TestOrder::Two ? "Two" : o == TestOrder::Zero ? "Zero" : "One";
}
template <>
struct EnumMembers<TestOrder> {
    // Keeps the declaration order, which leaves the sorting by value to the helper under test.
    static constexpr std::array values{TestOrder::Two, TestOrder::Zero, TestOrder::One};
};
}  // namespace pl

TEST(TextFormat, KeyReplacementRules) {
    struct Case {
        const char* what;
        std::string format;
        Texts keyDatas;
        std::string want;
    };
    // Entries alternate between key and value, and an odd one at the end is ignored: the five
    // entries of the "(b)!" case make two pairs. Pairs apply in turn to the text so far, so "(a)"
    // becomes "(b)!" and then "B!". Only the single-pair form appends the value when its key is
    // absent.
    const std::vector<Case> cases{
        {"one pair, key present", "Level {0}", {"{0}", "5"}, "Level 5"},
        {"one pair, key absent: the value is appended", "Score", {"{0}", "5"}, "Score5"},
        {"one pair, every occurrence", "{0}+{0}", {"{0}", "1"}, "1+1"},
        {"fewer than two: unchanged", "Level {0}", {"{0}"}, "Level {0}"},
        {"two pairs, a missing key adds nothing", "Hi (name)", {"(name)", "Ann", "(score)", "9"}, "Hi Ann"},
        {"pairs in order: a value may hold a later key", "(a)", {"(a)", "(b)!", "(b)", "B", "x"}, "B!"},
        {"a value holding its own key is not replaced again", "(a)", {"(a)", "(a)(a)", "z", "z"}, "(a)(a)"},
    };
    for (const Case& c : cases) EXPECT_EQ(A::Format(c.format, c.keyDatas), c.want) << c.what;
    // Keys and values of any kind go in through their default texts.
    EXPECT_EQ(A::Format("Level {0}", "{0}", 5), "Level 5");
    EXPECT_EQ(A::Format("(score) pts", "(score)", 12.5f), "12.5 pts");
    EXPECT_THROW(A::Format("abc", Texts{"", "x"}), std::invalid_argument);
    EXPECT_THROW(A::Format("abc", Texts{"", "x", "b", "y"}), std::invalid_argument);
}

TEST(TextFormat, ClockTextDropsTheHours) {
    struct Case {
        float time;
        const char* want;
    };
    // The seconds are rounded down, written as hours, minutes and seconds, and the first three
    // characters are cut off. So 3725 is "01:02:05" and shows "02:05", and 3600 shows "00:00". The
    // cut goes by position, which is why days and negative times lose other parts than the hours.
    const Case cases[] = {
        {0, "00:00"},       {59.9f, "00:59"},  {75.9f, "01:15"},  {3600, "00:00"},
        {3725, "02:05"},
        {86400 + 61, "0:01:01"},  // "1.00:01:01" loses "1.0"
        {-75, ":01:15"},          // "-00:01:15" loses "-00"
        {-0.5f, ":00:01"},        // ⌊-0.5⌋ is -1
    };
    for (const Case& c : cases) EXPECT_EQ(A::TimeStr(c.time), c.want) << c.time;
}

TEST(GeneralHelpers, ListsAppendShuffleAndSwap) {
    std::vector<int> a{1, 2};
    std::vector<int>& same = A::Add2List(a, std::vector<int>{3, 4});
    // Comparing addresses shows that the first list itself comes back, so calls can be chained on
    // it.
    EXPECT_EQ(&same, &a);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4}));

    // Position i swaps with Rnd::Idx(count), i from the first: the draws decide the order.
    Rnd::Seed(7);
    // The six draws are recorded first and then applied by hand. Each one ranges over the whole
    // list, not over what is left of it, and a position may draw itself.
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(Rnd::Idx(6));
    std::vector<int> want{0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) std::swap(want[size_t(i)], want[size_t(draws[size_t(i)])]);
    // Drawing has moved the shared generator on, so it is seeded again to make Shuffle see the
    // same six numbers.
    Rnd::Seed(7);
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    A::Shuffle(list);
    EXPECT_EQ(list, want);

    std::string x = "x", y = "y";
    A::Swap(x, y);
    EXPECT_EQ(x + y, "yx");
}

TEST(GeneralHelpers, EnumerationsListByValue) {
    EXPECT_EQ(A::EnumArr<TestOrder>(), (std::vector<TestOrder>{TestOrder::Zero, TestOrder::One, TestOrder::Two}));
    EXPECT_EQ(A::EnumStrArr<TestOrder>(), (Texts{"Zero", "One", "Two"}));
    // Pins the value order of RoadDir as well as its texts, so renumbering or renaming a member
    // shows up here.
    EXPECT_EQ(A::EnumStrArr<RoadDir>(), (Texts{"LD", "FD", "RD", "L", "F", "R", "LU", "FU", "RU"}));
}

TEST(GeneralHelpers, NearestAndDistanceSort) {
    EXPECT_EQ(A::GetNearIdx(std::vector<float>{3, 1, 1}, 1.2f), 1) << "ties keep the earlier index";
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{10, -4, 7}, -1), 1);
    // INT32_MIN lies 4294967295 away, too far for 32 bits. Wrapped round, that distance would be
    // -1 and would beat the exact match at 0.
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{INT32_MIN, INT32_MAX}, INT32_MAX), 1) << "no overflow";
    EXPECT_EQ(A::GetNearIdx(std::vector<Vector2Int>{{5, 5}, {1, 0}}, Vector2Int(0, 0)), 1);
    // An empty list and a type without a distance both answer -1, so a caller must check the index
    // before using it.
    EXPECT_EQ(A::GetNearIdx(std::vector<float>{}, 1.0f), -1);
    EXPECT_EQ(A::GetNearIdx(std::vector<std::string>{"a"}, std::string("a")), -1) << "no distance for texts";
    EXPECT_EQ(A::GetPosNearIdx(std::vector<Vector3>{{0, 0, 9}, {0, 2, 0}}, Vector3(0, 0, 0)), 1);

    // The distances from 1 are 4, 2, 1 and 0.5 in list order, which gives 0.5, 2, -1, 5 once
    // sorted.
    const auto sorted = A::DisSort(std::vector<float>{5, -1, 2, 0.5f}, 1.0f);
    ASSERT_TRUE(sorted.has_value());
    EXPECT_EQ(*sorted, (std::vector<float>{0.5f, 2, -1, 5}));
    // The result is an optional: no elements, or elements that cannot be measured, give no list at
    // all instead of an empty one.
    EXPECT_FALSE(A::DisSort(std::vector<float>{}, 1.0f).has_value());
    EXPECT_FALSE(A::DisSort(std::vector<std::string>{"a"}, std::string("a")).has_value());

    // Scene objects, transforms and behaviours measure their world positions.
    test::WorldFixture world;
    SceneObject* far = SceneObject::Create("Far");
    far->transform()->SetPosition({10, 0, 0});
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->SetPosition({0, 0, 3});
    // Near is given no position of its own and takes its place from Parent at z = 3, against Far
    // at x = 10.
    SceneObject* near = SceneObject::Create("Near", parent->transform());
    auto* b = near->AddComponent<test::RecordingBehaviour>();
    auto* fb = far->AddComponent<test::RecordingBehaviour>();
    EXPECT_EQ(A::GetPosNearIdx(std::vector<SceneObject*>{far, near}, Vector3(0, 0, 0)), 1);
    EXPECT_EQ(A::GetNearIdx(std::vector<Transform*>{far->transform(), near->transform()}, parent->transform()), 1);
    // Seen from x = 9, Far is 1 away and Near about 9.5, so here the first index wins.
    EXPECT_EQ(A::GetPosNearIdx(std::vector<test::RecordingBehaviour*>{fb, b}, Vector3(9, 0, 0)), 0);
    // A null element is an error, not an entry to be skipped.
    EXPECT_THROW(A::GetPosNearIdx(std::vector<SceneObject*>{nullptr}, Vector3(0)), std::invalid_argument);

    // The distance is chosen by the elements' runtime kind, not by the list's static type.
    std::vector<Component*> asComponents{far->transform(), near->transform()};
    EXPECT_EQ(A::GetPosNearIdx(asComponents, Vector3(0, 0, 0)), 1) << "transforms typed as components";
    EXPECT_EQ(A::GetNearIdx(asComponents, static_cast<Component*>(parent->transform())), 1);
    EXPECT_EQ(A::GetPosNearIdx(std::vector<Object*>{far, near}, Vector3(0, 0, 0)), 1) << "scene objects as objects";
    EXPECT_EQ(A::GetPosNearIdx(std::vector<Component*>{fb, b}, Vector3(0, 0, 0)), 1) << "behaviours as components";
    const auto byKind = A::DisSort(asComponents, static_cast<Component*>(parent->transform()));
    ASSERT_TRUE(byKind.has_value());
    // Near stands exactly where the target does, at distance 0, so it has to come first.
    EXPECT_EQ(byKind->front(), near->transform());
    Component* box = far->AddComponent<BoxCollider>();
    // The behaviour in the list could be measured, yet the collider in front of it leaves the
    // whole search without an answer.
    EXPECT_EQ(A::GetPosNearIdx(std::vector<Component*>{box, b}, Vector3(0)), -1) << "a collider has no distance";
    EXPECT_FALSE(A::DisSort(std::vector<Component*>{box}, box).has_value());
}

TEST(GeneralHelpers, ScenesAreQueriedByType) {
    test::WorldFixture world;
    SceneObject* on = SceneObject::Create("On");
    auto* b1 = on->AddComponent<test::RecordingBehaviour>();
    SceneObject* off = SceneObject::Create("Off");
    auto* b2 = off->AddComponent<test::RecordingBehaviour>();
    // An inactive object separates the two queries: FOsOT passes over it, FOsOTA still lists it.
    off->SetActive(false);
    SceneObject* gone = SceneObject::Create("Gone");
    gone->AddComponent<test::RecordingBehaviour>();
    // No frame runs between this call and the queries, so a destroyed object has to drop out of
    // both at once.
    SceneObject::Destroy(gone);

    EXPECT_EQ(A::FOsOT<test::RecordingBehaviour>(), (std::vector<test::RecordingBehaviour*>{b1}));
    EXPECT_EQ(A::FOsOTA<test::RecordingBehaviour>(), (std::vector<test::RecordingBehaviour*>{b1, b2}));
    // On's transform is the one counted, since Off is inactive and Gone is destroyed.
    EXPECT_EQ(A::FOsOT<Transform>().size(), 1u) << "any component type";
    EXPECT_EQ(A::FOsOTA<SceneObject>(), (std::vector<SceneObject*>{on, off}));
}

TEST(GeneralHelpers, SmallConversions) {
    // The three values follow -(n - 1) / 2, where the first of n items one apart lies when the row
    // is centred on 0: four items start at -1.5 and end at 1.5.
    EXPECT_FLOAT_EQ(A::Start(1), 0);
    EXPECT_FLOAT_EQ(A::Start(3), -1);
    EXPECT_FLOAT_EQ(A::Start(4), -1.5f);
    // The arguments are reordered on the way into the vector: the last one moves to second place.
    EXPECT_EQ(A::SprBorder(1, 2, 3, 4), Vector4(1, 4, 2, 3));
    auto tex = Texture2D::Solid(8, 4, Color::White());
    auto spr = A::TexSpr(tex);
    EXPECT_EQ(spr->rect, Vector4(0, 0, 8, 4));
    EXPECT_EQ(spr->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(A::SprTex(spr), tex);
    EXPECT_EQ(A::LoadAsset<std::shared_ptr<Texture2D>>("Assets/x.png"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Named fields

namespace {
// Has no base class, which shows that named fields do not need a Behaviour.
struct Plain {
    int count = 3;
};
class Owner : public Behaviour {
public:
    // One test sets this to 4 and leaves it so. Others must compare with the current value and not
    // with 1.5, whatever order they run in.
    static inline float Shared = 1.5f;
    std::string label = "own";
};
class Derived : public Owner {
public:
    int extra = 9;
};
// Registers nothing of its own and is never told of its bases.
class Grand : public Derived {};
// Runs as a static initialiser, so the fields are registered before the test bodies look for them.
// Inherit links Derived to Owner, and the value itself serves only as proof that this block was
// reached.
const bool kRegistered = [] {
    PL_FIELD(Plain, count);
    PL_FIELD(Owner, Shared);
    PL_FIELD(Owner, label);
    PL_FIELD(Derived, extra);
    Fields::Inherit<Derived, Owner>();
    return true;
}();
}  // namespace

TEST(NamedFields, FoundByRuntimeTypeAndName) {
    ASSERT_TRUE(kRegistered);
    test::WorldFixture world;
    SceneObject* o = SceneObject::Create("Owner");
    Derived* d = o->AddComponent<Derived>();
    // Typed as the base class, so the lookup below has to go by the object's runtime type to reach
    // label.
    Behaviour* asBase = d;

    const FieldInfo* label = A::Field(asBase, "label");
    ASSERT_NE(label, nullptr) << "the runtime type's fields, inherited ones included";
    EXPECT_EQ(label->GetValue<std::string>(asBase), "own");
    label->SetValue(asBase, std::string("set"));
    EXPECT_EQ(d->label, "set");
    EXPECT_EQ(A::Field(asBase, "extra")->GetValue<int>(d), 9);
    EXPECT_EQ(A::Field(asBase, "missing"), nullptr);

    const FieldInfo* shared = Fields::Find<Owner>("Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->IsStatic());
    // A static field needs no owner and accepts null, where an instance field throws on it.
    shared->SetValue(nullptr, 4.0f);
    EXPECT_EQ(Owner::Shared, 4.0f);
    EXPECT_EQ(A::Field(d, "Shared")->GetValue<float>(d), 4.0f) << "a static field is found through an instance";

    Plain p;
    EXPECT_EQ(A::Field(&p, "count")->GetValue<int>(&p), 3);
    EXPECT_EQ(A::Field(&p, "count")->FieldType(), std::type_index(typeid(int)));
}

TEST(NamedFields, BaseClassFieldsAreFoundWithoutBeingCopied) {
    ASSERT_TRUE(kRegistered);
    test::WorldFixture world;
    Grand* g = SceneObject::Create("Grand")->AddComponent<Grand>();
    Behaviour* asBase = g;
    // Grand is not registered at all, so the search has to get from it to Owner, where label was
    // declared.
    const FieldInfo* label = A::Field(asBase, "label");
    ASSERT_NE(label, nullptr) << "declared two classes up";
    label->SetValue(asBase, std::string("grand"));
    EXPECT_EQ(g->label, "grand");
    EXPECT_EQ(A::Field(g, "extra")->GetValue<int>(g), 9);
    EXPECT_EQ(A::Field(g, "Shared")->GetValue<float>(g), Owner::Shared);
    EXPECT_EQ(A::Field(g, "missing"), nullptr);
    // The field still refuses an owner outside its line.
    Owner* other = SceneObject::Create("Other")->AddComponent<Owner>();
    // extra was registered on Derived, and a plain Owner is not one. Without this refusal the read
    // would go past the end of the object.
    EXPECT_THROW(A::Field(g, "extra")->GetValue<int>(other), std::invalid_argument);
}

TEST(GeneralHelpers, ScreenshotWithoutAWindowSaysSoAndLeavesNoFolder) {
    test::WorldFixture world;
    std::vector<std::string> warnings;
    // The listener holds a reference to a local list, so it has to be removed before the test
    // ends; the id is what identifies it.
    const int id = Log::AddListener([&](LogKind k, const std::string& t) {
        if (k == LogKind::Warning) warnings.push_back(t);
    });
    // The process id keeps test processes that run side by side out of each other's folder.
    // Clearing the path first matters too, because a leftover would fail the check that no folder
    // was made.
    const auto dir = std::filesystem::temp_directory_path() / ("shot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(A::Screenshot(dir.string(), "level"));
    Log::RemoveListener(id);
    EXPECT_FALSE(std::filesystem::exists(dir));
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("level.png is not taken"), std::string::npos) << warnings[0];
}

TEST(NamedFields, WrongTypesAreErrors) {
    test::WorldFixture world;
    Derived* d = SceneObject::Create("Owner")->AddComponent<Derived>();
    const FieldInfo* label = A::Field(d, "label");
    // Values travel in a std::any, which demands the exact type and does not convert.
    EXPECT_THROW(label->GetValue<int>(d), std::bad_any_cast);
    EXPECT_THROW(label->SetValue(d, 3), std::bad_any_cast);
    EXPECT_EQ(d->label, "own") << "nothing written";
    Plain p;
    // The object is alive and valid, but it is not a Plain, so the owner check fails before any
    // value is read.
    EXPECT_THROW(A::Field(&p, "count")->GetValue<int>(static_cast<Behaviour*>(d)), std::invalid_argument)
        << "an owner of another type";
    EXPECT_THROW(label->GetValue<std::string>(static_cast<Derived*>(nullptr)), std::invalid_argument);
}

#if defined(PARKLINE_WINDOW)
#include <fstream>

#include "engine/platform/Platform.h"
#include "tests/support/VirtualDisplay.h"

// In a window the next frame is written at scale 1, into a folder made for it.
TEST(GeneralHelpers, ScreenshotInTheWindowWritesTheNextFrame) {
    test::VirtualDisplay display;
    if (!display.Start()) GTEST_SKIP() << "no display and no Xvfb";
    test::WorldFixture world;
    // Two levels that do not exist yet, so the screenshot has to create the parent folder along
    // with the inner one.
    const auto dir = std::filesystem::temp_directory_path() / ("shots-" + std::to_string(::getpid())) / "sub";
    std::filesystem::remove_all(dir.parent_path());
    RunOptions o;
    // The shot is requested after a frame and written by the next, so the run needs frames left
    // over after the request.
    o.frames = 4;
    bool asked = false;
    o.afterFrame = [&] {
        // Asks again after each frame until a request is accepted, and then no more, so only one
        // picture is written.
        if (!asked) asked = A::Screenshot(dir.string(), "frame");
        return true;
    };
    if (RunDesktop(o) != 0) GTEST_SKIP() << "no window could be opened";
    ASSERT_TRUE(asked);
    std::ifstream png(dir / "frame.png", std::ios::binary);
    ASSERT_TRUE(png.good());
    // A PNG opens with an 8-byte signature, then the length and type of its header chunk at 4
    // bytes each. Width and height follow at offsets 16 and 20, so 24 bytes are enough.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    // PNG stores numbers with the high byte first, so the bytes are put together by hand whatever
    // the machine's own order.
    const auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), o.width) << "scale 1";
    EXPECT_EQ(be32(20), o.height);
    std::filesystem::remove_all(dir.parent_path());
}
#endif
