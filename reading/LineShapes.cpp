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
    if (!Shape(line)) return false;
    const TSlot& slot = slots_[slot_];
    if (!slot.held || slot.size != line.size() ||
        std::memcmp(slot.shape.data(), shape_.get(), line.size()) != 0)
        return false;
    answer = TFastScan{slot.kind, {}};
    if (slot.kind == TFastScan::EKind::Value) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(line.data());
        for (std::size_t i = 0; i < status::kByteCount; ++i) {
            const std::size_t at = slot.digitsAt[i];
            answer.digitsAt[i] = static_cast<std::uint32_t>(at);
            answer.value[i] = static_cast<std::uint8_t>(slot.twoDigits >> i & 1
                                                            ? chars::kNibbles[bytes[at]] << 4 |
                                                                  chars::kNibbles[bytes[at + 1]]
                                                            : chars::kNibbles[bytes[at]]);
        }
        answer.twoDigits = slot.twoDigits;
    }
    return true;
}

void TShapeCache::Remember(std::string_view line, const TFastScan& answer) {
    if (!Shape(line)) return;
    TSlot& slot = slots_[slot_];
    slot.held = true;
    slot.size = static_cast<std::uint16_t>(line.size());
    slot.kind = answer.kind;
    for (std::size_t i = 0; i < status::kByteCount; ++i)
        slot.digitsAt[i] = static_cast<std::uint16_t>(answer.digitsAt[i]);
    slot.twoDigits = answer.twoDigits;
    std::copy_n(shape_.get(), line.size(), slot.shape.data());
}

}  // namespace reading
