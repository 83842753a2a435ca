#include "LineShapes.h"

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "CharClasses.h"

namespace reading {
namespace {

// Few enough to stay in the processor's second-level cache, many more than a log's templates.
constexpr std::size_t kSlots = 512;
constexpr int kSlotBits = 9;
static_assert(std::size_t{1} << kSlotBits == kSlots);
// The shape is made sixteen bytes at a time, reading one byte past each block.
constexpr std::size_t kRoom = TShapeCache::kLongest + 32;
// Over each kWindow lines looked up, fewer than one in four found makes the lines seldom
// looked up; then one line in kSample is, and over kWindow of those, half found makes them
// looked up again.
constexpr std::uint32_t kWindow = 256;
constexpr std::uint32_t kSample = 16;

std::uint64_t Word(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

struct TShapeCache::TSlot {
    bool held = false;
    std::uint16_t size = 0;
    TFastScan::EKind kind = TFastScan::EKind::Unsure;
    std::uint16_t valueAt = 0;
    // Where each of the value's bytes has its digits, and which have two (bit i for byte i).
    std::array<std::uint16_t, status::kByteCount> digitsAt{};
    std::uint8_t twoDigits = 0;
    std::array<unsigned char, kLongest> shape{};
};

TShapeCache::TShapeCache() = default;
TShapeCache::~TShapeCache() = default;

// Makes the shape of `line` in shape_ and picks its slot; false for a line too long to hold.
bool TShapeCache::Shape(std::string_view line) {
    const std::size_t size = line.size();
    if (size > kLongest) return false;
    if (!slots_) {
        slots_ = std::make_unique<TSlot[]>(kSlots);
        shape_ = std::make_unique<unsigned char[]>(kRoom);
    }
    unsigned char* const shape = shape_.get();
    if (size > 0) std::memcpy(shape, line.data(), size);
    // What lies past the line reads as no digit and no x.
    std::memset(shape + size, 0, 17);
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i < size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shape + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shape + i + 1));
        const __m128i fromZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
        const __m128i zeroX = _mm_and_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8('0')),
            _mm_cmpeq_epi8(_mm_or_si128(next, _mm_set1_epi8(0x20)), _mm_set1_epi8('x')));
        const __m128i one = _mm_andnot_si128(zeroX, digit);
        const __m128i made =
            _mm_or_si128(_mm_andnot_si128(one, v), _mm_and_si128(one, _mm_set1_epi8('1')));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shape + i), made);  // zeros stay zeros
    }
#endif
    for (; i < size; ++i) {
        const unsigned char c = shape[i];
        if (c >= '0' && c <= '9' && !(c == '0' && (shape[i + 1] | 0x20) == 'x')) shape[i] = '1';
    }
    // The slot by the shape's length, start, middle and end: a line of another shape that
    // lands there only costs a look.
    std::uint64_t hash = size;
    const std::size_t middle = size / 2 >= 8 ? size / 2 - 8 : 0;
    const std::size_t last = size >= 8 ? size - 8 : 0;
    for (const std::size_t at : {std::size_t{0}, std::size_t{8}, middle, last}) {
        hash = (hash ^ Word(shape + at)) * 0x9E3779B97F4A7C15u;
        hash ^= hash >> 29;
    }
    slot_ = static_cast<std::size_t>((hash * 0xBF58476D1CE4E5B9u) >> (64 - kSlotBits));
    return true;
}

bool TShapeCache::Find(std::string_view line, TFastScan& answer) {
    shaped_ = false;
    if (seldom_ && ++skipped_ % kSample != 0) return false;
    if (!Shape(line)) return false;
    shaped_ = true;
    shapeSize_ = line.size();
    const TSlot& slot = slots_[slot_];
    const bool found = slot.held && slot.size == line.size() &&
                       std::memcmp(slot.shape.data(), shape_.get(), line.size()) == 0;
    found_ += found;
    if (++asked_ == kWindow) {
        seldom_ = found_ < (seldom_ ? kWindow / 2 : kWindow / 4);
        asked_ = found_ = 0;
    }
    if (!found) return false;
    answer = TFastScan{slot.kind, {}, slot.valueAt};
    if (slot.kind == TFastScan::EKind::Value) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(line.data());
        for (std::size_t i = 0; i < status::kByteCount; ++i) {
            const std::size_t at = slot.digitsAt[i];
            answer.value[i] = static_cast<std::uint8_t>(slot.twoDigits >> i & 1
                                                            ? chars::kNibbles[bytes[at]] << 4 |
                                                                  chars::kNibbles[bytes[at + 1]]
                                                            : chars::kNibbles[bytes[at]]);
        }
    }
    return true;
}

void TShapeCache::Remember(const TFastScan& answer) {
    if (!shaped_) return;
    TSlot& slot = slots_[slot_];
    slot.held = true;
    slot.size = static_cast<std::uint16_t>(shapeSize_);
    slot.kind = answer.kind;
    slot.valueAt = static_cast<std::uint16_t>(answer.valueAt);
    slot.twoDigits = 0;
    if (answer.kind == TFastScan::EKind::Value) {
        // Where the value's digits stand, which the shape shows as the line does: its six
        // words are bytes (two digits, or 0x and one or two) with no word byte between them.
        const unsigned char* const shape = shape_.get();
        const unsigned char* const end = shape + shapeSize_;
        const unsigned char* at = shape + answer.valueAt;
        const auto inWord = [&](const unsigned char* c) {
            return c < end && (chars::kClasses[*c] & chars::kWord);
        };
        for (std::size_t i = 0; i < status::kByteCount; ++i) {
            while (at < end && !inWord(at)) ++at;
            const unsigned char* word = at;
            while (inWord(at)) ++at;
            if (at - word > 2 && word[0] == '0' && (word[1] | 0x20) == 'x') word += 2;
            slot.digitsAt[i] = static_cast<std::uint16_t>(word - shape);
            slot.twoDigits |= static_cast<std::uint8_t>((at - word == 2) << i);
        }
    }
    std::copy_n(shape_.get(), shapeSize_, slot.shape.data());
}

}  // namespace reading
