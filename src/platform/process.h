// End of the process and the standard streams, both redirectable for in-process tests.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Thrown by exitProcess while exits are caught (tests).
struct ProcessExit {
    int code = 0;
};

// Flushes the standard streams and ends the process; while exits are caught it throws
// ProcessExit instead.
[[noreturn]] void exitProcess(int code);

// Sets up the host process for the program: writes past a file-size limit fail as errors, and
// every signal whose default ends the process (and was not ignored at the start) first removes
// the temporary files of unfinished writes, then ends the process as it would have; so does an
// exit. Handlers installed later must hand such a signal on to the action they found.
void prepareHostProcess();

// The value of a variable of the process's environment; empty when it is not set.
std::string environmentValue(const char* name);

// Sets a variable of the process's environment, for the programs it starts from then on.
void setEnvironmentValue(const char* name, const char* value);

// Tests turn exits into ProcessExit exceptions.
void catchExits(bool enabled);

// Writes to the standard output and error streams (or to the capture strings when set).
void writeStandardOutput(std::string_view text);
void writeStandardError(std::string_view text);

// Captures both streams into strings; nullptr writes to the real stream again.
void captureStandardStreams(std::string* output, std::string* error);

// Hooks run by exitProcess before the process ends (the terminal restore registers here).
using ExitHook = void (*)();
void addExitHook(ExitHook hook);

} // namespace platform
