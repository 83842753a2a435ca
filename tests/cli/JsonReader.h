/*
 * Turns JSON text into a tree of TValue by recursive descent, with one cursor, pos_, that moves
 * forward through text_. Parse is the way in: it reads one value, skips the white space after it
 * and demands that the cursor has reached the end. Value looks at one character and hands over to
 * the method for that kind, and the object and array methods call Value again for what they hold.
 * Failure travels up as an empty optional; the cursor is not put back, because a failed reader is
 * thrown away.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "StatusValue.h"
#include "Utf8.h"

// A strict reader of one JSON text, so that the tests read the program's JSON back the way
// a script would: anything a conforming reader would refuse (raw control characters, broken
// UTF-8, bad escapes, trailing text) makes it return nothing.
//
// The one JSON reader of the C++ tests; json_check.py reads the real program's output with
// Python's json on top. Like every test helper it reads hex and UTF-8 through status/ (tested
// on its own in tests/status); only the fuzzers' oracle keeps a decoder of its own, on purpose
// (tests/fuzz/Utf8.h).
namespace jsontest {

struct TValue;
using TObject = std::map<std::string, TValue>;
using TArray = std::vector<TValue>;

struct TValue {
    // Arrays and objects hold TValue itself, so the variant keeps them behind shared_ptr, which
    // accepts a type that is not complete yet. Copying a TValue therefore copies a pointer, and
    // both copies show the same elements.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<TArray>,
                 std::shared_ptr<TObject>>
        data;

    bool IsObject() const { return std::holds_alternative<std::shared_ptr<TObject>>(data); }
    // IsObject is asked first because Object throws std::bad_variant_access on another kind; a
    // number or an array answers false here.
    bool Has(const std::string& key) const { return IsObject() && Object().count(key) > 0; }
    const TObject& Object() const { return *std::get<std::shared_ptr<TObject>>(data); }
    const TArray& Array() const { return *std::get<std::shared_ptr<TArray>>(data); }
    const std::string& String() const { return std::get<std::string>(data); }
    double Number() const { return std::get<double>(data); }
    bool Bool() const { return std::get<bool>(data); }
    // at() throws std::out_of_range for a missing key, so a test that asks for an absent field
    // fails there instead of reading an empty value.
    const TValue& operator[](const std::string& key) const { return Object().at(key); }
    const TValue& operator[](std::size_t index) const { return Array().at(index); }
};

class TReader {
public:
    static std::optional<TValue> Parse(std::string_view text) {
        TReader reader(text);
        auto value = reader.Value();
        reader.Space();
        // Without the position check, text such as {} x would pass: Value stops after the brace
        // and leaves the x unread.
        if (!value || reader.pos_ != text.size()) return std::nullopt;
        return value;
    }

private:
    explicit TReader(std::string_view text) : text_(text) {}

    bool More() const { return pos_ < text_.size(); }
    // The end of the text reads as a NUL, which matches none of the characters the callers look
    // for, so their comparisons fail there without asking More first.
    char Peek() const { return More() ? text_[pos_] : '\0'; }
    void Space() {
        while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++pos_;
    }
    bool Literal(std::string_view word) {
        // substr shortens its result at the end of the text, so tru against true is a plain
        // mismatch.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<TValue> Value() {
        Space();
        if (!More()) return std::nullopt;
        switch (Peek()) {
            case '{':
                return ObjectValue();
            case '[':
                return ArrayValue();
            case '"': {
                auto s = StringValue();
                if (!s) return std::nullopt;
                return TValue{std::move(*s)};
            }
            case 't':
                return Literal("true") ? std::optional(TValue{true}) : std::nullopt;
            case 'f':
                return Literal("false") ? std::optional(TValue{false}) : std::nullopt;
            case 'n':
                return Literal("null") ? std::optional(TValue{nullptr}) : std::nullopt;
            default:
                return NumberValue();
        }
    }

    std::optional<TValue> ObjectValue() {
        ++pos_;
        auto object = std::make_shared<TObject>();
        Space();
        if (Peek() == '}') {
            ++pos_;
            return TValue{object};
        }
        while (true) {
            Space();
            // After a comma this demands another key, so {"a":1,} is refused; the empty object was
            // dealt with before the loop.
            if (Peek() != '"') return std::nullopt;
            auto key = StringValue();
            Space();
            if (!key || Peek() != ':') return std::nullopt;
            ++pos_;
            auto value = Value();
            // A key that appears twice refuses the text; emplace alone would silently keep the
            // first value.
            if (!value || object->count(*key)) return std::nullopt;
            object->emplace(std::move(*key), std::move(*value));
            Space();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() != '}') return std::nullopt;
            ++pos_;
            return TValue{object};
        }
    }

    std::optional<TValue> ArrayValue() {
        ++pos_;
        auto array = std::make_shared<TArray>();
        Space();
        if (Peek() == ']') {
            ++pos_;
            return TValue{array};
        }
        while (true) {
            // A comma leads back here, and Value finds nothing to read at a closing bracket, so
            // [1,] is refused.
            auto value = Value();
            if (!value) return std::nullopt;
            array->push_back(std::move(*value));
            Space();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() != ']') return std::nullopt;
            ++pos_;
            return TValue{array};
        }
    }

    // Reads an optional minus and a run of digits and leaves what follows to the caller: -12]
    // gives -12 with pos_ on the bracket, while in 1.5 the dot is left over and the text is
    // refused.
    std::optional<TValue> NumberValue() {
        const std::size_t start = pos_;
        if (Peek() == '-') ++pos_;
        if (!More() || Peek() < '0' || Peek() > '9') return std::nullopt;
        while (More() && Peek() >= '0' && Peek() <= '9') ++pos_;
        return TValue{std::stod(std::string(text_.substr(start, pos_ - start)))};
    }

    std::optional<std::uint32_t> Hex4() {
        // pos_ does not pass the end of the text, so the unsigned subtraction cannot wrap.
        if (text_.size() - pos_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = status::HexDigitValue(static_cast<unsigned char>(text_[pos_++]));
            if (digit < 0) return std::nullopt;
            // Each digit shifts the earlier ones up by four bits: 0416 grows as 0, 4, 41, 416 in
            // hexadecimal.
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        return value;
    }

    // Raw bytes must be well-formed UTF-8 without control characters.
    bool RawChar(std::string& out) {
        // The character is copied as the bytes it had, not encoded again, and pos_ moves by its
        // whole length, so the next read starts at a character boundary.
        const status::TUtf8Char next = status::NextUtf8(text_, pos_);
        if (next.c == status::kBrokenUtf8 || next.c < 0x20) return false;
        out.append(text_.substr(pos_, next.length));
        pos_ += next.length;
        return true;
    }

    std::optional<std::string> StringValue() {
        ++pos_;
        std::string out;
        while (true) {
            if (!More()) return std::nullopt;
            const char c = Peek();
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c != '\\') {
                if (!RawChar(out)) return std::nullopt;
                continue;
            }
            ++pos_;
            if (!More()) return std::nullopt;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    auto c1 = Hex4();
                    if (!c1) return std::nullopt;
                    std::uint32_t code = *c1;
                    if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (!Literal("\\u")) return std::nullopt;
                        auto c2 = Hex4();
                        if (!c2 || *c2 < 0xDC00 || *c2 > 0xDFFF) return std::nullopt;
                        // Each half of a surrogate pair carries ten bits: D83D and DE00 give 10000
                        // + F400 + 200 = 1F600, in hexadecimal.
                        code = 0x10000 + ((code - 0xD800) << 10) + (*c2 - 0xDC00);
                    }
                    status::AppendUtf8(out, static_cast<char32_t>(code));
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace jsontest
