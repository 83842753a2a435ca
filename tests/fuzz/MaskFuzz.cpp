#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "MaskText.h"
#include "Utf8.h"

// The field's mask rules driven by a sequence of operations read from the input, one byte
// naming each (see TOp). The text each operation must leave is worked out here from the
// rules as MaskText.h states them, position by position.
//
// Input format, chosen so that seeds read as text:
//   t<char>    type one UTF-8 character
//   l L r R    Left, Shift+Left, Right, Shift+Right
//   h H e E    Home, Shift+Home, End, Shift+End
//   a          select all
//   c<p> d<p>  click on character p / drag to boundary p, p = 'a' + position ('a'..'t')
//   x          cut
//   p<text>\xFF  paste text (any UTF-8; 0xFF never occurs in UTF-8, so it ends the text)
//   w<text>\xFF  write text as a whole
// Any other byte stands for one of these by its value, so every input means something.
namespace {

constexpr std::u32string_view kFieldMask = U"!>cc cc cc cc cc cc;1;_";
constexpr std::u32string_view kStartText = U"00 00 00 00 00 00";
constexpr std::size_t kLength = 17;
constexpr char32_t kBlank = U'_';
// Long operation sequences add little that short ones miss, and would slow the fuzzer down.
constexpr int kMaxOperations = 64;

bool IsSeparator(std::size_t pos) {
    return pos % 3 == 2;
}

bool IsDigit(std::size_t pos) {
    return pos < kLength && !IsSeparator(pos);
}

bool IsControl(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

std::size_t DigitAtOrAfter(std::size_t pos) {
    while (pos < kLength && !IsDigit(pos)) ++pos;
    return std::min(pos, kLength);
}

struct TInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= size; }
    std::uint8_t Byte() { return AtEnd() ? 0 : data[pos++]; }
    char32_t Character() { return AtEnd() ? U'0' : fuzzutf8::DecodeOne(data, size, pos); }
    std::u32string Text() {
        const std::size_t start = pos;
        while (pos < size && data[pos] != 0xFF) ++pos;
        std::u32string text = fuzzutf8::Decode(data + start, pos - start);
        if (pos < size) ++pos;  // the end mark
        return text;
    }
    std::size_t Position() { return static_cast<std::uint8_t>(Byte() - 'a') % 20u; }
};

using TText = std::array<char32_t, kLength>;

std::string Show(const std::u32string& text) {
    return fuzzutf8::Encode(text);
}

std::string Show(const TText& text) {
    return fuzzutf8::Encode(std::u32string_view(text.data(), text.size()));
}

// The model's text as the harness keeps it, on the stack: CheckShape has made sure it is
// kLength long, and the change callback copies no more than that. Plain loops, as the
// library calls behind array copies and comparisons cost more here than the checks.
TText Snapshot(const std::u32string& text) {
    TText copy{};
    for (std::size_t pos = 0; pos < kLength && pos < text.size(); ++pos) copy[pos] = text[pos];
    return copy;
}

bool Same(const TText& a, const TText& b) {
    for (std::size_t pos = 0; pos < kLength; ++pos)
        if (a[pos] != b[pos]) return false;
    return true;
}

// The digit positions of [start, end) blanked.
TText Blanked(TText text, std::size_t start, std::size_t end) {
    for (std::size_t pos = start; pos < end && pos < kLength; ++pos)
        if (IsDigit(pos)) text[pos] = kBlank;
    return text;
}

// Pasted text placed from `pos`: one character per digit position, a control character as a
// space; a space or the separator itself on a separator stands for it, any other character
// steps over it.
TText Placed(TText text, std::size_t pos, const std::u32string& clip, const TEditMask& mask) {
    for (std::size_t used = 0; used < clip.size() && pos < kLength; ++pos) {
        const char32_t ch = IsControl(clip[used]) ? U' ' : clip[used];
        if (IsDigit(pos)) {
            text[pos] = mask.Convert(pos, ch);
            ++used;
        } else if (ch == U' ') {
            ++used;
        }
    }
    return text;
}

// The texts an operation reported (or must report) through its change callback; an operation
// makes two changes at most.
struct TChanges {
    std::array<TText, 2> texts{};
    std::size_t count = 0;
    bool tooLong = false;  // a text of another length was reported

    void Add(const TText& text) {
        if (count < texts.size()) texts[count] = text;
        ++count;
    }
    bool operator==(const TChanges& other) const {
        if (count != other.count || tooLong != other.tooLong) return false;
        for (std::size_t i = 0; i < std::min(count, texts.size()); ++i)
            if (!Same(texts[i], other.texts[i])) return false;
        return true;
    }
};

// The changes an operation must report: the text after each of its steps that changed it.
TChanges Changes(const TText& before, std::initializer_list<TText> steps) {
    TChanges changes;
    const TText* last = &before;
    for (const TText& step : steps) {
        if (!Same(step, *last)) changes.Add(step);
        last = &step;
    }
    return changes;
}

void CheckShape(const TMaskText& model, const char* op) {
    const std::u32string& text = model.EditText();
    FUZZ_CHECK(text.size() == kLength, "after %s: %zu characters", op, text.size());
    for (std::size_t pos = 0; pos < kLength; ++pos) {
        FUZZ_CHECK(!IsSeparator(pos) || text[pos] == U' ',
                   "after %s: \"%s\" has no separator at %zu", op, Show(text).c_str(), pos);
        FUZZ_CHECK(!IsControl(text[pos]), "after %s: control character U+%04X at %zu", op,
                   static_cast<unsigned>(text[pos]), pos);
    }
    FUZZ_CHECK(model.SelStart() + model.SelLength() <= kLength, "after %s: selection [%zu, +%zu)",
               op, model.SelStart(), model.SelLength());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TEditMask mask(kFieldMask);
    TMaskText model(mask, kStartText);
    TChanges seen;
    const TMaskText::TChangeFn changed = [&] {
        seen.Add(Snapshot(model.EditText()));
        seen.tooLong = seen.tooLong || model.EditText().size() != kLength;
    };

    static constexpr char kOps[] = "tlLrRhHeEacdxpw";
    TInput in{data, size};
    for (int count = 0; count < kMaxOperations && !in.AtEnd(); ++count) {
        const std::uint8_t byte = in.Byte();
        const char op = std::char_traits<char>::find(kOps, sizeof kOps - 1, static_cast<char>(byte))
                            ? static_cast<char>(byte)
                            : kOps[byte % (sizeof kOps - 1)];
        const TText before = Snapshot(model.EditText());
        const std::size_t start = model.SelStart(), end = start + model.SelLength();
        TChanges expected;
        TText after = before;
        seen = {};

        switch (op) {
            case 't': {
                // The window's key filter never passes a control character to the field.
                const char32_t ch = in.Character();
                if (IsControl(ch)) break;
                const TText blanked = end - start > 1 ? Blanked(before, start, end) : before;
                const std::size_t pos = end - start > 1 ? DigitAtOrAfter(start) : start;
                after = blanked;
                if (IsDigit(pos)) after[pos] = mask.Convert(pos, ch);
                expected = Changes(before, {blanked, after});
                model.Type(ch, changed);
                break;
            }
            case 'l':
            case 'L':
                model.Left(op == 'L');
                break;
            case 'r':
            case 'R':
                model.Right(op == 'R');
                break;
            case 'h':
            case 'H':
                model.Home(op == 'H');
                break;
            case 'e':
            case 'E':
                model.End(op == 'E');
                break;
            case 'a':
                model.SelectAll();
                break;
            case 'c':
                model.ClickAt(in.Position());
                break;
            case 'd':
                model.DragTo(in.Position());
                break;
            case 'x': {
                after = Blanked(before, start, end);
                expected = Changes(before, {after});
                const std::u32string clip = model.Cut(changed);
                FUZZ_CHECK(std::u32string_view(clip) ==
                               std::u32string_view(before.data() + start, end - start),
                           "cut gave \"%s\" of [%zu, %zu)", Show(clip).c_str(), start, end);
                break;
            }
            case 'p': {
                const std::u32string clip = in.Text();
                if (!clip.empty()) {
                    const TText blanked = Blanked(before, start, end);
                    after = Placed(blanked, start, clip, mask);
                    expected = Changes(before, {blanked, after});
                }
                model.Paste(clip, changed);
                break;
            }
            case 'w': {
                // The window writes only what the codec composes; a control character written
                // as a whole would stay, as the caller's own text.
                std::u32string text = in.Text();
                std::erase_if(text, IsControl);
                const bool written = model.WriteEditText(text, changed);
                after = Snapshot(model.EditText());
                expected = Changes(before, {after});
                FUZZ_CHECK(written == !Same(after, before), "write returned %d", written);
                if (text.size() == kLength)
                    for (std::size_t pos = 0; pos < kLength; ++pos)
                        FUZZ_CHECK(!IsDigit(pos) || after[pos] == text[pos],
                                   "\"%s\" written as \"%s\"", Show(text).c_str(),
                                   Show(after).c_str());
                break;
            }
        }
        const char name[] = {op, 0};
        CheckShape(model, name);
        FUZZ_CHECK(Same(Snapshot(model.EditText()), after),
                   "%s on \"%s\" [%zu, %zu) left \"%s\", expected \"%s\"", name,
                   Show(before).c_str(), start, end, Show(model.EditText()).c_str(),
                   Show(after).c_str());
        FUZZ_CHECK(seen == expected, "%s on \"%s\" [%zu, %zu): %zu changes reported, expected %zu",
                   name, Show(before).c_str(), start, end, seen.count, expected.count);
    }
    return 0;
}
