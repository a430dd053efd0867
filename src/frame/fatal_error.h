// The one way out on an error, and the release of every file and heap record.
#pragma once

namespace frame {

// Restores the start-up video mode when the menu had set it, writes the message on the standard
// error stream, returns to the start drive and directory, releases everything and ends the
// process with exitCode. Never returns.
[[noreturn]] void fatalError(int exitCode, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Closes every open file and frees the WAD directory, catalogue and AUTOINCLUDE records, each
// list from its last record to its first.
void releaseAll();

} // namespace frame
