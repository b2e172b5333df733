#include "engine/platform/web/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace pl::charconv {

namespace {

template <class T> struct Traits;
template <> struct Traits<float> {
    using Bits = uint32_t;
    static constexpr int kMaxDigits = 9;  // enough decimal digits to read any float back
    static constexpr int kMantissaBits = 23;
    static constexpr int kExponentBias = 127;
    static float Parse(const char* s, char** end) { return std::strtof(s, end); }
};
template <> struct Traits<double> {
    using Bits = uint64_t;
    static constexpr int kMaxDigits = 17;
    static constexpr int kMantissaBits = 52;
    static constexpr int kExponentBias = 1023;
    static double Parse(const char* s, char** end) { return std::strtod(s, end); }
};

template <class T> typename Traits<T>::Bits BitsOf(T v) {
    typename Traits<T>::Bits b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (size_t(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// "inf", "-inf", "nan", "-nan": what printf writes, and so what to_chars writes.
template <class T> bool Special(T v, std::string& out) {
    if (std::isinf(v)) out = v < 0 ? "-inf" : "inf";
    else if (std::isnan(v)) out = std::signbit(v) ? "-nan" : "nan";
    else return false;
    return true;
}

std::string Printf(const char* format, int precision, double v) {
    const int n = std::snprintf(nullptr, 0, format, precision, v);
    std::string s(size_t(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, format, precision, v);
    return s;
}

// ---------------------------------------------------------------------------------------------
// shortest decimal digits

// |v| = 0.d1 d2 ... dn × 10^(point): the fewest digits that read back as v, the nearest such.
struct Digits {
    std::string digits;
    int point = 0;
};

template <class T> bool ReadsBack(const std::string& digits, int point, T v) {
    std::string s = "0." + digits + "e" + std::to_string(point);
    return BitsOf(Traits<T>::Parse(s.c_str(), nullptr)) == BitsOf(v);
}

template <class T> Digits Shortest(T v) {
    v = std::fabs(v);
    for (int p = 1; p <= Traits<T>::kMaxDigits; ++p) {
        // printf rounds correctly, so this is the nearest p-digit decimal. At a power of two the
        // gap below v is half the gap above, so the nearest one may miss while its upper
        // neighbour reads back.
        const std::string e = Printf("%.*e", p - 1, double(v));
        std::string digits = e.substr(0, 1) + (p > 1 ? e.substr(2, size_t(p - 1)) : "");
        const int point = std::atoi(e.c_str() + e.find('e') + 1) + 1;
        if (ReadsBack(digits, point, v)) return {digits, point};
        const uint64_t m = std::stoull(digits);
        for (uint64_t n : {m + 1, m - 1}) {
            std::string d = std::to_string(n);
            int pt = point;
            if (d.size() > digits.size()) ++pt;       // 999 + 1 = 1000
            else if (d.size() < digits.size()) continue;  // found at p - 1 already if it reads back
            while (d.size() > 1 && d.back() == '0') d.pop_back();
            if (ReadsBack(d, pt, v)) return {d, pt};
        }
    }
    const std::string e = Printf("%.*e", Traits<T>::kMaxDigits - 1, double(v));  // not reached
    return {e.substr(0, 1) + e.substr(2, size_t(Traits<T>::kMaxDigits - 1)),
            std::atoi(e.c_str() + e.find('e') + 1) + 1};
}

std::string Scientific(const Digits& d) {
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    const int exp = d.point - 1;
    std::string e = std::to_string(exp < 0 ? -exp : exp);
    if (e.size() < 2) e = "0" + e;
    return s + (exp < 0 ? "e-" : "e+") + e;
}

// A whole number past its shortest digits is written exactly ("190944592", not "190944590"):
// its trailing digits are not free for the taking the way decimals are.
template <class T> std::string Fixed(const Digits& d, T v) {
    const int n = int(d.digits.size());
    if (d.point <= 0) return "0." + std::string(size_t(-d.point), '0') + d.digits;
    if (d.point > n) return Printf("%.*f", 0, std::fabs(double(v)));
    if (d.point == n) return d.digits;
    return d.digits.substr(0, size_t(d.point)) + "." + d.digits.substr(size_t(d.point));
}

// ---------------------------------------------------------------------------------------------
// hexadecimal

// printf's "%a" of the type itself, without "0x": 1.hhhp±d for normal values, 0.hhhp-bias+1
// for subnormal ones; the shortest form (precision < 0) drops trailing zeros.
template <class T> std::string Hex(T v, int precision) {
    using Bits = typename Traits<T>::Bits;
    constexpr int kBits = Traits<T>::kMantissaBits;
    constexpr int kNibbles = (kBits + 3) / 4;
    const Bits bits = BitsOf(v);
    const int biased = int((bits >> kBits) & ((Bits(1) << (sizeof(T) * 8 - 1 - kBits)) - 1));
    // The fraction, left-aligned to whole nibbles.
    Bits frac = (bits & ((Bits(1) << kBits) - 1)) << (kNibbles * 4 - kBits);
    unsigned lead = biased != 0 ? 1 : 0;
    int exp = biased != 0 ? biased - Traits<T>::kExponentBias : (frac ? 1 - Traits<T>::kExponentBias : 0);
    int nibbles = kNibbles;
    if (precision >= 0 && precision < kNibbles) {
        // Round to nearest, ties to even, on the dropped nibbles; a carry may reach the lead digit.
        const int drop = (kNibbles - precision) * 4;
        const Bits rest = frac & ((Bits(1) << drop) - 1);
        const Bits half = Bits(1) << (drop - 1);
        frac >>= drop;
        const bool odd = precision > 0 ? (frac & 1) : (lead & 1);
        if (rest > half || (rest == half && odd)) {
            ++frac;
            if (precision == 0 || (frac >> (precision * 4))) {
                ++lead;
                frac = precision == 0 ? 0 : frac & ((Bits(1) << (precision * 4)) - 1);
            }
        }
        nibbles = precision;
    }
    static const char* kHex = "0123456789abcdef";
    std::string digits;
    for (int i = nibbles - 1; i >= 0; --i) digits += kHex[(frac >> (i * 4)) & 0xF];
    if (precision < 0)
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    else if (precision > kNibbles)
        digits += std::string(size_t(precision - kNibbles), '0');
    std::string s = std::string(1, kHex[lead]);
    if (!digits.empty()) s += "." + digits;
    return s + (exp < 0 ? "p-" : "p+") + std::to_string(exp < 0 ? -exp : exp);
}

template <class T> std::to_chars_result Shortest(char* first, char* last, T v, const std::chars_format* fmt) {
    std::string s;
    if (Special(v, s)) return Put(first, last, s);
    const std::string sign = std::signbit(v) ? "-" : "";
    if (fmt && *fmt == std::chars_format::hex) return Put(first, last, sign + Hex(v, -1));
    if (v == 0) {
        if (fmt && *fmt == std::chars_format::scientific) return Put(first, last, sign + "0e+00");
        return Put(first, last, sign + "0");
    }
    const Digits d = Shortest(v);
    if (!fmt) {
        // Plain: the shorter of fixed and scientific, fixed on a tie.
        const std::string f = Fixed(d, v), e = Scientific(d);
        return Put(first, last, sign + (f.size() <= e.size() ? f : e));
    }
    switch (*fmt) {
        case std::chars_format::scientific: return Put(first, last, sign + Scientific(d));
        case std::chars_format::fixed: return Put(first, last, sign + Fixed(d, v));
        default: {
            // "%g" with printf's default precision deciding the form (fixed when -4 <= exponent
            // < 6), the shortest digits filling it.
            const int exp = d.point - 1;
            const bool fixed = exp >= -4 && exp < 6;
            return Put(first, last, sign + (fixed ? Fixed(d, v) : Scientific(d)));
        }
    }
}

template <class T> std::to_chars_result WithPrecision(char* first, char* last, T v, std::chars_format fmt, int precision) {
    std::string s;
    if (Special(v, s)) return Put(first, last, s);
    // A negative precision is printf's default: exact for "%a", 6 for the others.
    if (fmt == std::chars_format::hex) return Put(first, last, (std::signbit(v) ? "-" : "") + Hex(v, precision));
    if (precision < 0) precision = 6;
    const char* format = fmt == std::chars_format::fixed ? "%.*f" : fmt == std::chars_format::scientific ? "%.*e" : "%.*g";
    return Put(first, last, Printf(format, precision, double(v)));
}

// ---------------------------------------------------------------------------------------------
// reading

bool IsDigit(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || Lower(*p) != *word) return false;
    return true;
}

template <class T> std::from_chars_result Read(const char* first, const char* last, T& value, std::chars_format fmt) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    // inf, infinity, nan, nan(chars)
    if (StartsWithNoCase(p, last, "inf")) {
        p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q, true) || *q == '_' || (Lower(*q) >= 'a' && Lower(*q) <= 'z'))) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }

    const bool hex = fmt == std::chars_format::hex;
    const char* digitsStart = p;
    bool anyDigit = false, nonZero = false;
    while (p != last && IsDigit(*p, hex)) anyDigit = true, nonZero |= *p != '0', ++p;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p, hex)) anyDigit = true, nonZero |= *p != '0', ++p;
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    const char* mantissaEnd = p;

    // The exponent counts only when whole; fixed takes none, scientific needs one.
    const char mark = hex ? 'p' : 'e';
    bool hasExponent = false;
    if (fmt != std::chars_format::fixed && p != last && Lower(*p) == mark) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q, false)) {
            while (q != last && IsDigit(*q, false)) ++q;
            p = q;
            hasExponent = true;
        }
    }
    if (fmt == std::chars_format::scientific && !hasExponent) return {first, std::errc::invalid_argument};
    if (!hasExponent) p = mantissaEnd;

    // strto* reads exactly the text checked above ("0x" in front for hex).
    std::string text = negative ? "-" : "";
    if (hex) text += "0x";
    text.append(digitsStart, p);
    if (hex && !hasExponent) text += "p0";
    errno = 0;
    const T v = Traits<T>::Parse(text.c_str(), nullptr);
    if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) { return Shortest(first, last, value, nullptr); }
std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value, nullptr); }
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format fmt) {
    return Shortest(first, last, value, &fmt);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt) {
    return Shortest(first, last, value, &fmt);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format fmt, int precision) {
    return WithPrecision(first, last, value, fmt, precision);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    return WithPrecision(first, last, value, fmt, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format fmt) {
    return Read(first, last, value, fmt);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format fmt) {
    return Read(first, last, value, fmt);
}

}  // namespace pl::charconv
