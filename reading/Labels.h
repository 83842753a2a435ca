#pragma once

#include <cstddef>
#include <string_view>

// The words that name what a number after them is: the status itself, or another quantity
// (an address, a tax number, a serial number), whose digits are never status bytes. One table
// for the full reading, the fast one and their messages.
namespace reading {

struct TLabel {
    enum class EKind { None, Status, Other };
    EKind kind = EKind::None;
    std::string_view text;  // the label as the line writes it
};

// The label that ends right before `at` in `line`, across blanks and the marks : = # . between
// them ("MAC=", "Физический адрес. . . . :", "Статус: "); case does not matter.
TLabel LabelBefore(std::string_view line, std::size_t at);

}  // namespace reading
