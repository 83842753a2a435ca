/*
 * Joins fixed Russian words with lookups in the status layout.
 */
#include "AccessibleNames.h"

#include "StatusLayout.h"

namespace form {

// Nothing here checks byteNumber; it must already be within 1..6.
std::string ListAccessibleName(int byteNumber) {
    return "Байт " + std::to_string(byteNumber) + ", " +
           std::string(status::StatusLayout(byteNumber).heading);
}

std::string LineAccessibleDescription(int line) {
    return "бит " + std::to_string(status::BitOfLine(line));
}

}  // namespace form
