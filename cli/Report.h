#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Explanation.h"
#include "Output.h"
#include "StatusReport.h"
#include "ValueScanner.h"

// What the program prints for each value read: a block of text for a person, or one JSON
// object per line for a script.
namespace decode {

// Where a value came from: a value argument, or a line of a file or of standard input.
struct TOrigin {
    enum class EKind { Argument, StandardInput, File };
    EKind kind = EKind::Argument;
    std::string_view file;     // for EKind::File, as the user named it
    std::uint64_t number = 0;  // the argument's position or the line's number, from 1
    std::uint64_t last = 0;    // arguments read as one line: the last one's position
};

// How text output looks, besides the values themselves.
struct TReportStyle {
    bool allLines = false;     // all 48 lines, the set ones ticked
    bool lineNumbers = false;  // each result starts with its line number
    bool fileNames = false;    // ... and its file's name
    bool color = false;        // escape sequences for a terminal
};

// The reading rule, which the windows share (reading/).
using reading::AppendExplanation;
using reading::EReason;
using reading::Explain;
using reading::kMaxLineLength;
using reading::kRunTextLimit;
using reading::ReasonName;
using reading::ScanLine;
using reading::TRun;
using reading::TScanResult;
using reading::TScanRules;
using status::TStatusBytes;

// The conditions that appeared (+) and went (-) from `before` to `after`: text lines, or the
// JSON members "appeared" and "disappeared" (with a comma in front).
void AppendChangeLines(std::string& out, const TStatusBytes& before, const TStatusBytes& after,
                       bool color);
void AppendChangeJson(std::string& out, const TStatusBytes& before, const TStatusBytes& after);

// The bytes gathered for one write of standard output, appended to in place: a value's text
// is copied once, from where it is kept into the batch, and the batch is written as it stands.
class TBatch {
public:
    TBatch();
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::string_view View() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }
    // Room for `count` more bytes, to be written from the pointer returned; Commit then takes
    // what was written, up to its end.
    char* Reserve(std::size_t count) {
        if (capacity_ - size_ < count) Grow(count);
        return data_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    TBatch& operator+=(std::string_view text) {
        std::memcpy(Reserve(text.size()), text.data(), text.size());
        size_ += text.size();
        return *this;
    }
    TBatch& operator+=(char c) {
        *Reserve(1) = c;
        ++size_;
        return *this;
    }

private:
    void Grow(std::size_t count);
    static constexpr std::size_t kFirstCapacity = 1 << 16;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class TReport {
public:
    enum class EFormat { Text, Json };
    TReport(EFormat format, const TReportStyle& style, IOutput& out, IOutput& err);
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Output is gathered and written in batches, except on a terminal, where each failure
    // in text form is shown at once, after the values before it.
    void Value(const TOrigin& origin, const TStatusBytes& bytes);
    void Failure(const TOrigin& origin, const TScanResult& result);
    // With --changes: a value whose conditions differ from the previous one's (none for the
    // first), with what appeared and what went.
    void Change(const TOrigin& origin, const std::optional<TStatusBytes>& before,
                const TStatusBytes& after);
    // A line of standard error of the program's own, in order with the rest.
    void Complaint(const std::string& text);
    // Writes what is gathered, as before waiting for more input; false once a write failed,
    // after which nothing more is written.
    bool Flush();
    // The message for the first write that failed; empty while all went well.
    const std::string& WriteFailure() const { return writeFailure_; }

private:
    void TextValue(const TOrigin& origin, const TStatusBytes& bytes);
    void JsonValue(const TOrigin& origin, const TStatusBytes& bytes);
    template <class TOut>
    void TextOrigin(const TOrigin& origin, TOut& out);
    void JsonOrigin(const TOrigin& origin);
    // Makes the texts that name the origin's input, unless they are those of its last one.
    void Prepare(const TOrigin& origin) {
        // The same file's name is the same string on every line: its address tells.
        if (origin.kind != preparedKind_ || origin.file.data() != preparedAt_ ||
            origin.file.size() != preparedFile_.size() || textOrigin_.empty())
            PrepareAnew(origin);
    }
    void PrepareAnew(const TOrigin& origin);
    // The digits of a line's number, at the start of numberText_ (see there). Lines come one
    // after another: the next number's text is the last one's, counted up.
    std::string_view LineNumber(std::uint64_t number);
    // The same digits written at `at`, which has room for kNumberRoom characters; returns
    // their end. Counted up in the copy and then in numberText_: a copy that read a digit just
    // written would wait for it.
    char* WriteLineNumber(char* at, std::uint64_t number) {
        if (number == number_ + 1 && number != 0 && numberLength_ > 0 &&
            numberText_[numberLength_ - 1] != '9') {
            std::memcpy(at, numberText_.data(), kNumberRoom);
            numberText_[numberLength_ - 1] = ++at[numberLength_ - 1];
            number_ = number;
            return at + numberLength_;
        }
        const std::size_t digits = LineNumber(number).size();
        std::memcpy(at, numberText_.data(), kNumberRoom);
        return at + digits;
    }

    EFormat format_;
    TReportStyle style_;
    IOutput& out_;
    IOutput& err_;
    static constexpr std::size_t kBatchSize = 1 << 20;
    TBatch batch_;        // for standard output
    std::string errors_;  // for standard error
    std::string piece_;   // what is made apart before it joins the batch
    std::string writeFailure_;
    // What names the current input, made safe once per file rather than once per line.
    TOrigin::EKind preparedKind_ = TOrigin::EKind::Argument;
    std::string preparedFile_;
    const char* preparedAt_ = nullptr;
    // The last number's digits, from the start; the rest is room that is copied along with
    // them, so that the copy has a fixed length.
    static constexpr std::size_t kNumberRoom = 24;
    std::array<char, kNumberRoom> numberText_{};
    std::size_t numberLength_ = 0;
    std::uint64_t number_ = 0;
    std::string textOrigin_;    // up to the number: "журнал.log, строка "
    std::string jsonOrigin_;    // up to the number: {"input":"журнал.log","line":
    std::string numberPrefix_;  // with --line-number: "журнал.log:"
    // The text form's lines of a value; it keeps the reports of recent values whole.
    status::TReportText text_;
    // With --json, what follows a value's origin: its value and bytes, to the line's end.
    const std::string& JsonValueText(const TStatusBytes& bytes);
    status::TValueTexts jsonValues_;
    // With --changes, each bit's line for when it appeared and when it went, and its JSON
    // object, made at the first change: a log prints the same few changes many times.
    void MakeChangeTexts();
    std::array<std::string, 2 * status::kByteCount * status::kLineCount> changeLines_;
    std::array<std::string, status::kByteCount * status::kLineCount> changeObjects_;
    // A byte's JSON object for each of its 256 values.
    const std::string& JsonBlock(std::size_t byteIndex, std::uint8_t value);
    std::string MakeJsonBlock(std::size_t byteIndex, std::uint8_t value) const;
    status::TByteBlocks jsonBlocks_;
};

}  // namespace decode
