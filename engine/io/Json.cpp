/*
 * Holds a JSON document in memory, reads JSON text as a stream of events, and writes values back
 * as compact text. For reading, Parser pulls one token at a time from Lexer and passes what it
 * finds to a JsonEvents handler, which can stop the parse at each call by returning false. Text
 * and numbers sit in the lexer until the next string or number replaces them, so a handler has to
 * use them during its call. For writing, JsonWriter appends to a single string and works out
 * commas from that string's last character; Value turns a JsonValue tree into the same calls.
 */
#include "engine/io/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/detail/conversions/to_chars.hpp>

namespace pl {

// ---------------------------------------------------------------------------------------------
// the document

JsonValue::JsonValue(Kind container) : kind_(container), i_(0) {
    // Any kind other than Array gets an object's storage here, so this constructor is meant for
    // the two container kinds only.
    if (container == Kind::Array) a_ = new std::vector<JsonValue>();
    else o_ = new std::vector<Member>();
}

// Copying u_ is enough for the kinds without heap storage. For the other three the switch then
// replaces the pointer with a deep copy, so that two values never delete the same storage. Copying
// a container copies its children through this same constructor, one level of recursion per level
// of nesting.
JsonValue::JsonValue(const JsonValue& other) : kind_(other.kind_), u_(other.u_) {
    switch (kind_) {
        case Kind::String: s_ = new std::string(*other.s_); break;
        case Kind::Array: a_ = new std::vector<JsonValue>(*other.a_); break;
        case Kind::Object: o_ = new std::vector<Member>(*other.o_); break;
        default: break;
    }
}

// Deletes what kind_ says is held but leaves kind_ and the pointer as they were. The caller must
// overwrite both, or be destroying the value, before anything reads it or frees it again.
void JsonValue::Free() noexcept {
    switch (kind_) {
        case Kind::String: delete s_; break;
        case Kind::Array: delete a_; break;
        case Kind::Object: delete o_; break;
        default: break;
    }
}

// For a value that is not an array this gives one shared empty vector, so callers can loop over
// the result without testing the kind first.
const std::vector<JsonValue>& JsonValue::Items() const {
    static const std::vector<JsonValue> none;
    return kind_ == Kind::Array ? *a_ : none;
}

const std::vector<JsonValue::Member>& JsonValue::Members() const {
    static const std::vector<Member> none;
    return kind_ == Kind::Object ? *o_ : none;
}

// Counts elements or members. Everything else gives 0, a string included, whatever its length.
std::size_t JsonValue::size() const {
    return kind_ == Kind::Array ? a_->size() : kind_ == Kind::Object ? o_->size() : 0;
}

// The value must already be an array. The returned reference lasts only until the next Push, which
// may move the elements.
JsonValue& JsonValue::Push(JsonValue v) {
    a_->push_back(std::move(v));
    return a_->back();
}

// A linear search in stored order, so the first of two equal names wins. A value that is not an
// object has no members to search and gives null.
const JsonValue* JsonValue::Find(std::string_view name) const {
    for (const Member& m : Members())
        if (m.first == name) return &m.second;
    return nullptr;
}

// The value must already be an object. A name not found is appended with a default value, which
// keeps members in the order they were first added; that append may move the others, so references
// from earlier calls do not outlive it.
JsonValue& JsonValue::operator[](std::string_view name) {
    for (Member& m : *o_)
        if (m.first == name) return m.second;
    o_->emplace_back(std::string(name), JsonValue());
    return o_->back().second;
}

// ---------------------------------------------------------------------------------------------
// reading

namespace {

// The order is tied to kTokenNames, which is indexed by the number of the token. Scan returns
// neither Uninitialized nor LiteralOrValue: the first tells Fail that there is no expectation to
// print, the second exists only for its wording.
enum class Token {
    Uninitialized, True, False, Null, String, Unsigned, Integer, Float,
    BeginArray, BeginObject, EndArray, EndObject, NameSeparator, ValueSeparator,
    ParseError, EndOfInput, LiteralOrValue
};

// What a message calls a token, in the order of Token.
constexpr const char* kTokenNames[] = {"<uninitialized>", "true literal", "false literal", "null literal",
                                       "string literal", "number literal", "number literal", "number literal",
                                       "'['", "'{'", "']'", "'}'", "':'", "','", "<parse error>", "end of input",
                                       "'[', '{', or a literal"};

const char* TokenName(Token t) { return kTokenNames[int(t)]; }

// The control characters' names, for the message that says one must be escaped.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                           "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                           "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Bytes are widened through unsigned char to 0..255, so -1 cannot be mistaken for one, not even
// for 0xFF.
constexpr int kEof = -1;

const char kHex[] = "0123456789ABCDEF";

// The scanner. Where a message says it was (line, column) and what it quotes ("last read")
// follow nlohmann's lexer byte for byte: the column counts the bytes read on the line, the end
// of the text too, and the quote holds what was read since the last string or number began.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Scan() {
        // total_ is 0 only before the first token, so a byte order mark is accepted at the very
        // start of the text and nowhere else.
        if (total_ == 0 && !SkipBom()) {
            message_ = "invalid BOM; must be 0xEF 0xBB 0xBF if given";
            return Token::ParseError;
        }
        do Get();
        while (current_ == ' ' || current_ == '\t' || current_ == '\n' || current_ == '\r');
        switch (current_) {
            case '[': return Token::BeginArray;
            case ']': return Token::EndArray;
            case '{': return Token::BeginObject;
            case '}': return Token::EndObject;
            case ':': return Token::NameSeparator;
            case ',': return Token::ValueSeparator;
            case 't': return Literal("true", Token::True);
            case 'f': return Literal("false", Token::False);
            case 'n': return Literal("null", Token::Null);
            case '"': return ScanString();
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9': return ScanNumber();
            // A NUL byte counts as the end of the text, so after a complete value the parse
            // succeeds there and what follows the NUL is not read.
            case '\0':
            case kEof: return Token::EndOfInput;
            default: message_ = "invalid literal"; return Token::ParseError;
        }
    }

    // The decoded string after a String token, or the number as it was spelled after a number
    // token. It is a mutable reference to a buffer that the next string or number clears.
    std::string& value() { return buffer_; }
    std::int64_t integer() const { return integer_; }
    std::uint64_t unsignedValue() const { return unsigned_; }
    double floatValue() const { return float_; }
    const char* message() const { return message_; }

    // What was read of the token, control bytes as <U+001F>.
    std::string TokenText() const {
        std::string out;
        for (char c : read_) {
            if (static_cast<unsigned char>(c) <= 0x1F) {
                out += "<U+00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
                out += '>';
            } else {
                out += c;
            }
        }
        return out;
    }

    std::string Position() const {
        return " at line " + std::to_string(lines_ + 1) + ", column " + std::to_string(column_);
    }

private:
    // Moves one byte on, or delivers the same byte again after Unget. Either way the counters and
    // read_ advance, because Unget took them back. At the end of the text next_ stays put, so
    // further calls keep giving kEof.
    int Get() {
        ++total_;
        ++column_;
        if (unget_) unget_ = false;
        else current_ = next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : kEof;
        if (current_ != kEof) read_.push_back(static_cast<char>(current_));
        if (current_ == '\n') {
            ++lines_;
            column_ = 0;
        }
        return current_;
    }

    // Steps back by one byte, and only one, since a single flag remembers it. After a newline the
    // old column is not known any more; that does no harm to the count, because the next Get sees
    // the same newline and sets the column to 0 again.
    void Unget() {
        unget_ = true;
        --total_;
        if (column_ == 0) {
            if (lines_ > 0) --lines_;
        } else {
            --column_;
        }
        if (current_ != kEof) read_.pop_back();
    }

    void Reset() {
        buffer_.clear();
        // The first byte of the token, a quote, a digit or '-', has already been read, so the
        // quote for messages starts with it.
        read_.assign(1, static_cast<char>(current_));
    }

    void Add(int c) { buffer_.push_back(static_cast<char>(c)); }

    bool SkipBom() {
        // A text that begins with 0xEF must go on with the other two bytes of the mark, as no JSON
        // token starts with that byte. Any other first byte is put back for Scan, and this returns
        // total_ to 0.
        if (Get() == 0xEF) return Get() == 0xBB && Get() == 0xBF;
        Unget();
        return true;
    }

    Token Literal(const char* word, Token type) {
        // Scan has matched the first letter, so the comparison starts at the second. Nothing
        // checks what follows the word: "truex" gives True, and the 'x' fails as the next token.
        for (const char* p = word + 1; *p; ++p)
            if (Get() != static_cast<unsigned char>(*p)) {
                message_ = "invalid literal";
                return Token::ParseError;
            }
        return type;
    }

    // The current byte taken, and each next one checked against its range in turn.
    bool NextBytesIn(std::initializer_list<int> ranges) {
        Add(current_);
        // The ranges come in pairs, lowest and highest, one pair for each continuation byte. kEof
        // lies below every lowest value, so a sequence cut off by the end of the text fails here
        // too.
        for (auto r = ranges.begin(); r != ranges.end(); r += 2) {
            Get();
            if (current_ < r[0] || current_ > r[1]) {
                message_ = "invalid string: ill-formed UTF-8 byte";
                return false;
            }
            Add(current_);
        }
        return true;
    }

    // Four hex digits after \u, or -1.
    int CodePoint() {
        int cp = 0;
        // The first digit is the highest: "00e9" adds 0xE << 4 and 9 to give 0xE9. Results lie in
        // 0..0xFFFF, which leaves -1 free to mean failure.
        for (int shift = 12; shift >= 0; shift -= 4) {
            const int c = Get();
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else return -1;
            cp += d << shift;
        }
        return cp;
    }

    // Called with the opening quote as the current byte. buffer_ collects the decoded text without
    // its quotes, while read_ keeps the raw bytes for messages.
    Token ScanString() {
        Reset();
        for (;;) {
            const int c = Get();
            if (c == kEof) {
                message_ = "invalid string: missing closing quote";
                return Token::ParseError;
            }
            if (c == '"') return Token::String;
            if (c == '\\') {
                if (!Escape()) return Token::ParseError;
                continue;
            }
            if (c < 0x20) {
                // The short escape where JSON has one: \b \t \n \f \r.
                const char* shortForm = "";
                for (const char* e = "\bb\tt\nn\ff\rr"; *e; e += 2)
                    if (*e == c) shortForm = e + 1;
                std::snprintf(control_, sizeof control_,
                              "invalid string: control character U+%04X (%s) must be escaped to \\u%04X%s%.1s", c,
                              kControlNames[c], c, *shortForm ? " or \\" : "", shortForm);
                message_ = control_;
                return Token::ParseError;
            }
            // Each lead byte sets the range of its second byte: 0xE0 and 0xF0 exclude overlong
            // forms, 0xED excludes surrogates and 0xF4 stops at U+10FFFF. 0xED has to be tested
            // before the wider 0xE1..0xEF, which would let surrogates through. Bytes 0x80..0xC1
            // and those above 0xF4 cannot start a character and end up in the last branch.
            bool ok = true;
            if (c < 0x80) Add(c);
            else if (c >= 0xC2 && c <= 0xDF) ok = NextBytesIn({0x80, 0xBF});
            else if (c == 0xE0) ok = NextBytesIn({0xA0, 0xBF, 0x80, 0xBF});
            else if (c == 0xED) ok = NextBytesIn({0x80, 0x9F, 0x80, 0xBF});
            else if (c >= 0xE1 && c <= 0xEF) ok = NextBytesIn({0x80, 0xBF, 0x80, 0xBF});
            else if (c == 0xF0) ok = NextBytesIn({0x90, 0xBF, 0x80, 0xBF, 0x80, 0xBF});
            else if (c >= 0xF1 && c <= 0xF3) ok = NextBytesIn({0x80, 0xBF, 0x80, 0xBF, 0x80, 0xBF});
            else if (c == 0xF4) ok = NextBytesIn({0x80, 0x8F, 0x80, 0xBF, 0x80, 0xBF});
            else {
                message_ = "invalid string: ill-formed UTF-8 byte";
                ok = false;
            }
            if (!ok) return Token::ParseError;
        }
    }

    // After a backslash.
    bool Escape() {
        switch (Get()) {
            case '"': Add('"'); return true;
            case '\\': Add('\\'); return true;
            case '/': Add('/'); return true;
            case 'b': Add('\b'); return true;
            case 'f': Add('\f'); return true;
            case 'n': Add('\n'); return true;
            case 'r': Add('\r'); return true;
            case 't': Add('\t'); return true;
            case 'u': break;
            default: message_ = "invalid string: forbidden character after backslash"; return false;
        }
        const int first = CodePoint();
        int cp = first;
        if (first == -1) {
            message_ = "invalid string: '\\u' must be followed by 4 hex digits";
            return false;
        }
        if (first >= 0xD800 && first <= 0xDBFF) {
            if (!(Get() == '\\' && Get() == 'u')) {
                message_ = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
                return false;
            }
            const int second = CodePoint();
            if (second == -1) {
                message_ = "invalid string: '\\u' must be followed by 4 hex digits";
                return false;
            }
            if (second < 0xDC00 || second > 0xDFFF) {
                message_ = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
                return false;
            }
            cp = (first << 10) + second - 0x35FDC00;
        } else if (first >= 0xDC00 && first <= 0xDFFF) {
            message_ = "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";
            return false;
        }
        // Encodes the code point as UTF-8, six bits to each continuation byte. 0xE9 becomes 0xC0 |
        // 3 and 0x80 | 0x29, the bytes C3 A9.
        if (cp < 0x80) {
            Add(cp);
        } else if (cp <= 0x7FF) {
            Add(0xC0 | (cp >> 6));
            Add(0x80 | (cp & 0x3F));
        } else if (cp <= 0xFFFF) {
            Add(0xE0 | (cp >> 12));
            Add(0x80 | ((cp >> 6) & 0x3F));
            Add(0x80 | (cp & 0x3F));
        } else {
            Add(0xF0 | (cp >> 18));
            Add(0x80 | ((cp >> 12) & 0x3F));
            Add(0x80 | ((cp >> 6) & 0x3F));
            Add(0x80 | (cp & 0x3F));
        }
        return true;
    }

    static bool Digit(int c) { return c >= '0' && c <= '9'; }

    // RFC 8259's number: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    Token ScanNumber() {
        Reset();
        bool whole = true;
        Add(current_);
        if (current_ == '-') {
            if (!Digit(Get())) {
                message_ = "invalid number; expected digit after '-'";
                return Token::ParseError;
            }
            Add(current_);
        }
        // A leading zero stands alone: "01" ends the number after the 0, and the 1 becomes a token
        // of its own that the parser refuses. Both branches leave current_ at the first byte after
        // the integer part.
        if (current_ != '0')
            while (Digit(Get())) Add(current_);
        else
            Get();
        if (current_ == '.') {
            whole = false;
            Add(current_);
            if (!Digit(Get())) {
                message_ = "invalid number; expected digit after '.'";
                return Token::ParseError;
            }
            Add(current_);
            while (Digit(Get())) Add(current_);
        }
        // An exponent makes the number a float even when its value is whole, so 1e5 arrives as
        // Float and 100000 as Unsigned.
        if (current_ == 'e' || current_ == 'E') {
            whole = false;
            Add(current_);
            Get();
            if (current_ == '+' || current_ == '-') {
                Add(current_);
                if (!Digit(Get())) {
                    message_ = "invalid number; expected digit after exponent sign";
                    return Token::ParseError;
                }
            } else if (!Digit(current_)) {
                message_ = "invalid number; expected '+', '-', or digit after exponent";
                return Token::ParseError;
            }
            Add(current_);
            while (Digit(Get())) Add(current_);
        }
        // The number ends only when a byte that is not part of it has been read. That byte,
        // perhaps a ',' or ']', belongs to the next token and has to be put back.
        Unget();
        if (whole) {
            // Within 64 bits, signed or not; past them a float, as strtoull and strtoll say.
            const bool negative = buffer_[0] == '-';
            std::uint64_t n = 0;
            bool fits = true;
            for (std::size_t i = negative ? 1 : 0; i < buffer_.size() && fits; ++i) {
                const unsigned d = unsigned(buffer_[i] - '0');
                // Tests before multiplying that n * 10 + d stays within 64 bits. With n =
                // 1844674407370955161 a last digit of 5 still fits, as the exact maximum, and a 6
                // does not. When the test fails n may wrap, but the loop ends and n is not used.
                fits = n <= (UINT64_MAX - d) / 10;
                n = n * 10 + d;
            }
            if (fits && !negative) {
                unsigned_ = n;
                return Token::Unsigned;
            }
            // Only negative numbers get here with fits set. The magnitude 2^63 is valid but has no
            // positive int64 to negate, so INT64_MIN is given directly. "-0" becomes the integer
            // 0, and anything below INT64_MIN goes on to be a float.
            if (fits && n <= std::uint64_t(INT64_MAX) + 1) {
                integer_ = n == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -std::int64_t(n);
                return Token::Integer;
            }
        }
        // Too large a magnitude comes back as infinity, which Document turns into an error.
        float_ = std::strtod(buffer_.c_str(), nullptr);
        return Token::Float;
    }

    std::string_view text_;
    std::size_t next_ = 0;
    int current_ = kEof;
    bool unget_ = false;
    // total_ serves only to recognise the start of the text; column_ and lines_ are for messages.
    std::size_t total_ = 0, column_ = 0, lines_ = 0;
    std::string read_;    // the bytes read since the token began
    std::string buffer_;  // the string's value, or the number's text
    char control_[96] = {};
    // Points to a literal or to control_, and is set before each return of ParseError; it means
    // nothing after other tokens.
    const char* message_ = "";
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_ = 0;
    double float_ = 0;
};

// The parser: a stack of open containers instead of recursion. Where it stops and what it says
// follow nlohmann's parser.
class Parser {
public:
    Parser(std::string_view text, JsonEvents& events, std::string& error) : lexer_(text), events_(events), error_(error) {}

    // One value and then the end of the text: a second value after the first is an error. When a
    // handler stops the parse by returning false, error_ is left as it was, so a handler with
    // something to report has to do so itself.
    bool Run() {
        Next();
        if (!Document()) return false;
        if (Next() != Token::EndOfInput) return Fail(Token::EndOfInput, "value");
        return true;
    }

private:
    Token Next() { return last_ = lexer_.Scan(); }

    bool Fail(Token expected, const char* context) {
        std::string m = "parse error" + lexer_.Position() + ": syntax error while parsing " + context + " - ";
        if (last_ == Token::ParseError) m += std::string(lexer_.message()) + "; last read: '" + lexer_.TokenText() + "'";
        else m += std::string("unexpected ") + TokenName(last_);
        if (expected != Token::Uninitialized) m += std::string("; expected ") + TokenName(expected);
        error_ = std::move(m);
        return false;
    }

    // A member's name and its colon; the value's first token read.
    bool Member() {
        // Expects last_ to be the token after '{' or ','. A comma just before '}' therefore fails
        // here, because the brace is no name.
        if (last_ != Token::String) return Fail(Token::String, "object key");
        if (!events_.Key(lexer_.value())) return false;
        if (Next() != Token::NameSeparator) return Fail(Token::NameSeparator, "object separator");
        Next();
        return true;
    }

    bool Document() {
        // One byte for each level, so nesting uses no call stack. A handler that wants to limit
        // the depth can return false from BeginObject or BeginArray.
        std::string open;  // the open containers, innermost last: '[' or '{'
        for (;;) {
            // A value, its first token read.
            switch (last_) {
                case Token::BeginObject:
                    if (!events_.BeginObject()) return false;
                    // An empty container is complete at once: it is never pushed on open, and the
                    // break treats it like a scalar that has just been read.
                    if (Next() == Token::EndObject) {
                        if (!events_.EndObject()) return false;
                        break;
                    }
                    if (!Member()) return false;
                    open += '{';
                    continue;
                case Token::BeginArray:
                    if (!events_.BeginArray()) return false;
                    if (Next() == Token::EndArray) {
                        if (!events_.EndArray()) return false;
                        break;
                    }
                    open += '[';
                    continue;
                case Token::Float: {
                    const double d = lexer_.floatValue();
                    // Reached by 1e999, and also by a whole number with too many digits for a
                    // double. This message carries no position, unlike those from Fail.
                    if (!std::isfinite(d)) {
                        error_ = "number overflow parsing '" + lexer_.TokenText() + "'";
                        return false;
                    }
                    if (!events_.Float(d, lexer_.value())) return false;
                    break;
                }
                case Token::False:
                    if (!events_.Bool(false)) return false;
                    break;
                case Token::True:
                    if (!events_.Bool(true)) return false;
                    break;
                case Token::Null:
                    if (!events_.Null()) return false;
                    break;
                case Token::Integer:
                    if (!events_.Integer(lexer_.integer())) return false;
                    break;
                case Token::Unsigned:
                    if (!events_.Unsigned(lexer_.unsignedValue())) return false;
                    break;
                case Token::String:
                    if (!events_.String(lexer_.value())) return false;
                    break;
                case Token::ParseError: return Fail(Token::Uninitialized, "value");
                default: return Fail(Token::LiteralOrValue, "value");
            }
            // After a value: the containers it ends.
            for (;;) {
                // Each pass reads the token after a finished value. A comma leads back to the
                // outer loop for the next value; a closing bracket makes the container itself the
                // finished value, so the loop repeats one level up. In "[1,{}]" the final ']'
                // empties open and the parse returns.
                if (open.empty()) return true;
                if (open.back() == '[') {
                    if (Next() == Token::ValueSeparator) {
                        Next();
                        break;
                    }
                    if (last_ != Token::EndArray) return Fail(Token::EndArray, "array");
                    if (!events_.EndArray()) return false;
                } else {
                    if (Next() == Token::ValueSeparator) {
                        Next();
                        if (!Member()) return false;
                        break;
                    }
                    if (last_ != Token::EndObject) return Fail(Token::EndObject, "object");
                    if (!events_.EndObject()) return false;
                }
                open.pop_back();
            }
        }
    }

    Lexer lexer_;
    JsonEvents& events_;
    std::string& error_;
    Token last_ = Token::Uninitialized;
};

}  // namespace

// Events are sent as the text is read, so on false the handler may already have received part of
// the document and must be ready to discard it.
bool ReadJson(std::string_view text, JsonEvents& events, std::string& error) {
    return Parser(text, events, error).Run();
}

// ---------------------------------------------------------------------------------------------
// writing

std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::size_t& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // i must be a valid index into text. On a result of 0, bad is the number of bytes to skip, at
    // least 1, so a caller always moves forward.
    bad = 1;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, lo = 0xA0;
    else if (lead == 0xED) length = 3, hi = 0x9F;  // no surrogates
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, lo = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else if (lead == 0xF4) length = 4, hi = 0x8F;  // nothing past U+10FFFF
    else return 0;
    std::size_t k = 1;
    for (; k < length && i + k < text.size(); ++k) {
        const unsigned char b = byte(i + k);
        const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        if (!ok) break;
    }
    if (k == length) return length;
    // Only the bytes that fitted are bad; the one that broke the sequence may start a character of
    // its own. For E2 82 41 bad is 2 and the 'A' is kept.
    bad = k;
    return 0;
}

namespace {

void AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0, bad = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Each ill-formed run is replaced by one U+FFFD, so the output is valid UTF-8 whatever
            // s holds.
            const std::size_t n = Utf8Sequence(s, i, bad);
            if (n) out.append(s.substr(i, n));
            else out += "\xEF\xBF\xBD";
            i += n ? n : bad;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    // nlohmann writes these in lower case.
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += char(c);
                }
        }
        ++i;
    }
    out += '"';
}

}  // namespace

// nlohmann's own float writer (its Grisu2 and layout): the digits it chose before are the
// digits the game's files hold, and a shortest-digits writer differs from it in 0.4 per cent of
// floats (a tie between two nearest texts) and in many doubles that are not the nearest.
std::string JsonNumberText(double d) {
    char buf[64];
    // to_chars returns the end of what it wrote and adds no terminator, so the string is built
    // from the two pointers. d must be finite, which JsonWriter::Float checks before calling.
    return std::string(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, d));
}
// Kept apart from the double version because the digits depend on the type: 0.1f gives 0.1 here,
// but widened to double it would give 0.10000000149011612.
std::string JsonNumberText(float f) {
    char buf[64];
    return std::string(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, f));
}

// A comma is due unless the text is empty or has just opened a container or ended a key. A string
// that itself ends in '[' or ':' cannot confuse this, since its closing quote comes last. Writing
// 1 and 2 after '[' gives "[1" and then "[1,2".
void JsonWriter::Next() {
    if (!out_.empty()) {
        const char last = out_.back();
        if (last != '[' && last != '{' && last != ':') out_ += ',';
    }
}

JsonWriter& JsonWriter::Null() {
    Next();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Bool(bool b) {
    Next();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t n) {
    Next();
    out_ += std::to_string(n);
    return *this;
}

JsonWriter& JsonWriter::Unsigned(std::uint64_t n) {
    Next();
    out_ += std::to_string(n);
    return *this;
}

JsonWriter& JsonWriter::Float(double d) {
    // JSON has no text for NaN or infinity. The test stands before Next because Null calls Next
    // itself, and a second call would add another comma.
    if (!std::isfinite(d)) return Null();
    Next();
    out_ += JsonNumberText(d);
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view s) {
    Next();
    AppendString(out_, s);
    return *this;
}

// The name gets its comma as any string does, and the ':' left at the end keeps Next from putting
// one before the value.
JsonWriter& JsonWriter::Key(std::string_view name) {
    String(name);
    out_ += ':';
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    Next();
    out_ += '{';
    return *this;
}

// Does not call Next, as no comma belongs before a closing bracket. The bracket then counts as the
// end of a value, so whatever is written next gets its comma.
JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Next();
    out_ += '[';
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Value(const JsonValue& v) {
    // Nested containers by an explicit stack: a document read within the depth cap, or built by
    // the game, is never deep, but the walk needs no recursion either way.
    struct Open {
        const JsonValue* container;
        std::size_t next;
    };
    std::vector<Open> stack;
    // The value to write next, or null when a container has just been closed and its parent has to
    // carry on. These pointers lead into v, so the tree must not change during the walk.
    const JsonValue* at = &v;
    for (;;) {
        if (at) {
            switch (at->kind()) {
                case JsonValue::Kind::Null: Null(); break;
                case JsonValue::Kind::Bool: Bool(at->AsBool()); break;
                case JsonValue::Kind::Integer: Integer(at->AsInteger()); break;
                case JsonValue::Kind::Unsigned: Unsigned(at->AsUnsigned()); break;
                case JsonValue::Kind::Float: Float(at->AsFloat()); break;
                case JsonValue::Kind::String: String(at->AsString()); break;
                case JsonValue::Kind::Array:
                    BeginArray();
                    stack.push_back({at, 0});
                    break;
                case JsonValue::Kind::Object:
                    BeginObject();
                    stack.push_back({at, 0});
                    break;
            }
        }
        if (stack.empty()) return *this;
        Open& top = stack.back();
        // An empty container is closed on the same pass that opened it. For {"a":[1]} the steps
        // are '{', the key, '[', 1, then ']' with a pop, and '}' with the pop that ends the walk.
        if (top.next == top.container->size()) {
            top.container->IsArray() ? EndArray() : EndObject();
            stack.pop_back();
            at = nullptr;
            continue;
        }
        if (top.container->IsArray()) {
            at = &top.container->Items()[top.next++];
        } else {
            const JsonValue::Member& m = top.container->Members()[top.next++];
            Key(m.first);
            at = &m.second;
        }
    }
}

std::string JsonText(const JsonValue& v) { return JsonWriter().Value(v).Take(); }

std::string JsonString(std::string_view s) {
    std::string out;
    AppendString(out, s);
    return out;
}

}  // namespace pl
