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
// Room for a shape and the zeros after a short one.
constexpr std::size_t kRoom = TShapeCache::kLongest + 32;
// Over each kWindow lines looked up, fewer than one in four found makes the lines seldom
// looked up; then one line in kSample is, and over kWindow of those, half found makes them
// looked up again.
constexpr std::uint32_t kWindow = 256;
constexpr std::uint32_t kSample = 16;

#ifndef __SSE2__
std::uint64_t Word(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
#endif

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

namespace {

// The slot of a shape by its length, its first sixteen bytes and its last sixteen (the first
// again for a shorter one, with zeros past its end): a line of another shape that lands there
// only costs a look.
std::size_t SlotOf(std::size_t size, std::uint64_t a, std::uint64_t b, std::uint64_t c,
                   std::uint64_t d) {
    // Four products at once, then one to mix them: a short chain, as it runs for every line.
    std::uint64_t hash = (a * 0x9E3779B97F4A7C15u) ^ (b * 0xC2B2AE3D27D4EB4Fu) ^
                         (c * 0x165667B19E3779F9u) ^ (d * 0xD6E8FEB86659FD93u) ^ size;
    hash ^= hash >> 32;
    return static_cast<std::size_t>((hash * 0xBF58476D1CE4E5B9u) >> (64 - kSlotBits));
}

#ifdef __SSE2__
// Sixteen bytes' shape; `next` holds the byte after each.
__m128i Made(__m128i v, __m128i next) {
    const __m128i fromZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
    const __m128i zeroX =
        _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('0')),
                      _mm_cmpeq_epi8(_mm_or_si128(next, _mm_set1_epi8(0x20)), _mm_set1_epi8('x')));
    const __m128i one = _mm_andnot_si128(zeroX, digit);
    return _mm_or_si128(_mm_andnot_si128(one, v), _mm_and_si128(one, _mm_set1_epi8('1')));
}

__m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
#endif

}  // namespace

// Makes the shape of `line` (no longer than kLongest) in shape_, picks its slot, and tells
// whether the slot holds this shape. One pass over the line, which is read only within it.
bool TShapeCache::Shape(std::string_view line) {
    const std::size_t size = line.size();
    const auto* const bytes = reinterpret_cast<const unsigned char*>(line.data());
    unsigned char* const shape = shape_.get();
#ifdef __SSE2__
    // The first and the last sixteen bytes first, for the slot; a shorter line from a copy with
    // zeros after it.
    alignas(16) unsigned char shortLine[32] = {};
    __m128i first, last;
    if (size < 16) {
        if (size > 0) std::memcpy(shortLine, bytes, size);
        first = last = Made(Load(shortLine), Load(shortLine + 1));
    } else {
        first = Made(Load(bytes), size > 16 ? Load(bytes + 1) : _mm_srli_si128(Load(bytes), 1));
        const __m128i tail = Load(bytes + size - 16);
        last = Made(tail, _mm_srli_si128(tail, 1));
    }
    const auto low = [](__m128i v) { return static_cast<std::uint64_t>(_mm_cvtsi128_si64(v)); };
    slot_ = SlotOf(size, low(first), low(_mm_unpackhi_epi64(first, first)), low(last),
                   low(_mm_unpackhi_epi64(last, last)));
    const TSlot& slot = slots_[slot_];
    const unsigned char* const held = slot.shape.data();
    // The rest, compared with the slot's as it is made.
    __m128i differ = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shape), first);
    if (size > 16) {
        differ = _mm_xor_si128(first, Load(held));
        for (std::size_t i = 16; i + 16 < size; i += 16) {
            const __m128i made = Made(Load(bytes + i), Load(bytes + i + 1));
            differ = _mm_or_si128(differ, _mm_xor_si128(made, Load(held + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(shape + i), made);
        }
        differ = _mm_or_si128(differ, _mm_xor_si128(last, Load(held + size - 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shape + size - 16), last);
    } else {
        // The slot's bytes past a shape as long are not compared.
        const unsigned keep = (1u << size) - 1;
        const auto same =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, Load(held))));
        if ((same & keep) != keep) differ = _mm_set1_epi8(1);
    }
    const bool equal = _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
    return slot.held && slot.size == size && equal;
#else
    if (size > 0) std::memcpy(shape, bytes, size);
    std::memset(shape + size, 0, 17);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = shape[i];
        if (c >= '0' && c <= '9' && !(c == '0' && (shape[i + 1] | 0x20) == 'x')) shape[i] = '1';
    }
    const unsigned char* const last = size < 16 ? shape : shape + size - 16;
    slot_ = SlotOf(size, Word(shape), Word(shape + 8), Word(last), Word(last + 8));
    const TSlot& slot = slots_[slot_];
    return slot.held && slot.size == size && std::memcmp(slot.shape.data(), shape, size) == 0;
#endif
}

bool TShapeCache::Find(std::string_view line, TFastScan& answer) {
    shaped_ = false;
    if (seldom_ && ++skipped_ % kSample != 0) return false;
    if (line.size() > kLongest) return false;
    if (!slots_) {
        slots_ = std::make_unique<TSlot[]>(kSlots);
        shape_ = std::make_unique<unsigned char[]>(kRoom);
    }
    const bool found = Shape(line);
    shaped_ = true;
    shapeSize_ = line.size();
    const TSlot& slot = slots_[slot_];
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
