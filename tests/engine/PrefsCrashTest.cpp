// A writer killed at random moments of its saves never leaves a damaged or half-new store.
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/PrefsJson.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace pl;
namespace fs = std::filesystem;

namespace {

// State n of the writer: its size and its set of keys change with n, so a file cut short or
// mixed from two states cannot pass for a whole one.
PrefsEntries State(std::int32_t n) {
    PrefsEntries e;
    e["n"] = n;
    e["half"] = static_cast<float>(n) * 0.5f;
    e["text"] = std::string(static_cast<std::size_t>((n * 7919) % 30000), static_cast<char>('a' + n % 26));
    for (int k = 0; k < n % 9; ++k) e["extra" + std::to_string(k)] = n + k;
    return e;
}

// Saves state after state until killed; tells `ready` once the first one is in place, so that
// every round moves the store on and the kill falls among the saves that follow.
[[noreturn]] void WriteForever(const std::string& path, int ready) {
    Log::SetEcho(false);
    FilePrefsBackend store(path);
    const PrefsEntries current = store.LoadAll();
    std::int32_t n = 0;
    if (const auto it = current.find("n"); it != current.end()) n = std::get<std::int32_t>(it->second);
    if (!store.StoreAll(State(++n))) ::_exit(1);
    if (::write(ready, "!", 1) != 1) ::_exit(1);
    for (;;) store.StoreAll(State(++n));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PrefsCrash, AWriterKilledMidSaveLeavesTheOldOrANewStore) {
    const fs::path dir = fs::temp_directory_path() / ("parkline-prefs-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.json";
    // Gone again however the test ends.
    const struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    std::int32_t last = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(path.string(), ready[1]);
        ::close(ready[1]);
        char signal = 0;
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer failed before its first save";
        ASSERT_TRUE(WIFSIGNALED(status));

        std::size_t temps = 0, damaged = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            temps += name.rfind("prefs.json.tmp-", 0) == 0;
            damaged += name.rfind("prefs.json.damaged-", 0) == 0;
        }
        ASSERT_EQ(damaged, 0u);
        // Each writer removes the temps of dead ones when it opens the store: at most the last
        // writer's own is left.
        ASSERT_LE(temps, 1u);
        PrefsEntries entries;
        std::string error;
        ASSERT_TRUE(DecodePrefs(ReadFile(path), entries, error)) << error;
        ASSERT_TRUE(entries.count("n"));
        const std::int32_t n = std::get<std::int32_t>(entries.at("n"));
        ASSERT_EQ(entries, State(n)) << "state " << n << " is not whole";
        // At least the writer's first save is in; an older state never comes back.
        ASSERT_GT(n, last);
        last = n;
    }
}

}  // namespace
