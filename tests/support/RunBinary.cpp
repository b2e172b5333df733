/*
 * Runs the game's binary through the shell and collects its exit code, output, error text and JSON
 * state dumps, and gives each test of the fixture a temporary directory of its own. Output is read
 * to its end before the exit status is fetched, and only then are the error file and the dumps
 * looked at.
 */
#include "tests/support/RunBinary.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pl::test {
namespace {

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

BinaryRun RunBinary(const std::vector<std::string>& args, const RunSetup& setup) {
    BinaryRun r;
    // stderr goes to a file of its own: two pipes read one after the other could block the child.
    std::string errPath = (std::filesystem::temp_directory_path() / "parkline-stderr-XXXXXX").string();
    // Fills in the X's in place and creates the file; only the name is needed, since the shell
    // opens it again.
    const int fd = ::mkstemp(errPath.data());
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file for the binary's stderr";
        return r;
    }
    ::close(fd);

    std::string cmd;
    // Assignments must precede the command, and the name stays unquoted or the shell would not see
    // an assignment.
    for (const auto& [name, value] : setup.env) cmd += name + "=" + Quote(value) + " ";
    for (const std::string& w : setup.launcher) cmd += Quote(w) + " ";
    cmd += Quote(PARKLINE_BINARY);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " 2>" + Quote(errPath);

    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        ADD_FAILURE() << "could not start " << PARKLINE_BINARY;
    }
    {
        std::ifstream e(errPath, std::ios::binary);
        r.err.assign(std::istreambuf_iterator<char>(e), {});
    }
    std::filesystem::remove(errPath);

    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        r.lines.push_back(line);
        if (line[0] != '{') continue;
        // With exceptions off, bad JSON comes back as a discarded value, which is reported below
        // but still kept in the list.
        r.dumps.push_back(nlohmann::json::parse(line, nullptr, false));
        if (r.dumps.back().is_discarded()) ADD_FAILURE() << "a state dump that is not JSON: " << line;
    }
    return r;
}

void BinaryTest::SetUp() {
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    std::string tmpl = (std::filesystem::temp_directory_path() / ("parkline-" + suite + "-XXXXXX")).string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << tmpl;
    // Set only once the directory exists, so TearDown has nothing to remove after a failed SetUp.
    dir = tmpl;
}

void BinaryTest::TearDown() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
}

std::filesystem::path BinaryTest::Script(const std::string& text) const {
    const std::filesystem::path p = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned. A second call replaces the first script.
    std::ofstream(p) << text;
    return p;
}

}  // namespace pl::test
