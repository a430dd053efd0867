// printf-style formatting into std::string, for the program's own format texts.
#pragma once

#include <cstdarg>
#include <string>

namespace core {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list arguments);

} // namespace core
