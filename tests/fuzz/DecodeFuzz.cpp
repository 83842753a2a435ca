#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../cli/JsonReader.h"
#include "FuzzCheck.h"
#include "Program.h"
#include "Utf8.h"

// The whole program on any bytes as standard input, with options picked by the first byte.
// Fed in one piece and in pieces of random sizes, and with or without the fast reading, it
// prints the same bytes and exits 0 exactly when it printed a value; with --json every input
// line gives at most one object (with --verbose exactly one), in order, that a strict reader
// accepts.
namespace {

class TOutput : public decode::IOutput {
public:
    bool Write(std::string_view more) override {
        text += more;
        return true;
    }
    std::string text;
};

class TInput : public decode::IInput {
public:
    TInput(std::string_view bytes, std::uint32_t seed) : bytes_(bytes), seed_(seed) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        std::size_t count = bytes_.size();
        if (seed_ != 0) {
            // A small generator of its own: pieces of 1 to 64 bytes, or a long one now and then.
            seed_ = seed_ * 1103515245u + 12345u;
            count = (seed_ >> 16) % 8 == 0 ? 4096 : (seed_ >> 16) % 64 + 1;
        }
        count = std::min({count, size, bytes_.size()});
        std::copy_n(bytes_.data(), count, buffer);
        bytes_.remove_prefix(count);
        return count;
    }
    std::string Error() const override { return {}; }

private:
    std::string_view bytes_;
    std::uint32_t seed_;
};

class TSystem : public decode::ISystem {
public:
    TSystem(std::string_view input, std::uint32_t seed) : in_(input, seed) {}
    std::unique_ptr<decode::IInput> Open(const std::string&, std::string& error) override {
        error = "нет такого файла";
        return nullptr;
    }
    decode::IInput& StandardInput() override { return in_; }
    decode::IOutput& Out() override { return out; }
    decode::IOutput& Err() override { return err; }
    std::optional<std::string> Variable(const std::string&) const override { return {}; }
    TOutput out, err;

private:
    TInput in_;
};

void CheckUtf8(const std::string& text, const char* stream) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t pos = 0; pos < text.size();)
        FUZZ_CHECK(fuzzutf8::DecodeOne(bytes, text.size(), pos) != fuzzutf8::kReplacement,
                   "standard %s is not UTF-8 near byte %zu", stream, pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned flags = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> args;
    const bool json = flags & 1;
    if (json) args.push_back("--json");
    if (flags & 2) args.push_back("--all");
    if (flags & 4) args.push_back("-n");
    if (flags & 8) args.push_back("--at=" + std::to_string((flags >> 5) + 1));
    if (flags & 16) args.push_back("--bit=" + std::to_string((flags >> 5) % 6 + 1) + ".2");
    const bool verbose = flags & 32;
    if (verbose) args.push_back("--verbose");

    TSystem whole(input, 0);
    const int status = decode::RunDecode(args, whole);
    const std::uint32_t seed = static_cast<std::uint32_t>(size) * 2654435761u + flags + 1;
    TSystem pieces(input, seed);
    FUZZ_CHECK(decode::RunDecode(args, pieces) == status, "the exit status depends on reads");
    FUZZ_CHECK(pieces.out.text == whole.out.text, "standard output depends on reads");
    FUZZ_CHECK(pieces.err.text == whole.err.text, "standard error depends on reads");
    // The fast reading changes nothing that the program prints.
    TSystem full(input, 0);
    FUZZ_CHECK(decode::RunDecode(args, full, false) == status,
               "the exit status depends on the fast reading");
    FUZZ_CHECK(full.out.text == whole.out.text, "standard output depends on the fast reading");
    FUZZ_CHECK(full.err.text == whole.err.text, "standard error depends on the fast reading");
    CheckUtf8(whole.out.text, "output");
    CheckUtf8(whole.err.text, "error");
    // As grep's: 0 exactly when a value was printed (no input here fails to be read or
    // written, so never 2).
    const bool printed =
        json ? whole.out.text.find("\"value\":\"") != std::string::npos : !whole.out.text.empty();
    FUZZ_CHECK(status == (printed ? 0 : 1), "exit status %d, though %s value was printed", status,
               printed ? "a" : "no");

    // A stream that starts with a byte-order mark is UTF-16: its lines are not these.
    const bool utf16 = input.size() >= 2 && ((input[0] == '\xFF' && input[1] == '\xFE') ||
                                             (input[0] == '\xFE' && input[1] == '\xFF'));
    if (!json || (flags & 16) || utf16) return 0;
    std::size_t lines = 0;
    for (const char c : input) lines += c == '\n';
    if (!input.empty() && input.back() != '\n') ++lines;
    std::size_t objects = 0;
    double previous = 0;
    std::string_view out = whole.out.text;
    for (std::size_t end; (end = out.find('\n')) != std::string_view::npos;
         out.remove_prefix(end + 1)) {
        const auto object = jsontest::TReader::Parse(out.substr(0, end));
        FUZZ_CHECK(object && object->IsObject(), "line %zu of the output is not a JSON object",
                   objects + 1);
        const double line = (*object)["line"].Number();
        // Quiet, ordinary lines give none; with --verbose every line gives one.
        FUZZ_CHECK(verbose ? line == static_cast<double>(objects + 1) : line > previous,
                   "object %zu names another line", objects + 1);
        previous = line;
        FUZZ_CHECK(object->Has("value") != object->Has("error"), "object %zu is neither",
                   objects + 1);
        ++objects;
    }
    FUZZ_CHECK(out.empty(), "the output does not end with a newline");
    FUZZ_CHECK(verbose ? objects == lines : objects <= lines, "%zu lines gave %zu objects", lines,
               objects);
    FUZZ_CHECK(
        whole.err.text.empty() || whole.err.text ==
                                      "fpstatus-decode: стандартный ввод: не UTF-8, читается как "
                                      "Windows-1251\n",
        "--json wrote to standard error");
    return 0;
}
