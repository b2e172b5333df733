/*
 * Checks the helpers for lists, arrays and single values: indexing, appending, cleaning texts,
 * casting elements, printing, and tests for null or default. Lists and arrays share most
 * behaviour, but appending changes a list in place, whereas an array yields a new vector. Tests
 * that touch components create a world first, since scene objects live in it, and the print test
 * listens to the log to see what was written.
 */
#include "Scripts/Other/Extentions/ExtensionList.h"
#include "Scripts/Other/Extentions/ExtensionOther.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/support/Recording.h"

using namespace pl;
using Texts = std::vector<std::string>;

TEST(SequenceHelpers, WrappedAndFromTheEndIndexing) {
    const std::vector<std::string> abc{"a", "b", "c"};
    struct Case {
        // Indices wrap in both directions over three elements: 4 becomes 1, while -4 and -7 both
        // become 2, the last.
        int idx;
        const char* want;
    };
    for (const Case& c : {Case{-1, "c"}, Case{0, "a"}, Case{3, "a"}, Case{4, "b"}, Case{-4, "c"}, Case{-7, "c"}})
        EXPECT_EQ(ExtensionList::RepIdx(abc, c.idx), c.want) << "RepIdx(" << c.idx << ")";
    EXPECT_EQ(ExtensionList::Last(abc), "c");
    // The second argument counts back from the end, 0 being the last element. It does not wrap, so
    // 3 in a list of three throws.
    EXPECT_EQ(ExtensionList::Last(abc, 1), "b");
    EXPECT_THROW(ExtensionList::Last(abc, 3), std::out_of_range);
    EXPECT_THROW(ExtensionList::Last(abc, -1), std::out_of_range);
    std::vector<int> none;
    // An empty list has no element to wrap to, so even index 0 throws.
    EXPECT_THROW(ExtensionList::RepIdx(none, 0), std::out_of_range);
    // Arrays share the same helpers.
    const std::array<int, 3> arr{7, 8, 9};
    EXPECT_EQ(ExtensionArray::RepIdx(arr, -1), 9);
    EXPECT_EQ(ExtensionArray::Last(arr, 2), 7);
    EXPECT_TRUE(ExtensionArray::IsEmpty(std::array<int, 0>{}));
    EXPECT_FALSE(ExtensionList::IsEmpty(abc));
    // RepIdx gives the element itself, to read or write.
    std::vector<int> v{1, 2, 3};
    // The helper returns a reference, so the assignment changes the vector itself.
    ExtensionList::RepIdx(v, -1) = 30;
    EXPECT_EQ(v.back(), 30);
}

TEST(SequenceHelpers, AddChangesAListAndMakesANewArray) {
    std::vector<int> list{1};
    std::vector<int>& back = ExtensionList::Add(list, std::array<int, 2>{2, 3});
    // Comparing addresses shows that the very same list is returned, not a copy with equal
    // contents.
    EXPECT_EQ(&back, &list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    const std::array<int, 2> arr{4, 5};
    // An std::array has a fixed size, so the result is a new vector with the array's elements
    // first, and the array stays as it was.
    const std::vector<int> grown = ExtensionArray::Add(arr, list);
    EXPECT_EQ(grown, (std::vector<int>{4, 5, 1, 2, 3}));
    EXPECT_EQ(arr[1], 5);
    std::vector<int> copy = ExtensionList::Cln(list);
    copy.push_back(9);
    EXPECT_EQ(list.size(), 3u) << "a copy";
}

TEST(SequenceHelpers, ParsingAndCleaningTexts) {
    // The empty text must be skipped before the parser runs, because std::stoi throws on it.
    EXPECT_EQ(ExtensionList::Parse(Texts{"1", "", "2"}, [](const std::string& s) { return std::stoi(s); }),
              (std::vector<int>{1, 2}));
    // A null pointer has to be sorted out before a string is made from it, as std::string cannot
    // be built from null.
    const std::vector<const char*> raw{"x", nullptr, "", "y"};
    EXPECT_EQ(ExtensionList::RmvNull(raw), (Texts{"x", "y"}));
    const std::vector<std::optional<std::string>> maybe{std::nullopt, "p", ""};
    EXPECT_EQ(ExtensionList::RmvNull(maybe), (Texts{"p"}));
    // Spaces inside a text go as well as those around it, and empty texts are dropped.
    EXPECT_EQ(ExtensionList::RmvSpc(Texts{" a b ", "", "c"}), (Texts{"ab", "c"}));
    EXPECT_EQ(ExtensionList::RmvSpcStr(Texts{" a b ", "", "c"}), "ab, c");
    EXPECT_EQ(ExtensionList::RmvSpcStr(Texts{"a", "b"}, "|"), "a|b");
}

TEST(SequenceHelpers, TypeCastsApplyOrCheck) {
    // The element type of the result follows from what the function returns, here float.
    EXPECT_EQ(ExtensionList::TypeCast(std::vector<int>{1, 2}, [](int i) { return i * 0.5f; }),
              (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(ExtensionList::TypeCast<float>(std::vector<int>{3}), (std::vector<float>{3.0f}));
    EXPECT_EQ(ExtensionList::TypeCast<int>(std::vector<std::any>{1, 2}), (std::vector<int>{1, 2}));
    // One element of the wrong type makes the whole cast throw.
    EXPECT_THROW(ExtensionList::TypeCast<int>(std::vector<std::any>{1, std::string("x")}), std::bad_any_cast);

    test::WorldFixture world;
    SceneObject* o = SceneObject::Create("O");
    auto* b = o->AddComponent<test::RecordingBehaviour>();
    auto* box = o->AddComponent<BoxCollider>();
    // A null entry stays in place as null, so positions match the source. A component of another
    // type is an error and throws, it does not turn into null.
    const std::vector<Component*> comps{b, nullptr};
    EXPECT_EQ(ExtensionList::TypeCast<test::RecordingBehaviour*>(comps),
              (std::vector<test::RecordingBehaviour*>{b, nullptr}));
    EXPECT_THROW(ExtensionList::TypeCast<test::RecordingBehaviour*>(std::vector<Component*>{box}), std::bad_cast);
}

TEST(SequenceHelpers, PrintWritesOneLogLine) {
    std::vector<std::string> lines;
    // The listener writes into a local vector by reference, so it has to be removed before the
    // test ends.
    const int id = Log::AddListener([&](LogKind, const std::string& text) { lines.push_back(text); });
    // Echo is off only while printing and is switched back on, as the setting outlives this test.
    Log::SetEcho(false);
    ExtensionList::Print(std::vector<int>{1, 2, 3});
    ExtensionList::Print(std::array<std::string, 2>{"a", "b"}, "-");
    Log::SetEcho(true);
    Log::RemoveListener(id);
    EXPECT_EQ(lines, (Texts{"1, 2, 3", "a-b"}));
}

TEST(SequenceHelpers, NullAndDefaultTests) {
    test::WorldFixture world;
    SceneObject* o = SceneObject::Create("O");
    Ref<SceneObject> ref(o);
    EXPECT_TRUE(ExtensionOther::NotNull(ref));
    SceneObject::Destroy(o);
    // The frame carries out the destruction; the Ref then reads as missing although it was never
    // reset.
    World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(ExtensionOther::Null(ref)) << "a destroyed object counts as missing";
    EXPECT_TRUE(ExtensionOther::Null(static_cast<int*>(nullptr)));
    EXPECT_TRUE(ExtensionOther::Null(std::shared_ptr<int>()));
    // An optional counts as present when it holds something, even if that value is 0.
    EXPECT_TRUE(ExtensionOther::NotNull(std::optional<int>(0)));

    EXPECT_TRUE(ExtensionOther::IsDefault(Color(0, 0, 0, 0)));
    // The comparison has no tolerance: a tiny alpha, or 1e-9 on one axis below, is already not the
    // default.
    EXPECT_FALSE(ExtensionOther::IsDefault(Color(0, 0, 0, 0.0001f)));
    EXPECT_TRUE(ExtensionOther::IsDefault(Vector3(0, 0, 0)));
    EXPECT_FALSE(ExtensionOther::IsDefault(Vector3(0, 1e-9f, 0)));
    EXPECT_TRUE(ExtensionOther::IsDefault(std::string()));
}
