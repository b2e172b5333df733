// The key-value store: typed entries through a real file, write-through, damaged and unwritable
// files, the default path and the stored form's edge cases.
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsJson.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pl;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as "", the same as an empty one, so a missing store fails to
// decode rather than throwing here. Binary mode keeps the bytes as they are for the exact
// comparisons below.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rewrites the file in place and follows a symlink, so an existing file keeps its permission bits.
// Missing folders are not created, and a failed open goes unnoticed. The stream closes on return,
// so a store opened next sees all the bytes.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// rfind(prefix, 0) can match only at position 0, which makes it a starts-with test. Subfolders are
// not entered, and the order of the result is whatever the directory gives, so callers with
// several matches must not rely on it.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

// Comparing with == would take 0.0f and -0.0f for equal. Their bits differ (0x00000000 and
// 0x80000000), so a lost sign shows here.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

struct LogLine {
    LogKind kind;
    // An owned copy, since the listener is only handed a reference for the length of the call.
    std::string text;
};

// A fresh folder per test, the store pointed at "prefs.json" inside it, and every log line kept.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests of one process and the pid separates test processes
        // running side by side, giving names such as parkline-prefs-4242-0 and
        // parkline-prefs-4242-1.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("parkline-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Pids come round again, so a folder left by a run that died before its TearDown could
        // carry this very name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "prefs.json";
        Log::SetEcho(false);
        // The lambda holds `this`, so TearDown has to remove it before the fixture is gone; the
        // returned id is the only handle for that.
        listener = Log::AddListener([this](LogKind kind, const std::string& text) { lines.push_back({kind, text}); });
    }
    void TearDown() override {
        // The store is static and outlives the fixture. Switching to memory first means that no
        // store is still pointed at the folder when it is deleted below.
        Prefs::UseMemory();
        Log::RemoveListener(listener);
        Log::SetEcho(true);
        fs::remove_all(dir);
    }

    // The test's folder emptied and the log forgotten, for the next case of a table.
    void EmptyFolder() {
        // Only the disk and the log are reset: an open store keeps its entries until the next
        // UseFile().
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
    }
    // A store of these bytes alone, opened as the game opens it at start.
    void OpenFresh(const std::string& bytes) {
        EmptyFolder();
        WriteFile(path, bytes);
        Prefs::UseFile(path.string());
    }

    // Drops what is in memory and reads the file again, as a restart of the game would.
    void Reopen() {
        // The log is left alone on purpose of the counts: Problems() after a Reopen() still
        // includes the earlier lines, so an unchanged count means that the second opening reported
        // nothing.
        Prefs::UseMemory();
        Prefs::UseFile(path.string());
    }

    // What the file holds right now, read past the store.
    PrefsEntries OnDisk() {
        PrefsEntries entries;
        std::string error;
        // EXPECT rather than ASSERT, because an ASSERT can only return from a void function. After
        // a failure the caller goes on with whatever was decoded.
        EXPECT_TRUE(DecodePrefs(ReadFile(path), entries, error)) << error;
        return entries;
    }

    // Returns a copy in logging order, so index 0 is the oldest problem since `lines` was last
    // cleared. Lines of other kinds are left out and do not disturb the exact counts in the tests.
    std::vector<LogLine> Problems() const {
        std::vector<LogLine> found;
        for (const auto& l : lines)
            if (l.kind == LogKind::Warning || l.kind == LogKind::Error) found.push_back(l);
        return found;
    }

    fs::path dir, path;
    std::vector<LogLine> lines;
    // Handle of the log listener, valid from SetUp to TearDown.
    int listener = 0;
};

TEST_F(PrefsFile, EveryTypeRoundTripsThroughTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The literal decides the stored type: 3 is an integer, 1.5f a float, and texts are wrapped in
    // std::string. Those with a NUL inside also pass their length, because a plain literal would
    // end at the NUL and "a\0b" would become "a".
    const std::vector<std::pair<std::string, PrefsValue>> cases = {
        {"Level", 3},
        {"zero", 0},
        {"negative", -1},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"Score", 1.5f},
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"negativeZero", -0.0f},
        {"largest", std::numeric_limits<float>::max()},
        {"tiniest", std::numeric_limits<float>::denorm_min()},
        {"nan", nan},
        {"inf", inf},
        {"-inf", -inf},
        {"PlayerName", std::string("Ann")},
        {"emptyText", std::string()},
        {"unicode", std::string("Łódź 🚗 日本語")},
        {"escapes", std::string("\"quoted\" \\ back\nnew line\ttab \x01")},
        {"nulInside", std::string("a\0b", 3)},
        {"long", std::string(20000, 'x')},
        // Keys are text, never paths or anything else.
        {"", 7},
        {"../../etc/passwd", std::string("not a path")},
        {"clé ünïcode 🚗", 2.25f},
        {std::string("nul\0key", 7), 9},
        {"{\"version\":2}", std::string("{\"i\":1}")},
    };
    Prefs::UseFile(path.string());
    for (const auto& [key, value] : cases) {
        // The setter follows the type the variant holds, so each entry goes in through the public
        // call for its own type.
        if (const auto* i = std::get_if<std::int32_t>(&value)) Prefs::SetInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value)) Prefs::SetFloat(key, *f);
        else Prefs::SetString(key, std::get<std::string>(value));
    }
    Reopen();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        EXPECT_TRUE(Prefs::HasKey(key));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // The defaults 12345, 12345.0f and "default" occur in none of the cases, so an entry
            // that was lost or changed its type cannot pass by returning the default.
            EXPECT_EQ(Prefs::GetInt(key, 12345), *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            const float got = Prefs::GetFloat(key, 12345.0f);
            // NaN is unequal even to itself, so it is tested by kind. Every other float must come
            // back bit for bit, which covers -0.0f and the smallest denormal.
            if (std::isnan(*f)) EXPECT_TRUE(std::isnan(got));
            else EXPECT_TRUE(SameBits(got, *f)) << got << " != " << *f;
        } else {
            EXPECT_EQ(Prefs::GetString(key, "default"), std::get<std::string>(value));
        }
    }
    // Each entry kept its type on disk.
    const PrefsEntries disk = OnDisk();
    // Equal sizes rule out two keys having been merged, as would happen if a key were cut at its
    // NUL, and rule out stray extra entries.
    ASSERT_EQ(disk.size(), cases.size());
    for (const auto& [key, value] : cases) EXPECT_EQ(disk.at(key).index(), value.index()) << key;
    // Control characters, NULs and an empty key are all legitimate input, so none of them may
    // cause a warning.
    EXPECT_TRUE(Problems().empty());
}

TEST_F(PrefsFile, MissingOrWronglyTypedEntriesReadAsTheDefault) {
    Prefs::UseFile(path.string());
    Prefs::SetInt("I", 7);
    Prefs::SetFloat("F", 2.5f);
    Prefs::SetString("S", "7");
    // A new type for a key replaces the entry and its type.
    Prefs::SetInt("changed", 1);
    // There is one entry per key whatever its type: after this the integer 1 is gone, and GetInt
    // below falls back to -1.
    Prefs::SetString("changed", "now text");
    Reopen();

    EXPECT_EQ(Prefs::GetFloat("I", -1.0f), -1.0f);  // an integer is not read as a float
    EXPECT_EQ(Prefs::GetString("I", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("F", -1), -1);  // nor a float as an integer
    EXPECT_EQ(Prefs::GetString("F", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("S", -1), -1);  // nor a text that holds a number
    EXPECT_EQ(Prefs::GetFloat("S", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetInt("changed", -1), -1);
    EXPECT_EQ(Prefs::GetString("changed"), "now text");

    // A key that is absent gives the caller's default, and without one the type's own empty value:
    // 0, 0.0f or "".
    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
    EXPECT_EQ(Prefs::GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("missing", "Player"), "Player");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    // A wrongly typed read changes nothing.
    EXPECT_EQ(Prefs::GetInt("I"), 7);
    // Four entries are I, F, S and changed. The reads of "missing" above did not create an entry
    // for it.
    EXPECT_EQ(OnDisk().size(), 4u);
}

TEST_F(PrefsFile, HasDeleteAndDeleteAllReachTheFileAtOnce) {
    Prefs::UseFile(path.string());
    Prefs::SetInt("A", 1);
    Prefs::SetFloat("B", 2.0f);
    Prefs::SetString("C", "three");
    // No Save() anywhere: every change is on disk as soon as it is made.
    EXPECT_EQ(OnDisk().size(), 3u);

    Prefs::DeleteKey("B");
    // Deleting an absent key has to pass quietly: the check for problems at the end of the test
    // would catch a warning.
    Prefs::DeleteKey("never there");
    EXPECT_EQ(OnDisk().count("B"), 0u);
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("A"));
    EXPECT_FALSE(Prefs::HasKey("B"));
    EXPECT_EQ(Prefs::GetFloat("B", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("C"), "three");

    Prefs::DeleteAll();
    // OnDisk() only succeeds on a document that decodes, so DeleteAll() leaves a valid store with
    // no entries rather than an empty file.
    EXPECT_TRUE(OnDisk().empty());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("A"));
    EXPECT_FALSE(Prefs::HasKey("C"));
    EXPECT_EQ(Prefs::GetInt("A", 11), 11);

    // The store goes on working after it was emptied.
    Prefs::SetInt("level_zero", 1);
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("level_zero"), 1);
    EXPECT_TRUE(Problems().empty());
}

// Counts what reaches the backend; can be told to fail like a full disk.
class RecordingBackend final : public PrefsBackend {
public:
    // The backend is handed over to Prefs, so the test keeps its view of it through these two
    // pointers. Both must point at variables that outlive the backend.
    RecordingBackend(int* stores, bool* failing) : stores_(stores), failing_(failing) {}
    PrefsEntries LoadAll() override { return {}; }
    bool StoreAll(const PrefsEntries&) override {
        // Attempts are counted, failed ones too, which is how the test sees retries.
        ++*stores_;
        return !*failing_;
    }

private:
    int* stores_;
    bool* failing_;
};

TEST(PrefsWriteThrough, EveryChangeIsStoredOnceAndNoChangeNotAtAll) {
    int stores = 0;
    bool failing = false;
    // LoadAll() gives no entries, so the first change below starts from an empty store.
    Prefs::Use(std::make_unique<RecordingBackend>(&stores, &failing));
    // The steps build on one another and storesAfter is a running total. Two sets of 0.0f and
    // -0.0f are two changes (3 to 5), while NaN set twice is one (5 to 6), so values cannot be
    // compared with a plain ==. "delete all" still finds Z, N and Name, and the second one finds
    // nothing and stores nothing.
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*op)();
        int storesAfter;
    } steps[] = {
        {"set", [] { Prefs::SetInt("Coin", 1); }, 1},
        {"same value again", [] { Prefs::SetInt("Coin", 1); }, 1},
        {"new value", [] { Prefs::SetInt("Coin", 2); }, 2},
        {"same number as another type", [] { Prefs::SetFloat("Coin", 2.0f); }, 3},
        {"-0 is not 0", [] { Prefs::SetFloat("Z", 0.0f); Prefs::SetFloat("Z", -0.0f); }, 5},
        {"NaN again", [] { Prefs::SetFloat("N", NAN); Prefs::SetFloat("N", NAN); }, 6},
        {"text", [] { Prefs::SetString("Name", "Ann"); Prefs::SetString("Name", "Ann"); }, 7},
        {"delete a missing key", [] { Prefs::DeleteKey("nope"); }, 7},
        {"delete", [] { Prefs::DeleteKey("Coin"); }, 8},
        {"save with nothing pending", [] { EXPECT_TRUE(Prefs::Save()); }, 8},
        {"delete all", [] { Prefs::DeleteAll(); }, 9},
        {"delete all of nothing", [] { Prefs::DeleteAll(); }, 9},
    };
    for (const auto& step : steps) {
        step.op();
        EXPECT_EQ(stores, step.storesAfter) << step.what;
    }

    // After a failed store, the next change or Save() tries again even if it changes nothing.
    failing = true;
    // From here the total goes 10 for this failed store, 11 for the retry by Save(), 12 for
    // setting the same value once storing works again. The Save() after that finds nothing
    // pending, succeeds and leaves it at 12.
    Prefs::SetInt("Coin", 5);
    EXPECT_EQ(stores, 10);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(stores, 11);
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);  // kept in memory all along
    failing = false;
    Prefs::SetInt("Coin", 5);
    EXPECT_EQ(stores, 12);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(stores, 12);
    // Replaces the recording backend before `stores` and `failing` go out of scope; left in place,
    // it would write through dangling pointers at the next change in another test.
    Prefs::UseMemory();
}

// Nested `depth` arrays deep: [[[...1...]]].
std::string Nested(std::size_t depth, const std::string& inner = "1") {
    // Nested(2) is [[1]]. The result is valid JSON at any depth, so only a limit on nesting can be
    // the reason for refusing it.
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST_F(PrefsFile, ADocumentThatDoesNotReadIsSetAsideWithOneErrorAndDefaultsAreUsed) {
    // Each document also holds a sound "Coin" entry where it can: a document that does not read
    // as a whole is dropped whole.
    const struct {
        const char* name;
        // A std::string and not a C string, because some documents contain NULs. In the NUL case
        // the sound document is 40 bytes long, so the NUL is the 41st byte, which is the position
        // the log line names, counting from 1.
        std::string bytes;
        // Matched as a substring, so the rest of the message may be reworded without touching the
        // table.
        const char* says;  // part of the log line
    } cases[] = {
        {"not JSON", "this is not json", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"cut short", R"({"version":1,"entries":{"Coin":{"i":9},"Level":{"i":3)", "not valid JSON"},
        {"binary junk", std::string("\0\x01\xfe\xff\x00{", 6), "not valid JSON"},
        // Read up to the NUL only, this passed as sound and the next save lost the rest.
        {"a NUL after the document", std::string(R"({"version":1,"entries":{"Coin":{"i":9}}})") + '\0' + "tail",
         "not valid JSON: a NUL character at byte 41"},
        {"ill-formed UTF-8", R"({"version":1,"entries":{"Coin":{"i":9},"Name":{"s":")" "\xff" R"("}}})", "not valid JSON"},
        {"top level is an array", "[1,2,3]", "top level"},
        {"no version", R"({"entries":{"Coin":{"i":9}}})", "version"},
        {"a later version", R"({"version":2,"entries":{"Coin":{"i":9}}})", "unsupported version 2"},
        {"version as text", R"({"version":"1","entries":{"Coin":{"i":9}}})", "unsupported version"},
        {"no entries", R"({"version":1})", "\"entries\""},
        {"entries is a list", R"({"version":1,"entries":[]})", "\"entries\""},
        // Printing the bad version for the log once overflowed the stack, at every start.
        {"version nested 70,000 deep", R"({"version":)" + Nested(70000) + R"(,"entries":{"Coin":{"i":9}}})",
         "nested deeper than 64 levels"},
        {"entry nested 100,000 deep", R"({"version":1,"entries":{"Coin":{"i":9},"Deep":)" + Nested(100000) + "}}",
         "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFresh(c.bytes);
        const auto problems = Problems();
        // Has to be an ASSERT, since the lines below index problems[0]. It also holds the store to
        // one line per damaged document.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, LogKind::Error) << "an error, so the overlay shows it";
        EXPECT_NE(problems[0].text.find(path.string()), std::string::npos) << problems[0].text;
        EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
        // The document nested 70,000 deep has a version of 140,001 characters; quoting it in full
        // would break this limit by far.
        EXPECT_LT(problems[0].text.size(), 400u) << "the bad value is not printed whole";
        EXPECT_FALSE(Prefs::HasKey("Coin"));
        EXPECT_EQ(Prefs::GetInt("Coin", -5), -5);

        // Set aside, not deleted: the bytes are still there to look at.
        EXPECT_FALSE(fs::exists(path));
        // Exactly one set-aside file exists because OpenFresh() emptied the folder at the start of
        // the case.
        const auto aside = FilesStartingWith(dir, "prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes);
        EXPECT_NE(problems[0].text.find(aside[0].string()), std::string::npos) << problems[0].text;

        // The game goes on with a fresh store beside the set-aside file.
        Prefs::SetInt("Level", 2);
        Reopen();
        EXPECT_EQ(Prefs::GetInt("Level"), 2);
        // Still one problem in total: the store that SetInt() wrote is sound, so reopening it
        // reported nothing new.
        EXPECT_EQ(Problems().size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes);
    }
}

TEST_F(PrefsFile, ABadEntryCostsOnlyItselfAndIsNamedInTheLog) {
    // Each document holds the sound entries "Level" and "Coin" beside the bad one.
    const auto doc = [](const std::string& badEntry) {
        // The bad entry goes last, and the closing braces end the entries and then the document,
        // so all the text around it is sound JSON.
        return R"({"version":1,"entries":{"Level":{"i":5},"Coin":{"i":40},)" + badEntry + "}}";
    };
    const struct {
        const char* name;
        // The number cases sit just past the limits: 2147483648 is one above the largest 32-bit
        // integer and -2147483649 one below the smallest, while 1e39 exceeds the largest float of
        // about 3.4e38. The 60 arrays lie inside the document, its entries and the entry itself,
        // 63 levels in all, so the limit of 64 does not condemn the whole document.
        std::string bytes;
        const char* key;   // the dropped entry
        const char* says;  // part of the log line
    } cases[] = {
        {"float as text", doc(R"("Score":{"f":"x"})"), "Score", "\"f\" is not a number"},
        {"float as null", doc(R"("Score":{"f":null})"), "Score", "\"f\" is not a number"},
        {"float beyond 32 bits", doc(R"("Score":{"f":1e39})"), "Score", "beyond a 32-bit float"},
        {"entry is a bare number", doc(R"("Best":3)"), "Best", "not an object"},
        {"entry with two types", doc(R"("Best":{"i":3,"f":3})"), "Best", "not an object"},
        {"entry with no type", doc(R"("Best":{})"), "Best", "not an object"},
        {"unknown type", doc(R"("IsWin":{"b":true})"), "IsWin", "unknown type \"b\""},
        {"integer as text", doc(R"("Diamond":{"i":"3"})"), "Diamond", "32-bit integer"},
        {"integer with a fraction", doc(R"("Diamond":{"i":3.5})"), "Diamond", "32-bit integer"},
        {"integer past 32 bits", doc(R"("Diamond":{"i":2147483648})"), "Diamond", "32-bit integer"},
        {"integer below 32 bits", doc(R"("Diamond":{"i":-2147483649})"), "Diamond", "32-bit integer"},
        {"text as number", doc(R"("PlayerName":{"s":5})"), "PlayerName", "\"s\" is not a text"},
        {"nested 60 deep", doc(R"("Deep":{"s":)" + Nested(60) + "}"), "Deep", "\"s\" is not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFresh(c.bytes);
        // These two reads are the contrast to a document that cannot be read as a whole, where a
        // sound "Coin" is dropped with the rest.
        EXPECT_EQ(Prefs::GetInt("Level"), 5);
        EXPECT_EQ(Prefs::GetInt("Coin"), 40);
        EXPECT_FALSE(Prefs::HasKey(c.key));
        // One line, an error so that the player sees it on screen, naming the key and why.
        const auto problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, LogKind::Error);
        const std::string& text = problems[0].text;
        EXPECT_NE(text.find("part of " + path.string() + " could not be read"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("entry \"") + c.key + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find("the rest (2 entries) is kept"), std::string::npos) << text;

        // The file as it was is kept aside, and the store now holds the entries that read.
        const auto aside = FilesStartingWith(dir, "prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes);
        EXPECT_NE(text.find(aside[0].string()), std::string::npos) << text;
        // Nothing has been set since opening, so it was the opening itself that wrote the repaired
        // store. Without that, the next start would report the same damage again.
        EXPECT_EQ(OnDisk(), (PrefsEntries{{"Coin", 40}, {"Level", 5}}));

        // Told once: the next start reads a sound store.
        Reopen();
        EXPECT_EQ(Prefs::GetInt("Level"), 5);
        EXPECT_EQ(Problems().size(), 1u);
        // A second set-aside file here would mean that the repaired store was itself found
        // damaged.
        EXPECT_EQ(FilesStartingWith(dir, "prefs.json.damaged-").size(), 1u);
    }
}

TEST_F(PrefsFile, ManyBadEntriesAreCountedPastTheFirstFew) {
    std::string entries = R"("Level":{"i":5})";
    // Adds bad0 to bad7, each with a text where an integer belongs. The log line is expected to
    // name the first five and count the others: 8 - 5 = 3 more.
    for (int i = 0; i < 8; ++i) entries += ",\"bad" + std::to_string(i) + "\":{\"i\":\"x\"}";
    WriteFile(path, R"({"version":1,"entries":{)" + entries + "}}");
    Prefs::UseFile(path.string());
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
    // Eight bad entries still make a single log line.
    ASSERT_EQ(Problems().size(), 1u);
    const std::string text = Problems()[0].text;
    for (int i = 0; i < 5; ++i) EXPECT_NE(text.find("\"bad" + std::to_string(i) + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"bad5\""), std::string::npos) << text;
    EXPECT_NE(text.find("and 3 more"), std::string::npos) << text;
    // The singular is checked too, as "Level" is the only entry left.
    EXPECT_NE(text.find("the rest (1 entry) is kept"), std::string::npos) << text;
}

TEST_F(PrefsFile, DamagedStoresFoundInTheSameSecondAreAllKept) {
    const std::string first = "first damage", second = "second damage";
    WriteFile(path, first);
    Prefs::UseFile(path.string());
    // The first opening moved the damaged file away, so this creates a new one at the same path.
    // Opening the path again without a switch to memory must read it afresh.
    WriteFile(path, second);
    Prefs::UseFile(path.string());
    const auto aside = FilesStartingWith(dir, "prefs.json.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    // Directory order is not defined, so the contents are sorted; "first damage" sorts before
    // "second damage", which matches the expected list.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
}

TEST_F(PrefsFile, MissingFoldersAreCreatedOnTheFirstSave) {
    // Neither "new" nor "deeper" exists, so saving has to create more than one level.
    const fs::path deep = dir / "new" / "deeper" / "prefs.json";
    Prefs::UseFile(deep.string());
    EXPECT_EQ(Prefs::FilePath(), deep.string());
    // A missing file in a missing folder is an empty store, not a problem: the test ends with no
    // warning or error logged.
    EXPECT_FALSE(Prefs::HasKey("Level"));
    Prefs::SetInt("Level", 4);
    ASSERT_TRUE(fs::is_regular_file(deep));
    Prefs::UseMemory();
    Prefs::UseFile(deep.string());
    EXPECT_EQ(Prefs::GetInt("Level"), 4);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(PrefsFile, AnUnusablePathIsLoggedAndTheEntriesStayInMemory) {
    const struct {
        const char* name;
        fs::path store;
        // `block` makes the path unusable and `unblock` clears it again. They receive the store's
        // path as an argument because function pointers cannot capture it.
        void (*block)(const fs::path& store);
        void (*unblock)(const fs::path& store);
    } cases[] = {
        {"folder is a file", dir / "blocker" / "prefs.json",
         [](const fs::path& p) { WriteFile(p.parent_path(), "a file, not a folder"); },
         [](const fs::path& p) { fs::remove(p.parent_path()); }},
        {"store is a folder", dir / "prefs.json",
         [](const fs::path& p) { fs::create_directories(p / "inside"); },
         [](const fs::path& p) { fs::remove_all(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its problems from zero: one after opening, two after the failed save.
        lines.clear();
        c.block(c.store);
        Prefs::UseFile(c.store.string());  // reading it fails, logged
        ASSERT_EQ(Problems().size(), 1u);
        EXPECT_EQ(Problems()[0].kind, LogKind::Error);
        EXPECT_NE(Problems()[0].text.find(c.store.string()), std::string::npos) << Problems()[0].text;

        Prefs::SetInt("Coin", 4);  // saving fails, logged, kept in memory
        ASSERT_EQ(Problems().size(), 2u);
        EXPECT_EQ(Problems()[1].kind, LogKind::Error);
        EXPECT_NE(Problems()[1].text.find("cannot save " + c.store.string()), std::string::npos)
            << Problems()[1].text;
        EXPECT_EQ(Prefs::GetInt("Coin"), 4);
        // The failed change is still pending, so this tries the disk again and has to report the
        // failure instead of claiming that there is nothing to do.
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.tmp-").empty());

        // Once the path is usable, Save() puts what is in memory on disk.
        c.unblock(c.store);
        // The same open store must recover without being reopened. In the first case that includes
        // creating the folder "blocker", whose name was held by a file until now.
        EXPECT_TRUE(Prefs::Save());
        Prefs::UseMemory();
        Prefs::UseFile(c.store.string());
        EXPECT_EQ(Prefs::GetInt("Coin"), 4);
        // Leaves nothing of this case behind while the store is still pointed at the path; the
        // next UseFile() replaces it.
        fs::remove(c.store);
    }
}

TEST_F(PrefsFile, SomethingOtherThanAFileAtThePathIsReportedAndNeverSavedOver) {
    const struct {
        const char* name;
        // Returns false when the thing could not be made, which stops the test at the ASSERT below
        // instead of testing an empty path.
        bool (*make)(const fs::path& at);
        const char* says;
        // The checks use symlink_status(), which does not follow links, so a link that had been
        // replaced by a plain file would be noticed.
        bool (*still)(const fs::path& at);  // what stands there is as it was
    } cases[] = {
        // A plain open of a pipe would also block the start-up for ever.
        {"a named pipe", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0644) == 0; }, "it is a named pipe",
         [](const fs::path& at) { return fs::is_fifo(fs::symlink_status(at)); }},
        {"a link to a device", [](const fs::path& at) { return ::symlink("/dev/null", at.c_str()) == 0; }, "it is a device",
         [](const fs::path& at) { return fs::is_symlink(fs::symlink_status(at)) && fs::is_character_file("/dev/null"); }},
        {"a socket",
         [](const fs::path& at) {
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // sun_path is a fixed array that also needs room for the terminating NUL, so a path
             // exactly as long as the array is already too long. This check has to come before the
             // strcpy.
             if (at.string().size() >= sizeof addr.sun_path) return false;
             std::strcpy(addr.sun_path, at.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // bind() is what creates the socket file.
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
             // Closing the descriptor does not remove the socket file, so it stays at the path for
             // the store to find.
             if (fd >= 0) ::close(fd);
             return bound;
         },
         "it is a socket", [](const fs::path& at) { return fs::is_socket(fs::symlink_status(at)); }},
        {"a folder", [](const fs::path& at) { return fs::create_directory(at); }, "it is a folder",
         [](const fs::path& at) { return fs::is_directory(fs::symlink_status(at)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes what the previous case made. For the link to the device, remove_all()
        // deletes the link and leaves its target alone.
        EmptyFolder();
        ASSERT_TRUE(c.make(path));

        Prefs::UseFile(path.string());
        ASSERT_EQ(Problems().size(), 1u);
        EXPECT_EQ(Problems()[0].kind, LogKind::Error);
        EXPECT_NE(Problems()[0].text.find("cannot read " + path.string() + ": " + c.says), std::string::npos)
            << Problems()[0].text;
        EXPECT_NE(Problems()[0].text.find("not saving over it"), std::string::npos) << Problems()[0].text;
        EXPECT_FALSE(Prefs::HasKey("Level"));

        // The write-through of this call is refused as well, so Save() finds a change still
        // pending and must return false.
        Prefs::SetInt("Level", 3);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(Prefs::GetInt("Level"), 3) << "kept in memory";
        // Takes the newest line, because both SetInt() and Save() may have logged a refusal and
        // the number of them is not what is tested.
        EXPECT_NE(Problems().back().text.find("cannot save " + path.string() + " (" + c.says), std::string::npos)
            << Problems().back().text;
        EXPECT_TRUE(c.still(path));
        // The dot at the end of the prefix matches names such as prefs.json.tmp-... and
        // prefs.json.damaged-... but not prefs.json itself.
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.").empty()) << "no temporary file, nothing set aside";
    }
}

TEST_F(PrefsFile, ASymlinkedStoreIsReadSavedAndSetAsideWhereTheLinkLeads) {
    const fs::path real = dir / "real";
    fs::create_directories(real);
    // A relative target is resolved from the link's own folder, not from the working directory, so
    // the store has to do the same to find real/store.json.
    fs::create_symlink("real/store.json", path);  // relative, as a person would make it
    const fs::path target = real / "store.json";
    WriteFile(target, EncodePrefs({{"Level", 4}}));

    Prefs::UseFile(path.string());
    EXPECT_EQ(Prefs::GetInt("Level"), 4);
    Prefs::SetInt("Level", 5);
    // Renaming a new file onto the link's path would replace the link with a regular file and
    // leave the real store out of date.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << "the link stays a link";
    EXPECT_EQ(ReadFile(target), EncodePrefs({{"Level", 5}})) << "the file it leads to is updated";
    // Looks in the target's folder, since a temporary file for this store belongs beside the real
    // file.
    EXPECT_TRUE(FilesStartingWith(real, "store.json.tmp-").empty());

    // A damaged store is set aside beside the file it is, and the link leads to the new one.
    WriteFile(target, "damaged");
    Reopen();
    // The name is built from store.json, the real file, and not from the link's name prefs.json.
    ASSERT_EQ(FilesStartingWith(real, "store.json.damaged-").size(), 1u);
    EXPECT_EQ(ReadFile(FilesStartingWith(real, "store.json.damaged-")[0]), "damaged");
    Prefs::SetInt("Level", 6);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    EXPECT_EQ(ReadFile(target), EncodePrefs({{"Level", 6}}));

    // A link to a file not there yet: a fresh store, made where the link leads.
    fs::remove(path);
    fs::create_symlink(real / "new.json", path);
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("Level"));
    Prefs::SetInt("Level", 7);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    // Saving through a dangling link has to create the target, here given as an absolute path.
    EXPECT_EQ(ReadFile(real / "new.json"), EncodePrefs({{"Level", 7}}));
}

TEST_F(PrefsFile, AStoreLargerThan16MBIsRefusedUnreadAndNeverSavedOver) {
    // 16 << 20 is 16,777,216 bytes, the largest size that is still read.
    constexpr std::size_t kCap = std::size_t(16) << 20;
    // At the cap a store still reads (a sound document padded with blanks); one byte more and
    // it is refused without being read: a 30 GB one once aborted every start.
    std::string full = EncodePrefs({{"Level", 8}});
    // JSON allows blanks after the document, so the padding brings the file to exactly the cap
    // without changing its meaning.
    full.resize(kCap, ' ');
    WriteFile(path, full);
    Prefs::UseFile(path.string());
    EXPECT_EQ(Prefs::GetInt("Level"), 8);
    EXPECT_TRUE(Problems().empty());

    // The sizes are 16,777,217 bytes, the first one refused, and 32,212,254,720 bytes, which would
    // not fit in a 32-bit size.
    for (const std::uintmax_t size : {std::uintmax_t(kCap) + 1, std::uintmax_t(30) << 30}) {
        SCOPED_TRACE(size);
        lines.clear();
        // Starts each round from two bytes. Growing the file then fills it with NULs, so a store
        // that did read it would complain of bad JSON and set it aside instead of naming the size.
        WriteFile(path, "{}");
        fs::resize_file(path, size);  // sparse: no disk is used
        Reopen();
        EXPECT_FALSE(Prefs::HasKey("Level"));
        ASSERT_EQ(Problems().size(), 1u);
        EXPECT_EQ(Problems()[0].kind, LogKind::Error);
        EXPECT_NE(Problems()[0].text.find("cannot read " + path.string() + ": it is larger than 16 MB"), std::string::npos)
            << Problems()[0].text;
        Prefs::SetInt("Level", 2);
        EXPECT_FALSE(Prefs::Save());
        // An unchanged size shows that neither SetInt() nor Save() replaced or cut the file.
        EXPECT_EQ(fs::file_size(path), size);
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.").empty()) << "nothing set aside";
    }
}

TEST_F(PrefsFile, SavingKeepsThePermissionBitsAndTheMembersALaterVersionAdded) {
    // Each mode leaves the owner both read and write, which the test needs to write the file again
    // in the next round and the store needs to open it.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0604)}) {
        SCOPED_TRACE(int(mode));
        WriteFile(path, EncodePrefs({{"Level", 2}}));
        fs::permissions(path, mode);
        Reopen();
        Prefs::SetInt("Level", 3);
        // A newly created file takes its bits from the process's umask, so a save that replaces
        // the file must carry the old bits over.
        EXPECT_EQ(fs::status(path).permissions(), mode);
        EXPECT_EQ(OnDisk().at("Level"), PrefsValue(3));
    }

    // The members are chosen to expose a lossy copy: 18446744073709551615 is the largest unsigned
    // 64-bit number and would be rounded if it passed through a double, and the list mixes a
    // number, a text and a null.
    const nlohmann::json later = nlohmann::json::parse(R"({
        "sync": {"at": 1735142400.125, "ids": [1, "two", null, 18446744073709551615], "ok": true},
        "writer": "Parkline 2.0"})");
    nlohmann::json doc = {{"version", 1}, {"entries", {{"Level", {{"i", 2}}}}}};
    // Merges at the top level, so the document now has "version" and "entries" beside "sync" and
    // "writer".
    doc.update(later);
    WriteFile(path, doc.dump());
    Reopen();
    EXPECT_TRUE(Problems().empty());
    // The second change is the harsher one: DeleteAll() empties the entries but must leave the
    // foreign members alone.
    for (const auto& change : std::vector<std::function<void()>>{[] { Prefs::SetInt("Level", 4); },
                                                                 [] { Prefs::DeleteAll(); }}) {
        change();
        const nlohmann::json saved = nlohmann::json::parse(ReadFile(path));
        for (const auto& [name, value] : later.items()) EXPECT_EQ(saved[name], value) << name;
        // Makes the next change start from the members as they were just saved, so they have to
        // survive a read and a write more than once.
        Reopen();
    }
    EXPECT_FALSE(Prefs::HasKey("Level"));
}

// Runs `checks` where a file of mode 000 really cannot be read: here for an ordinary user, and
// for root (who reads any file) in a child process that has given root up. Returns what failed.
std::string AsOrdinaryUser(const std::function<std::string()>& checks, bool& skipped) {
    // Set on every path, so the caller's earlier value does not matter.
    skipped = false;
    if (::geteuid() != 0) return checks();
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    // The child works on copies of the store, the log lines and the fixture. Nothing it changes in
    // memory reaches the parent; only the pipe and the exit status do.
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(out[0]);
        // The group has to go first: once setuid() has given up root, the process may no longer
        // change its group. Exit status 77 tells the parent that root could not be given up, which
        // is a skip and not a failure.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
        const std::string failed = checks();
        // Exit status 0 means that all checks held, 1 that the reason is in the pipe, and 2 that
        // the reason could not be sent. _exit() ends the child without running destructors or the
        // rest of the test program.
        if (!failed.empty() && ::write(out[1], failed.data(), failed.size()) < 0) ::_exit(2);
        ::_exit(failed.empty() ? 0 : 1);
    }
    ::close(out[1]);
    std::string failed;
    char buffer[512];
    // Ends when the last write end is closed, which is why the parent closes its own copy first.
    // Reading comes before waitpid(), so a child with a long message cannot block on a full pipe
    // while the parent waits for it.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) failed.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Anything else that ends badly without a message, such as a crash, is turned into a failure
    // on the next line, so it cannot pass as an empty result.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) skipped = true;
    else if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && failed.empty())) failed = "the child failed";
    return failed;
}

TEST_F(PrefsFile, AnUnreadableStoreIsReportedNotSetAsideAndNeverSavedOver) {
    const std::string bytes = EncodePrefs({{"Coin", 31}, {"Level", 12}});
    WriteFile(path, bytes);
    fs::permissions(path, fs::perms::none);
    // Anyone may write in the folder, so that only the store's own care keeps a save off it.
    fs::permissions(dir, fs::perms::all);
    bool skipped = false;
    // The checks report by returning text, because an EXPECT that failed in a forked child would
    // not be counted by the parent.
    const std::string failed = AsOrdinaryUser(
        [&]() -> std::string {
            Prefs::UseFile(path.string());
            if (Prefs::HasKey("Level")) return "read a file it has no right to read";
            const auto problems = Problems();
            if (problems.size() != 1 || problems[0].kind != LogKind::Error) return "not one error line";
            // The whole line is compared here, so the system's reason, "Permission denied", must
            // be in it and nothing else.
            const std::string expected = "Prefs: cannot read " + path.string() +
                                         ": Permission denied; starting from defaults and not saving over it";
            if (problems[0].text != expected) return "logged: " + problems[0].text;
            Prefs::SetInt("Level", 1);
            if (Prefs::Save()) return "saved over it";
            if (Problems().back().text.find("not saving " + path.string() + ": it could not be read") == std::string::npos)
                return "the refused save logged: " + Problems().back().text;
            return {};
        },
        skipped);
    if (skipped) GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(failed, "");
    // An ordinary user needs the read bit back before the bytes can be compared; only root could
    // read the file without it.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadFile(path), bytes) << "the store is as it was";
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.").empty()) << "not renamed as damaged, no temporary file";
}

TEST_F(PrefsFile, TemporaryFilesOfDeadWritersAreRemovedOnOpen) {
    // Gives a pid that belonged to a real process and is no longer in use. Waiting for the child
    // matters, since until then it remains in the process table.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

    const std::string deadTemp = "prefs.json.tmp-" + std::to_string(dead);
    // The test's own pid is alive, yet its file must go as well: this process has no save under
    // way when it opens the store, so such a file is left from an earlier process with the same
    // pid.
    const std::string ownTemp = "prefs.json.tmp-" + std::to_string(::getpid());
    // Besides the live process 1 these cover a suffix that is not a pid, a dead writer of a
    // different store, and the store itself.
    const std::vector<std::string> kept = {
        "prefs.json.tmp-1",  // a live process: it may be writing right now
        "prefs.json.tmp-abc", "other.json.tmp-" + std::to_string(dead), "prefs.json"};
    // A sound, empty document, so that prefs.json opens without being set aside and is still there
    // to be checked.
    for (const auto& name : kept) WriteFile(dir / name, R"({"version":1,"entries":{}})");
    WriteFile(dir / deadTemp, "half a sto");
    WriteFile(dir / ownTemp, "half a sto");

    Prefs::UseFile(path.string());
    EXPECT_FALSE(fs::exists(dir / deadTemp));
    EXPECT_FALSE(fs::exists(dir / ownTemp));
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST_F(PrefsFile, IllFormedUtf8IsStoredWithReplacementCharacters) {
    // The key has a byte that can occur nowhere in UTF-8; the text ends after two bytes of a
    // three-byte character.
    const std::string badKey = "bad\xff key", badText = "cut \xe2\x82";
    Prefs::UseFile(path.string());
    Prefs::SetString(badKey, badText);
    EXPECT_EQ(Problems().size(), 2u);  // one warning for the key, one for the text
    // The two leftover bytes together become one U+FFFD (EF BF BD), not one each.
    const std::string cleanText = "cut \xEF\xBF\xBD";
    // The lookup has to clean the key in the same way as the setter did; otherwise the caller's
    // own bytes would no longer find the entry.
    EXPECT_EQ(Prefs::GetString(badKey), cleanText);
    Reopen();
    // The same bytes find the entry after a restart, and the file stays sound.
    EXPECT_EQ(Prefs::GetString(badKey), cleanText);
    EXPECT_TRUE(Prefs::HasKey("bad\xEF\xBF\xBD key"));
    // Still the two warnings from SetString(): neither the reads nor the reopening added one.
    EXPECT_EQ(Problems().size(), 2u);
    // Deleting goes by the cleaned key too, so the caller's original bytes remove the entry.
    Prefs::DeleteKey(badKey);
    EXPECT_TRUE(OnDisk().empty());
}

TEST(PrefsPaths, DefaultPathFollowsXdgDataHome) {
    // An optional keeps "unset" apart from "set to an empty text", and the value is copied because
    // a later setenv() may invalidate the pointer from getenv().
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1);
        else ::unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    // A trailing slash must not be doubled in the result. An empty or relative XDG_DATA_HOME
    // counts as unset, so the path falls back to the one under HOME.
    const struct {
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/parkline/prefs.json"},
        {"/data/xdg/", "/home/ann", "/data/xdg/parkline/prefs.json"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/parkline/prefs.json"},
        {"", "/home/ann", "/home/ann/.local/share/parkline/prefs.json"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/parkline/prefs.json"},
    };
    for (const auto& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        // EXPECT lets the loop run to its end, so the environment is put back below even when a
        // case fails.
        EXPECT_EQ(Prefs::DefaultPath(), c.expected) << c.xdg.value_or("(unset)");
    }
    put("XDG_DATA_HOME", xdg);
    put("HOME", home);

    Prefs::UseMemory();
    // A store in memory has no file, which shows as an empty path.
    EXPECT_EQ(Prefs::FilePath(), "");
}

TEST(PrefsJson, TheDocumentKeepsTypesAndAcceptsItsDocumentedVariants) {
    PrefsEntries entries;
    std::string error;
    const struct {
        const char* name;
        std::string text;
        PrefsEntries expected;
    } cases[] = {
        {"the three types", R"({"version":1,"entries":{"Level":{"i":3},"Score":{"f":1.5},"PlayerName":{"s":"Ann"}}})",
         {{"Level", 3}, {"Score", 1.5f}, {"PlayerName", std::string("Ann")}}},
        {"a whole number as a float", R"({"version":1,"entries":{"Best":{"f":2}}})", {{"Best", 2.0f}}},
        {"infinities", R"({"version":1,"entries":{"a":{"f":"inf"},"b":{"f":"-inf"}}})",
         {{"a", std::numeric_limits<float>::infinity()}, {"b", -std::numeric_limits<float>::infinity()}}},
        {"unknown top-level members are ignored", R"({"version":1,"entries":{},"writer":"a later build"})", {}},
    };
    // `entries` is reused from case to case without clearing. The last case expects it empty after
    // the infinities, so decoding has to replace the old content and not add to it.
    for (const auto& c : cases) {
        ASSERT_TRUE(DecodePrefs(c.text, entries, error)) << c.name << ": " << error;
        EXPECT_EQ(entries, c.expected) << c.name;
        // What is written reads back the same.
        ASSERT_TRUE(DecodePrefs(EncodePrefs(entries), entries, error)) << c.name << ": " << error;
        EXPECT_EQ(entries, c.expected) << c.name;
    }
    // Kept out of the table because NaN is unequal to itself, so comparing whole entries would
    // fail even on a correct result.
    ASSERT_TRUE(DecodePrefs(R"({"version":1,"entries":{"n":{"f":"nan"}}})", entries, error));
    EXPECT_TRUE(std::isnan(std::get<float>(entries.at("n"))));
    // Rounded to a float once, from the text: through a double this one lands a step off.
    ASSERT_TRUE(DecodePrefs(R"({"version":1,"entries":{"f":{"f":7.038531e-26}}})", entries, error)) << error;
    // Compared as bits, since the neighbouring float differs only in the last place and a printed
    // value could hide it.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(entries.at("f"))), 0x15ae43fdu);
    // A float is written in its shortest exact form, so the file reads well.
    EXPECT_NE(EncodePrefs({{"tenth", 0.1f}}).find("{\"f\":0.1}"), std::string::npos) << EncodePrefs({{"tenth", 0.1f}});
}

TEST(PrefsJson, IllFormedUtf8IsReplacedPerMaximalSubpart) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        // Each run that could still have begun a valid character gives one replacement, any other
        // byte one of its own. F0 9F 98 is the start of a four-byte character and becomes one. In
        // E0 80 AF the 80 may not follow E0, so all three bytes are replaced singly. In E2 82 z
        // the z is kept.
        std::string in, out;
    } cases[] = {
        {"well-formed", "Łódź €😀 \x7f", "Łódź €😀 \x7f"},
        {"lone continuation", "a\x80z", "a" + fffd + "z"},
        {"overlong slash", "\xC0\xAF", fffd + fffd},
        {"overlong three bytes", "\xE0\x80\xAF", fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut at the end", "ok\xF0\x9F\x98", "ok" + fffd},
        {"cut before ASCII", "\xE2\x82z", fffd + "z"},
        {"invalid lead bytes", "\xF5\xFF", fffd + fffd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceInvalidUtf8(c.in), c.out) << c.name;
        // Ties the two functions together: a text counts as valid exactly when cleaning leaves it
        // unchanged.
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.name;
        // What the cleaner lets through, the JSON reader accepts.
        PrefsEntries entries;
        std::string error;
        // The cleaned text is used as the key, so it passes through both the writer and the
        // reader.
        EXPECT_TRUE(DecodePrefs(EncodePrefs({{ReplaceInvalidUtf8(c.in), std::string("v")}}), entries, error))
            << c.name << ": " << error;
    }
}

}  // namespace
