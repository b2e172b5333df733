// The web build's floating-point <charconv> (engine/platform/web/FloatChars): every form must
// write and read exactly what the native library's std::to_chars / std::from_chars do, since the
// store's texts and the state dump must not depend on the platform.
#include "engine/platform/web/FloatChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

namespace cc = pl::charconv;

// The sweep passes each of these explicitly, while the overload without a format has a comparison
// of its own, since it picks its notation by length.
const std::chars_format kFormats[] = {std::chars_format::fixed, std::chars_format::scientific,
                                      std::chars_format::general, std::chars_format::hex};
// A negative precision is a legal argument with its own handling, 0 leaves no fraction digits, and
// 25 asks for more than the 17 significant digits that identify a double, so the exact binary
// value shows.
const int kPrecisions[] = {-1, 0, 1, 2, 3, 6, 7, 9, 13, 17, 25};

// Runs both writers on buffers of their own and returns an empty string only when the error code
// and the written characters both match.
template <class F, class G>
std::string Compare(F mine, G theirs) {
    // Room for the longest text asked for: the largest double in fixed form has 309 integer
    // digits, and at most 25 decimals follow.
    char a[1200], b[1200];
    const std::to_chars_result ra = mine(a, a + sizeof a);
    const std::to_chars_result rb = theirs(b, b + sizeof b);
    const std::string sa(a, ra.ptr), sb(b, rb.ptr);
    if (ra.ec == rb.ec && sa == sb) return {};
    return "mine '" + sa + "', std '" + sb + "'";
}

// Every overload for one value; returns the first difference.
template <class T>
std::string Differences(T v) {
    // Hexadecimal notation is exact, so a failure message names one value even where decimal
    // digits would round; widening a float to double loses nothing.
    char hex[64];
    std::snprintf(hex, sizeof hex, "%a", double(v));
    const std::string what = std::string(" for ") + hex;
    if (std::string d = Compare([&](char* f, char* l) { return cc::ToChars(f, l, v); },
                                [&](char* f, char* l) { return std::to_chars(f, l, v); });
        !d.empty())
        return "plain: " + d + what;
    // With the plain form above, this makes 1 + 4 * (1 + 11) = 49 comparisons for a value.
    for (std::chars_format fmt : kFormats) {
        if (std::string d = Compare([&](char* f, char* l) { return cc::ToChars(f, l, v, fmt); },
                                    [&](char* f, char* l) { return std::to_chars(f, l, v, fmt); });
            !d.empty())
            return "format " + std::to_string(int(fmt)) + ": " + d + what;
        for (int p : kPrecisions)
            if (std::string d = Compare([&](char* f, char* l) { return cc::ToChars(f, l, v, fmt, p); },
                                        [&](char* f, char* l) { return std::to_chars(f, l, v, fmt, p); });
                !d.empty())
                return "format " + std::to_string(int(fmt)) + " precision " + std::to_string(p) + ": " + d + what;
    }
    return {};
}

TEST(WebFloatCharsTest, WritesWhatTheStandardLibraryWritesForEveryForm) {
    // The plain form takes the shorter notation: 100000 becomes "1e+05" (5 characters against 6),
    // while 123456 stays fixed.
    std::vector<float> floats = {0.0f, -0.0f, 1.0f, 0.1f, 0.3f, 1.5f, 100000.0f, 123456.0f, 1e20f, 0.0001f,
                                 16777216.0f, 190944592.0f, std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // From the smallest subnormal, 2^-149, to the largest power a float holds, 2^127. Above 2^-126
    // the neighbour below is half as far away as the one above, so the interval that shortest
    // digits must stay in is lopsided.
    for (int e = -149; e < 128; ++e) floats.push_back(std::ldexp(1.0f, e));  // powers of two: the uneven gaps
    std::mt19937_64 rng(20261101);
    for (int i = 0; i < 20000; ++i) {
        // Raw bits rather than a numeric range, so subnormals, infinities and NaNs can turn up and
        // all exponents are equally likely.
        const uint32_t bits = uint32_t(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        floats.push_back(f);
    }
    for (float f : floats) {
        const std::string d = Differences(f);
        // Stops at the first difference; one fault could otherwise be reported for thousands of
        // values.
        ASSERT_TRUE(d.empty()) << d;
    }
}

TEST(WebFloatCharsTest, WritesDoublesAsTheStandardLibraryDoes) {
    std::vector<double> doubles = {0.0, -0.0, 0.1, 1e300, 5e-324, std::numeric_limits<double>::max(), 2.5, 1e23};
    // 2^-1074 is the smallest subnormal double; steps of 7 give 300 powers, the last 2^1019.
    for (int e = -1074; e < 1024; e += 7) doubles.push_back(std::ldexp(1.0, e));
    std::mt19937_64 rng(7);
    for (int i = 0; i < 5000; ++i) {
        const uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        doubles.push_back(d);
    }
    for (double v : doubles) {
        const std::string d = Differences(v);
        ASSERT_TRUE(d.empty()) << d;
    }
}

TEST(WebFloatCharsTest, ReportsABufferTooSmall) {
    char buf[4];
    // "123.456" needs seven characters and four are offered. The buffer's contents are unspecified
    // after this error, so only the code and the pointer are checked.
    const std::to_chars_result r = cc::ToChars(buf, buf + sizeof buf, 123.456f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(WebFloatCharsTest, ReadsWhatTheStandardLibraryReads) {
    // The same text can mean different things by format: "1e5" is 100000 in general, 1 with "e5"
    // left over in fixed, and 0x1e5 = 485 in hex.
    const char* texts[] = {"1", "-1", "+1", " 1", "1.5", "1e5", "1e", "1e+", "1E-3", "0x1p3", "1p3", "1.8p1", "ff",
                           "inf", "-INF", "infinity", "infinit", "nan", "NaN(abc)", "nan(", "nan(a b)", ".5", "5.",
                           ".", "-.", "1e400", "1e-400", "1e-45", "1e-46", "0e400", "-0", "00012.5e-1x", "1.2.3",
                           "e5", "1e5e5", "0x", "abc", "1.fp-3", "1.FP+3", "9999999999999999999999999", "1e-39",
                           "3.4028236e38", "3.4028235e38", "", "0.30000001192092896", "7.038531e-26"};
    for (std::chars_format fmt : kFormats)
        for (const char* t : texts) {
            const char* end = t + std::strlen(t);
            // No text here reads as -7, so a value still at -7 shows that a failed read left it
            // alone.
            float a = -7, b = -7;
            const std::from_chars_result ra = cc::FromChars(t, end, a, fmt);
            const std::from_chars_result rb = std::from_chars(t, end, b, fmt);
            EXPECT_EQ(ra.ec, rb.ec) << "'" << t << "' format " << int(fmt);
            EXPECT_EQ(ra.ptr - t, rb.ptr - t) << "'" << t << "' format " << int(fmt);
            // Comparing bytes tells -0 from 0, which == would not; NaNs match whatever their
            // payload.
            EXPECT_TRUE(std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)))
                << "'" << t << "' format " << int(fmt) << ": " << a << " vs " << b;
            // Doubles have limits of their own: "1e-46" and "3.4028236e38" are out of range for a
            // float but fit here.
            double c = -7, d = -7;
            const std::from_chars_result rc = cc::FromChars(t, end, c, fmt);
            const std::from_chars_result rd = std::from_chars(t, end, d, fmt);
            EXPECT_EQ(rc.ec, rd.ec) << "'" << t << "' format " << int(fmt) << " (double)";
            EXPECT_EQ(rc.ptr - t, rd.ptr - t) << "'" << t << "' format " << int(fmt) << " (double)";
            EXPECT_TRUE(std::memcmp(&c, &d, sizeof c) == 0 || (std::isnan(c) && std::isnan(d)))
                << "'" << t << "' format " << int(fmt) << " (double)";
        }
}

TEST(WebFloatCharsTest, EveryShortestTextReadsBackAsTheSameFloat) {
    std::mt19937 rng(99);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // A NaN's text need not carry its payload, so the byte comparison below could not hold.
        if (!std::isfinite(f)) continue;
        char buf[64];
        const std::to_chars_result w = cc::ToChars(buf, buf + sizeof buf, f);
        float back = 0;
        const std::from_chars_result r = cc::FromChars(buf, w.ptr, back);
        ASSERT_EQ(r.ec, std::errc());
        // The reader must consume the whole text, not stop at a prefix that happens to parse.
        ASSERT_EQ(r.ptr, w.ptr);
        ASSERT_EQ(std::memcmp(&f, &back, sizeof f), 0) << std::string(buf, w.ptr);
    }
}

}  // namespace
