#pragma once

#include <cstddef>
#include <string_view>

#include "Simd.h"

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

// Whether a word that names the status stands in `line` with ':' or '=' after it ("Статус:",
// "Status=", "Состояние ККТ :"): such a line is about the status, whatever follows.
bool HasStatusLabel(std::string_view line);
// Where the first "st", "ста" or "сто" in any case starts in `line`, or npos: every word that
// names the status holds one, and most lines none, which are passed over without a look at
// their colons. With the widest vector instructions the processor has, or with those of
// `level` alone (for the tests, which hold every way to one answer; HasSimd must allow it).
std::size_t StatusWordStart(std::string_view line);
std::size_t StatusWordStart(std::string_view line, ESimd level);

// Which way the bytes after a mark went: to the printer (">>", "TX", "запрос"), a command that
// holds no status, or from it (a reply: "<<", "RX", "ответ"). The table of marks lies beside
// the table of labels.
struct TDirection {
    enum class EKind { None, Sent, Received };
    EKind kind = EKind::None;
    std::string_view mark;  // as the line writes it
};

// The marks of a line read from its start on, for positions in increasing order: the
// direction at a position is that of the nearest mark before it, where a word that names the
// status counts as a reply's mark. An arrow right after a word mark or a status word
// ("ответ -> ...", "Status -> ...") belongs to that word.
class TDirectionReader {
public:
    explicit TDirectionReader(std::string_view line) : line_(line) {}
    // The direction of what starts at `at`, at or after the last position asked: the marks
    // read are the whole tokens (words, arrows) that end by `at`.
    TDirection At(std::size_t at);

private:
    std::string_view line_;
    std::size_t read_ = 0;  // where the next token starts
    TDirection direction_;
    bool afterWordMark_ = false;  // the last token read was a word mark or a status word
};

// The direction at `at` in `line`, read from the line's start.
TDirection DirectionBefore(std::string_view line, std::size_t at);
// Whether `text` may hold a sent mark: false rules one out, for the quick look at most lines,
// which hold no letters that a sent mark starts with.
bool MaySend(std::string_view text);
// Whether the direction at `at` is Sent.
bool SentBefore(std::string_view line, std::size_t at);

}  // namespace reading
