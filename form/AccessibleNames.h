#pragma once

#include <string>

// What a screen reader says for the lists, in both window shells (UTF-8).
namespace form {

// "Байт 4, Состояние переключателей": the list of status byte 1..6, by its byte and heading.
std::string ListAccessibleName(int byteNumber);
// "бит 7" for line 0: a line described by the bit it stands for.
std::string LineAccessibleDescription(int line);

}  // namespace form
