/*
 * Turns each value, failure or change into text or one-line JSON and gathers it in memory before
 * writing. Values, changes and JSON failures collect in batch_ for standard output, text failures
 * and complaints in errors_ for standard error; Flush writes the first and then the second, and
 * stops writing for good after a failed write. Much of each record comes from texts kept between
 * calls: the origin's wording, the last line number's digits, the JSON of bytes and whole values,
 * the lines for changed bits. The origin must be prepared before those texts are used, and the
 * record is finished before the batch size is checked.
 */
#include "Report.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <type_traits>

#include "SafeText.h"

namespace decode {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kPlain = "\x1b[0m";

// In decimal, without the string that std::to_string would make for each line number.
template <class TOut>
void AppendNumber(TOut& out, std::uint64_t n) {
    // The largest 64-bit number has 20 digits, so to_chars cannot run out of room and its error
    // code is not looked at.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    out += std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// Formats the value straight into the batch: WriteValue returns the end of what it wrote, and
// Commit takes the size from that.
void AppendValue(TBatch& out, const TStatusBytes& bytes) {
    out.Commit(status::WriteValue(out.Reserve(status::kValueLength), bytes));
}

// The result is never empty for the three kinds; Prepare relies on this, as an empty textOrigin_
// tells it that nothing has been prepared yet.
std::string OriginPrefix(const TOrigin& origin) {
    switch (origin.kind) {
        case TOrigin::EKind::Argument:
            return "аргумент ";
        case TOrigin::EKind::StandardInput:
            return "строка ";
        case TOrigin::EKind::File:
            return Printable(origin.file) + ", строка ";
    }
    return {};
}

// Each changed bit of byte 1 to 6, bit 7 first: `line` is handed the byte, the bit and whether
// it is set now.
template <typename TLine>
void ForEachChange(const TStatusBytes& before, const TStatusBytes& after, TLine line) {
    for (int byteNumber = 1; byteNumber <= status::kByteCount; ++byteNumber) {
        const auto index = static_cast<std::size_t>(byteNumber - 1);
        // The changed bits alone, from the highest down.
        for (unsigned changed = before[index] ^ after[index]; changed != 0;) {
            // With changed = 00001010 the width is 4, so bit 3 comes first; clearing it leaves
            // 00000010, then bit 1, then zero ends the loop.
            const int bit = std::bit_width(changed) - 1;
            changed ^= 1u << bit;
            // The bit is looked up in the newer value, so true means it appeared and false that it
            // went.
            line(byteNumber, bit, (after[index] >> bit & 1u) != 0);
        }
    }
}

// Layout texts are stored by line, not by bit, so the bit is translated before it serves as an
// index.
std::string_view BitText(int byteNumber, int bit) {
    return status::StatusLayout(byteNumber).lines[static_cast<std::size_t>(status::LineOfBit(bit))];
}

// A run that is a reply frame: the option that reads its value.
void AppendFrameHint(std::string& out, const TScanResult& result) {
    // Zero stands for no frame found; the explanation then stays as it is.
    if (result.frameAt == 0) return;
    out += "; похоже на кадр ответа: значение с байта ";
    AppendNumber(out, static_cast<std::uint64_t>(result.frameAt));
    out += " читает --at=";
    AppendNumber(out, static_cast<std::uint64_t>(result.frameAt));
}

}  // namespace

namespace {

// "+ Байт 1, бит 3: <text>" for a bit that appeared, "- ..." for one that went.
void AppendChangeLine(std::string& out, int byteNumber, int bit, bool set, bool color) {
    if (color) out += set ? "\x1b[32m" : "\x1b[31m";
    out += set ? "+ Байт " : "- Байт ";
    AppendNumber(out, static_cast<std::uint64_t>(byteNumber));
    out += ", бит ";
    AppendNumber(out, static_cast<std::uint64_t>(bit));
    out += ": ";
    out += BitText(byteNumber, bit);
    // Colour is closed before the newline, so it does not run on into the next line.
    if (color) out += kPlain;
    out += '\n';
}

// Writes no comma: whoever fills the array puts the separators between objects.
void AppendChangeObject(std::string& out, int byteNumber, int bit) {
    out += "{\"byte\":";
    AppendNumber(out, static_cast<std::uint64_t>(byteNumber));
    out += ",\"bit\":";
    AppendNumber(out, static_cast<std::uint64_t>(bit));
    out += ",\"text\":";
    AppendJsonString(out, BitText(byteNumber, bit));
    out += '}';
}

// Numbers the 48 bits in a row from 0: byte 1 bit 0 is 0, byte 2 bit 3 is 8 + 3 = 11, byte 6 bit 7
// is 47.
std::size_t BitIndex(int byteNumber, int bit) {
    return static_cast<std::size_t>((byteNumber - 1) * status::kLineCount + bit);
}

}  // namespace

void AppendChangeLines(std::string& out, const TStatusBytes& before, const TStatusBytes& after,
                       bool color) {
    ForEachChange(before, after, [&](int byteNumber, int bit, bool set) {
        AppendChangeLine(out, byteNumber, bit, set, color);
    });
}

void AppendChangeJson(std::string& out, const TStatusBytes& before, const TStatusBytes& after) {
    // ForEachChange yields both kinds mixed in bit order, so it is run twice, each pass keeping
    // one kind for its own array.
    for (const bool appeared : {true, false}) {
        out += appeared ? ",\"appeared\":[" : ",\"disappeared\":[";
        bool first = true;
        ForEachChange(before, after, [&](int byteNumber, int bit, bool set) {
            if (set != appeared) return;
            if (!first) out += ',';
            first = false;
            AppendChangeObject(out, byteNumber, bit);
        });
        out += ']';
    }
}

// The buffer starts uninitialized, which is fine because only the first size_ bytes are ever read
// back.
TBatch::TBatch()
    : data_(std::make_unique_for_overwrite<char[]>(kFirstCapacity)), capacity_(kFirstCapacity) {}

void TBatch::Grow(std::size_t count) {
    // Doubling keeps repeated small appends cheap, and the second operand covers one large
    // request: with 65536 of room and 65000 used, 1000 more gives 131072, while 200000 more gives
    // 265000.
    const std::size_t capacity = std::max(capacity_ * 2, size_ + count);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    // Only committed bytes move. Anything written after Reserve but not yet committed is lost
    // here, and pointers from earlier Reserve calls become stale.
    std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void TReport::Change(const TOrigin& origin, const std::optional<TStatusBytes>& before,
                     const TStatusBytes& after) {
    // The first value has nothing before it and is compared with all zeros, so every bit set in it
    // counts as appeared.
    const TStatusBytes from = before.value_or(TStatusBytes{});
    // A made line holds at least its sign, so an empty first entry means the texts have not been
    // made yet.
    if (changeLines_[0].empty()) MakeChangeTexts();
    if (format_ == EFormat::Json) {
        JsonOrigin(origin);
        // The opening quote belongs to the value branch only; without a previous value the member
        // is a bare null.
        batch_ += before ? ",\"from\":\"" : ",\"from\":null";
        if (before) {
            AppendValue(batch_, *before);
            batch_ += '"';
        }
        batch_ += ",\"to\":\"";
        AppendValue(batch_, after);
        batch_ += '"';
        for (const bool appeared : {true, false}) {
            batch_ += appeared ? ",\"appeared\":[" : ",\"disappeared\":[";
            bool first = true;
            ForEachChange(from, after, [&](int byteNumber, int bit, bool set) {
                if (set != appeared) return;
                if (!first) batch_ += ',';
                first = false;
                batch_ += changeObjects_[BitIndex(byteNumber, bit)];
            });
            batch_ += ']';
        }
        batch_ += "}\n";
    } else {
        TextOrigin(origin, batch_);
        batch_ += ": ";
        if (style_.color) batch_ += kBold;
        if (before) {
            AppendValue(batch_, *before);
            batch_ += " → ";
        }
        AppendValue(batch_, after);
        if (style_.color) batch_ += kPlain;
        batch_ += '\n';
        // Happens for a first value with no bit set: the loop below adds nothing, and this line
        // says why.
        if (from == after) batch_ += "Ни один бит не установлен\n";
        ForEachChange(from, after, [&](int byteNumber, int bit, bool set) {
            // Two entries per bit, gone at the even index and appeared at the odd one: byte 2 bit
            // 3 appearing is 2 * 11 + 1 = 23.
            batch_ += changeLines_[2 * BitIndex(byteNumber, bit) + (set ? 1 : 0)];
        });
        batch_ += '\n';
    }
    // Checked after a whole record, so a batch may exceed kBatchSize but does not end in the
    // middle of this one.
    if (batch_.size() >= kBatchSize) Flush();
}

// Must run once only: the helpers append, so a second run would double every text. The colour is
// baked in, which works because the style is not changed after construction.
void TReport::MakeChangeTexts() {
    for (int byteNumber = 1; byteNumber <= status::kByteCount; ++byteNumber) {
        for (int bit = 0; bit < status::kLineCount; ++bit) {
            const std::size_t index = BitIndex(byteNumber, bit);
            for (const bool set : {false, true})
                AppendChangeLine(changeLines_[2 * index + (set ? 1 : 0)], byteNumber, bit, set,
                                 style_.color);
            AppendChangeObject(changeObjects_[index], byteNumber, bit);
        }
    }
}

// The streams are held by reference and used again by the destructor's flush, so they must outlive
// the report.
TReport::TReport(EFormat format, const TReportStyle& style, IOutput& out, IOutput& err)
    : format_(format), style_(style), out_(out), err_(err), text_(style.allLines) {}

const std::string& TReport::JsonBlock(std::size_t byteIndex, std::uint8_t value) {
    return jsonBlocks_.Get(byteIndex, value,
                           [this](std::size_t b, std::uint8_t v) { return MakeJsonBlock(b, v); });
}

std::string TReport::MakeJsonBlock(std::size_t byteIndex, std::uint8_t value) const {
    std::string block;
    // An empty block is the sign by which JsonValueText leaves the byte out; with allLines even a
    // zero byte gets its object.
    if (value == 0 && !style_.allLines) return block;
    const int byteNumber = static_cast<int>(byteIndex) + 1;
    const status::TByteLayout& layout = status::StatusLayout(byteNumber);
    block = "{\"byte\":" + std::to_string(byteNumber) + ",\"heading\":";
    AppendJsonString(block, layout.heading);
    block += ",\"hex\":\"";
    status::AppendByte(block, value);
    block += "\",\"binary\":\"";
    status::AppendBinary(block, value);
    block += "\",\"bits\":[";
    bool firstBit = true;
    // Goes in the order of the layout's lines, so the bit numbers come from BitOfLine and not from
    // the counter.
    for (int line = 0; line < status::kLineCount; ++line) {
        const bool set = (value & status::MaskOfLine(line)) != 0;
        if (!set && !style_.allLines) continue;
        block += (firstBit ? "{\"bit\":" : ",{\"bit\":") + std::to_string(status::BitOfLine(line));
        // Without allLines only set bits get this far, so the member would say nothing new.
        if (style_.allLines) block += set ? ",\"set\":true" : ",\"set\":false";
        block += ",\"text\":";
        AppendJsonString(block, layout.lines[static_cast<std::size_t>(line)]);
        block += '}';
        firstBit = false;
    }
    block += "]}";
    return block;
}

// Writes the last batch, but its result is lost here: a caller that must know whether the output
// got through calls Flush before this.
TReport::~TReport() {
    Flush();
}

void TReport::Value(const TOrigin& origin, const TStatusBytes& bytes) {
    if (format_ == EFormat::Text) {
        TextValue(origin, bytes);
    } else {
        JsonValue(origin, bytes);
    }
    if (batch_.size() >= kBatchSize) Flush();
}

void TReport::Failure(const TOrigin& origin, const TScanResult& result) {
    if (format_ == EFormat::Text) {
        errors_ += "fpstatus-decode: ";
        TextOrigin(origin, errors_);
        errors_ += ": ";
        AppendExplanation(errors_, result);
        AppendFrameHint(errors_, result);
        errors_ += '\n';
        // On a terminal both streams read in the order of the input; elsewhere the errors
        // wait for the next batch like the values do.
        if (out_.IsTerminal() || errors_.size() >= kBatchSize) Flush();
        return;
    }
    JsonOrigin(origin);
    batch_ += ",\"error\":\"";
    // AppendExplanation and AppendFrameHint append to a string, not to a batch; reusing this one
    // keeps its memory between failures.
    piece_.clear();
    AppendExplanation(piece_, result, true);
    AppendFrameHint(piece_, result);
    // Goes between the quotes with no escaping added here, so whatever is put in piece_ must
    // already fit inside a JSON string.
    batch_ += piece_;
    batch_ += "\",\"reason\":\"";
    batch_ += ReasonName(result.reason);
    batch_ += "\"}\n";
    if (batch_.size() >= kBatchSize) Flush();
}

// The text is written as given, so it must bring its own newline.
void TReport::Complaint(const std::string& text) {
    Flush();
    errors_ += text;
    Flush();
}

bool TReport::Flush() {
    if (writeFailure_.empty() && !batch_.empty() && !out_.Write(batch_.View()))
        writeFailure_ =
            "fpstatus-decode: ошибка записи в стандартный вывод: " + out_.Error() + "\n";
    // Also skipped when the write just above failed, so the first failure's message is the one
    // kept.
    if (writeFailure_.empty() && !errors_.empty() && !err_.Write(errors_))
        writeFailure_ =
            "fpstatus-decode: ошибка записи в стандартный поток ошибок: " + err_.Error() + "\n";
    // Cleared even after a failure: nothing is written twice, and memory does not grow while the
    // input is still being read.
    batch_.clear();
    errors_.clear();
    return writeFailure_.empty();
}

void TReport::PrepareAnew(const TOrigin& origin) {
    // Kept for comparison only, never read through. Prepare compares the address and length, not
    // the characters, so a file's name must stay in place and unchanged while its lines are
    // reported.
    preparedAt_ = origin.file.data();
    preparedKind_ = origin.kind;
    preparedFile_ = origin.file;
    textOrigin_ = OriginPrefix(origin);
    numberPrefix_.clear();
    if (style_.fileNames && origin.kind != TOrigin::EKind::Argument) {
        numberPrefix_ = origin.kind == TOrigin::EKind::File ? Printable(origin.file) : "-";
        numberPrefix_ += ':';
    }
    // Each text opens an object and stops where the number goes; the caller of JsonOrigin adds the
    // remaining members and the closing brace.
    switch (origin.kind) {
        case TOrigin::EKind::Argument:
            jsonOrigin_ = "{\"argument\":";
            break;
        case TOrigin::EKind::StandardInput:
            jsonOrigin_ = "{\"input\":\"-\",\"line\":";
            break;
        case TOrigin::EKind::File:
            jsonOrigin_ = "{\"input\":";
            AppendJsonString(jsonOrigin_, origin.file);
            jsonOrigin_ += ",\"line\":";
            break;
    }
}

template <class TOut>
void TReport::TextOrigin(const TOrigin& origin, TOut& out) {
    Prepare(origin);
    // A single argument or a line leaves last at 0 and takes the path below; arguments 2 to 7 read
    // as one give "аргументы 2–7".
    if (origin.last > origin.number) {
        out += "аргументы ";
        AppendNumber(out, origin.number);
        out += "–";
        AppendNumber(out, origin.last);
        return;
    }
    out += textOrigin_;
    // Both ways advance the same kept number, so counting up goes on when values and failures
    // alternate between the two streams.
    if constexpr (std::is_same_v<TOut, TBatch>)
        out.Commit(WriteLineNumber(out.Reserve(kNumberRoom), origin.number));
    else
        out += LineNumber(origin.number);
}

std::string_view TReport::LineNumber(std::uint64_t number) {
    // The length check rules out the first call, when there are no digits to count up; the zero
    // check rules out wrapping past the largest number. Any other jump or a repeat is formatted
    // afresh.
    if (number == number_ + 1 && number != 0 && numberLength_ > 0) {
        // For 199 both nines become zeros and the 1 before them turns into 2, giving 200.
        std::size_t digit = numberLength_;
        while (digit > 0 && numberText_[digit - 1] == '9') numberText_[--digit] = '0';
        if (digit > 0) {
            ++numberText_[digit - 1];
        } else {  // 9 to 10, 99 to 100: one digit more
            numberText_[0] = '1';
            // Every digit is zero by now, so 99 has become 00, then 10, and the zero added at the
            // end makes 100.
            numberText_[numberLength_++] = '0';
        }
    } else {
        const auto end =
            std::to_chars(numberText_.data(), numberText_.data() + kNumberRoom, number).ptr;
        numberLength_ = static_cast<std::size_t>(end - numberText_.data());
    }
    number_ = number;
    // Points into numberText_, so it holds only until the next number is made.
    return {numberText_.data(), numberLength_};
}

void TReport::JsonOrigin(const TOrigin& origin) {
    Prepare(origin);
    batch_ += jsonOrigin_;
    batch_.Commit(WriteLineNumber(batch_.Reserve(kNumberRoom), origin.number));
    if (origin.last > origin.number) {
        batch_ += ",\"last_argument\":";
        AppendNumber(batch_, origin.last);
    }
}

// The value's line and its bytes' lines come whole from the report kept for the value, in
// two pieces around what names where it came from; all of it is written at once.
void TReport::TextValue(const TOrigin& origin, const TStatusBytes& bytes) {
    // The kept text starts with the value itself, kValueLength characters long, which lets it be
    // split below without searching.
    const std::string_view report = text_.KeptReport(bytes);
    // The source follows the value in brackets unless it is an argument or the line number already
    // stands in front.
    const bool named = origin.kind != TOrigin::EKind::Argument && !style_.lineNumbers;
    // Comes before the room is added up, as it may change the lengths of numberPrefix_ and
    // textOrigin_.
    if (style_.lineNumbers || named) Prepare(origin);
    const auto put = [](char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    };
    // Each piece's room: the number's is its fixed copy, the rest are as long as they are.
    const std::size_t room = numberPrefix_.size() + kNumberRoom + 2 + kBold.size() + kPlain.size() +
                             2 + textOrigin_.size() + kNumberRoom + 1 + report.size() + 1;
    // Reserved once for the longest case, since `at` is a raw pointer that a later Grow would
    // leave dangling. A line number always copies kNumberRoom characters, and the pieces after it
    // overwrite the unused tail.
    char* at = batch_.Reserve(room);
    if (style_.lineNumbers) {
        at = put(WriteLineNumber(put(at, numberPrefix_), origin.number), ": ");
    }
    const std::string_view value(report.data(), status::kValueLength);
    const std::string_view lines(report.data() + value.size(), report.size() - value.size());
    if (style_.color) at = put(at, kBold);
    at = put(at, value);
    if (style_.color) at = put(at, kPlain);
    if (named) {
        at = put(at, " (");
        if (origin.last > origin.number) {  // a run of arguments: not from a line, as a rule
            // TextOrigin appends to the batch itself and may move its buffer, so what is written
            // so far is committed first and a new pointer taken after, with room for the bracket,
            // the lines and the last newline.
            batch_.Commit(at);
            TextOrigin(origin, batch_);
            at = batch_.Reserve(1 + report.size() + 1);
        } else {
            at = WriteLineNumber(put(at, textOrigin_), origin.number);
        }
        *at++ = ')';
    }
    at = put(at, lines);  // from the value line's end on
    *at++ = '\n';         // an empty line between values
    batch_.Commit(at);
}

void TReport::JsonValue(const TOrigin& origin, const TStatusBytes& bytes) {
    JsonOrigin(origin);
    // Starts with a comma and ends with the closing brace and newline, completing the object that
    // JsonOrigin opened.
    batch_ += JsonValueText(bytes);
}

// Holds nothing about the origin, so the same text serves every line on which the value is met.
const std::string& TReport::JsonValueText(const TStatusBytes& bytes) {
    return jsonValues_.Get(bytes, [this](std::string& text, const TStatusBytes& value) {
        text += ",\"value\":\"";
        status::AppendValue(text, value);
        text += "\",\"bytes\":[";
        bool first = true;
        for (std::size_t b = 0; b < value.size(); ++b) {
            const std::string& block = JsonBlock(b, value[b]);
            // Zero bytes are left out unless allLines is set, so a value of all zeros gives an
            // empty "bytes" array. Skipping before the comma is written keeps the separators
            // right.
            if (block.empty()) continue;
            if (!first) text += ',';
            first = false;
            text += block;
        }
        text += "]}\n";
    });
}

}  // namespace decode
