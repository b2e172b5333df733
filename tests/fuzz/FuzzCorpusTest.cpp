// The fuzzers' seed corpora, replayed through the fuzz checks in the ordinary suite (and so
// under the sanitizer build too). A seed named "refused-*" is damaged on purpose and must be
// refused; every other seed must be accepted, so the corpora keep reaching both paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Runner.h"
#include "content/LevelFile.h"
#include "engine/prefs/PrefsJson.h"
#include "tests/fuzz/FuzzChecks.h"

namespace pl::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* folder;
    std::function<std::string(std::string_view)> check;
    std::function<bool(std::string_view)> accepted;
};

const Target kTargets[] = {
    {"prefs", CheckPrefs,
     [](std::string_view t) {
         PrefsEntries e;
         std::string error;
         return DecodePrefs(t, e, error);
     }},
    {"level", CheckLevel, [](std::string_view t) { return content::ParseLevel("level99.json", t).level.has_value(); }},
    {"script", CheckScript, [](std::string_view t) { return app::ParseScript(t).error.empty(); }},
};

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FuzzCorpus, EverySeedPassesItsTargetsChecks) {
    for (const Target& t : kTargets) {
        const fs::path dir = fs::path(PARKLINE_FUZZ_CORPUS) / t.folder;
        int seeds = 0, refused = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(std::string(t.folder) + "/" + name);
            const std::string bytes = Bytes(entry.path());
            EXPECT_EQ(t.check(bytes), "");
            const bool wantRefused = name.rfind("refused-", 0) == 0;
            EXPECT_EQ(t.accepted(bytes), !wantRefused);
            ++seeds;
            refused += wantRefused;
        }
        EXPECT_GT(refused, 0) << t.folder;
        EXPECT_GT(seeds - refused, 0) << t.folder;
    }
}

}  // namespace
}  // namespace pl::fuzz
