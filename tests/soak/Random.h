#pragma once

// The random walk of both soak programs, the Qt one and the Win32 one, and the texts they type
// and paste, with no Qt in it.

#include <array>
#include <cstddef>
#include <cstdint>

// splitmix64: the same numbers from the same seed with any compiler and standard library.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    int Below(int n) {
        return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n));
    }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Percent(int percent) { return Below(100) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
    }

private:
    std::uint64_t state_;
};

// The longest text a soak pastes, in UTF-16 units.
constexpr int kLargestClip = 1 << 20;

// One character of the kinds a user's clipboard or keyboard can bring.
inline char32_t RandomCharacter(TRandom& random) {
    static constexpr std::array<char32_t, 6> kSeparators{U' ', U'-', U':', U'_', U'\t', U'\u00A0'};
    switch (random.Below(10)) {
        case 0:
        case 1:
        case 2:
            return U"0123456789ABCDEFabcdef"[random.Below(22)];
        case 3:
            return random.Pick(kSeparators);
        case 4:
            return static_cast<char32_t>(random.Between(0x410, 0x44F));  // Cyrillic
        case 5:
            return static_cast<char32_t>(random.Between(0x20, 0x7E));
        case 6:  // control characters, NUL included
            return random.Percent(50) ? static_cast<char32_t>(random.Between(0, 0x1F))
                                      : static_cast<char32_t>(random.Between(0x7F, 0x9F));
        case 7:
            return static_cast<char32_t>(random.Between(0xA0, 0xD7FF));
        case 8:  // a lone surrogate, which a UTF-16 clipboard can hold
            return static_cast<char32_t>(random.Between(0xD800, 0xDFFF));
        default:
            return static_cast<char32_t>(random.Between(0x10000, 0x10FFFF));
    }
}

// ch appended to a UTF-16 text (a QString or a std::wstring); a lone surrogate stays one unit.
template <class Text>
void AppendUtf16(Text& text, char32_t ch) {
    using Unit = typename Text::value_type;
    if (ch >= 0x10000) {
        text += Unit(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
        text += Unit(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
    } else {
        text += Unit(static_cast<char16_t>(ch));
    }
}

// Half of the texts are hex dumps as a user copies them (now and then with a stray
// character), the other half any characters at all; lengths from empty to 1 MB.
template <class Text>
Text RandomText(TRandom& random) {
    int length = 0;
    const int kind = random.Below(1000);
    if (kind < 100)
        length = 0;
    else if (kind < 500)
        length = random.Between(1, 4);
    else if (kind < 850)
        length = random.Between(5, 20);
    else if (kind < 985)
        length = random.Between(21, 200);
    else if (kind < 995)
        length = random.Between(201, 20000);
    else
        length = kLargestClip;
    const bool dump = length < kLargestClip && random.Percent(50);
    Text text;
    text.reserve(2 * static_cast<decltype(text.size())>(length));
    for (int i = 0; i < length; ++i) {
        if (dump && !random.Percent(3))
            AppendUtf16(text, i % 3 == 2 ? U' ' : U"0123456789ABCDEFabcdef"[random.Below(22)]);
        else
            AppendUtf16(text, RandomCharacter(random));
    }
    return text;
}
