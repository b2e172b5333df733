// The window's multisampling option: the values it takes and the messages for those it refuses.
#include <gtest/gtest.h>

#include "app/Cli.h"

// Parses argument lists in-process, without starting the binary, and reads back either
// options.msaa or the whole error text.
TEST(CliMsaa, TakesTheSampleCountsAndRefusesTheRest) {
    using pl::app::Parse;
    EXPECT_EQ(Parse({"--frames", "1"}).options.msaa, -1) << "left to the renderer by default";
    for (int n : {0, 2, 4, 8}) {
        const auto r = Parse({"--msaa", std::to_string(n)});
        EXPECT_TRUE(r.error.empty()) << n << ": " << r.error;
        EXPECT_EQ(r.options.msaa, n);
    }
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The text after the flag counts as its value even when it starts with a dash, so "-4" is
    // refused as a number and not as an unknown option.
    for (const Case& c : {Case{{"--msaa", "3"}, "--msaa needs 0, 2, 4 or 8, not '3'"},
                          Case{{"--msaa", "four"}, "--msaa needs 0, 2, 4 or 8, not 'four'"},
                          Case{{"--msaa", "-4"}, "--msaa needs 0, 2, 4 or 8, not '-4'"},
                          Case{{"--msaa"}, "--msaa needs a value"}})
        EXPECT_EQ(Parse(c.args).error, c.error) << c.args.back();
}
