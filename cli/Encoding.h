#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Simd.h"

// The code pages fpstatus-decode writes and reads besides UTF-8, and which one a stream gets.
namespace decode {
inline constexpr unsigned kUtf8CodePage = 65001;

// What a standard stream of the program is.
enum class EStreamKind { Console, Pipe, File, Other };
// --encoding: the bytes of text written to a pipe or a file.
enum class ETextEncoding { Auto, Utf8, Cp866, Cp1251 };

struct TOutputChoice {
    bool console = false;  // written as text to the console, which shows it whatever its code page
    unsigned codePage = kUtf8CodePage;  // the bytes otherwise
};

// How a stream is written. A console shows text as it is; --json is UTF-8 everywhere else;
// --encoding names the code page; without it a pipe follows the code page of the console the
// program runs in (its reader is more, findstr or sort, which read that), and a file or a pipe
// without a console is UTF-8 (Notepad, editors, other programs).
TOutputChoice ChooseOutput(EStreamKind kind, ETextEncoding encoding, bool json,
                           std::optional<unsigned> consoleCodePage);

// Whether text in `codePage` can be written without the system's help: UTF-8, 866, 1251.
bool KnownCodePage(unsigned codePage);
// UTF-8 `text` in code page 866 or 1251, '?' for what it cannot hold (and for broken UTF-8);
// in UTF-8 as it is.
void AppendInCodePage(std::string& out, std::string_view text, unsigned codePage);
// Whether `text` is well-formed UTF-8 throughout, as status::NextUtf8 reads it: with the widest
// vector instructions the processor has, since every line of a log is asked.
bool IsUtf8(std::string_view text);
// The same in the way of `level` alone, which HasSimd must allow: the tests hold every way to
// the same answers.
bool IsUtf8(std::string_view text, reading::ESimd level);
// Text of code page 1251 as UTF-8 (0x98, which the code page leaves out, as U+FFFD).
void AppendFromWindows1251(std::string& out, std::string_view text);

}  // namespace decode
