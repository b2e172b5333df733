// The built `parkline` binary run as a tool runs it, for the tests that drive the game from the
// outside: its exit code, its whole stdout and stderr, and the state dumps it printed; and the
// fixture that gives each such test a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace pl::test {

struct BinaryRun {
    int code = -1;                      // the exit code; -1 when it could not start or was killed
    std::string out, err;               // stdout and stderr, whole
    std::vector<std::string> lines;     // the non-empty lines of stdout, in order
    std::vector<nlohmann::json> dumps;  // the lines that are state dumps (start with '{'), parsed

    // The last state dump (a --dump-state run's exit dump); null when there is none.
    nlohmann::json Last() const { return dumps.empty() ? nlohmann::json() : dumps.back(); }
};

// Designated initialisers name what a run needs: {.env = {{"HOME", dir}}}; every member has
// its own "= {}", so naming one leaves no missing-initialiser warning about the others.
struct RunSetup {
    std::vector<std::pair<std::string, std::string>> env = {};  // variables set for this run only
    std::vector<std::string> launcher = {};  // words before the binary: xvfb-run and its options
};

// Runs the binary with these arguments (each passed as one word, untouched by a shell) and waits
// for it to end. A dump line that is not JSON fails the calling test and stays in `dumps` as a
// discarded value, so the test's own checks on it fail too.
BinaryRun RunBinary(const std::vector<std::string>& args, const RunSetup& setup = {});

// A fresh folder `dir` for the test's stores, scripts and pictures, removed after the test.
class BinaryTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override;
    void TearDown() override;

    // Writes a runner script to script.txt in `dir` (over the last one) and returns its path.
    std::filesystem::path Script(const std::string& text) const;
};

}  // namespace pl::test
