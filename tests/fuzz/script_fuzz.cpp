// libFuzzer target: the headless runner's script reader (ParseScript) on any bytes;
// tools/fuzz.sh builds it with clang and runs it for a bounded time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = pl::fuzz::CheckScript({reinterpret_cast<const char*>(data), size});
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_script: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
