// printf-style formatting into std::string.
#include "core/text_format.h"

#include <cstdio>

namespace core {

// Formats in two passes, one to measure and one to write. Measuring uses up a va_list, so it works
// on a copy and leaves arguments for the second pass.
std::string formatTextV(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length, a formatting error, also gives an empty string.
    if (length <= 0) {
        return {};
    }
    // One byte more for the null that vsnprintf writes: "42" takes 3 bytes, then is cut back to 2.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

} // namespace core
