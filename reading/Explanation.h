#pragma once

#include <string>
#include <string_view>

#include "ValueScanner.h"

// Why a line holds no value, in Russian: what was found and what was expected. The same words
// on the command line and in the windows.
namespace reading {

std::string Explain(const TScanResult& result);
// With `json`, the line's own text in it is escaped for a JSON string (the program's words
// need no escaping).
void AppendExplanation(std::string& out, const TScanResult& result, bool json = false);
// A short stable name of the reason, for scripts.
std::string_view ReasonName(EReason reason);

// Russian agreement of a noun with a count: 1 байт, 2 байта, 5 байт, 11 байт, 21 байт.
void AppendCount(std::string& out, std::uint64_t n, std::string_view one, std::string_view few,
                 std::string_view many);

}  // namespace reading
