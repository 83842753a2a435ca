#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "StatusCodec.h"

// A strict reader of one JSON text, so that the tests read the program's JSON back the way
// a script would: anything a conforming reader would refuse (raw control characters, broken
// UTF-8, bad escapes, trailing text) makes it return nothing.
namespace jsontest {

struct TValue;
using TObject = std::map<std::string, TValue>;
using TArray = std::vector<TValue>;

struct TValue {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<TArray>,
                 std::shared_ptr<TObject>>
        data;

    bool IsObject() const { return std::holds_alternative<std::shared_ptr<TObject>>(data); }
    bool Has(const std::string& key) const { return IsObject() && Object().count(key) > 0; }
    const TObject& Object() const { return *std::get<std::shared_ptr<TObject>>(data); }
    const TArray& Array() const { return *std::get<std::shared_ptr<TArray>>(data); }
    const std::string& String() const { return std::get<std::string>(data); }
    double Number() const { return std::get<double>(data); }
    bool Bool() const { return std::get<bool>(data); }
    const TValue& operator[](const std::string& key) const { return Object().at(key); }
    const TValue& operator[](std::size_t index) const { return Array().at(index); }
};

class TReader {
public:
    static std::optional<TValue> Parse(std::string_view text) {
        TReader reader(text);
        auto value = reader.Value();
        reader.Space();
        if (!value || reader.pos_ != text.size()) return std::nullopt;
        return value;
    }

private:
    explicit TReader(std::string_view text) : text_(text) {}

    bool More() const { return pos_ < text_.size(); }
    char Peek() const { return More() ? text_[pos_] : '\0'; }
    void Space() {
        while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++pos_;
    }
    bool Literal(std::string_view word) {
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
            if (Peek() != '"') return std::nullopt;
            auto key = StringValue();
            Space();
            if (!key || Peek() != ':') return std::nullopt;
            ++pos_;
            auto value = Value();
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

    std::optional<TValue> NumberValue() {
        const std::size_t start = pos_;
        if (Peek() == '-') ++pos_;
        if (!More() || Peek() < '0' || Peek() > '9') return std::nullopt;
        while (More() && Peek() >= '0' && Peek() <= '9') ++pos_;
        return TValue{std::stod(std::string(text_.substr(start, pos_ - start)))};
    }

    std::optional<std::uint32_t> Hex4() {
        if (text_.size() - pos_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return value;
    }

    // Raw bytes must be well-formed UTF-8 without control characters.
    bool RawChar(std::string& out) {
        const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
        const unsigned char lead = byte(pos_);
        if (lead < 0x20) return false;
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
        if (length == 0 || text_.size() - pos_ < length) return false;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            if ((byte(pos_ + i) & 0xC0) != 0x80) return false;
            c = (c << 6) | (byte(pos_ + i) & 0x3F);
        }
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.append(text_.substr(pos_, length));
        pos_ += length;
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
                        code = 0x10000 + ((code - 0xD800) << 10) + (*c2 - 0xDC00);
                    }
                    out += status::ToUtf8(std::u32string(1, static_cast<char32_t>(code)));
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
