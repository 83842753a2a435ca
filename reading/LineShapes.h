#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FastScan.h"

// The fast look's answers for the shapes of recent lines. A log writes most of its lines from
// a few templates that differ only in their numbers, and the fast look's answer depends on
// where decimal digits stand, not on which they are (but for the 0 of 0x): a line of a shape
// seen before is answered from here, its value read from its own digits. A line's shape is the
// line with each decimal digit made 1, unless it is a 0 before x or X.
namespace reading {

class TShapeCache {
public:
    // Lines longer than this are always looked at.
    static constexpr std::size_t kLongest = 256;

    TShapeCache();
    ~TShapeCache();
    TShapeCache(const TShapeCache&) = delete;
    TShapeCache& operator=(const TShapeCache&) = delete;

    // FastScan(line) when a line of this shape was remembered and is still held.
    bool Find(std::string_view line, TFastScan& answer);
    // What FastScan told of the line last given to Find, for the lines of its shape after it.
    void Remember(const TFastScan& answer);

private:
    struct TSlot;
    bool Shape(std::string_view line);

    std::unique_ptr<TSlot[]> slots_;
    std::unique_ptr<unsigned char[]> shape_;  // the shape of the line last given to Find
    std::size_t shapeSize_ = 0;
    bool shaped_ = false;  // shape_ holds that line's shape
    std::size_t slot_ = 0;
    // A log whose lines seldom repeat a shape is mostly not looked up: only one line in
    // kSample, until those hit often again.
    std::uint32_t asked_ = 0, found_ = 0, skipped_ = 0;
    bool seldom_ = false;
};

}  // namespace reading
