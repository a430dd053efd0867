// Runs the whole program in process: scripted input, the memory display, captured streams, and
// the exit code caught.
#pragma once

#include <string>
#include <vector>

#include "support/memory_display.h"
#include "support/scripted_input.h"

namespace testsupport {

struct RunResult {
    int exitCode = -1;
    std::string output;
    std::string error;
};

// Resets all program state, installs the devices (input may be nullptr: no keys, no mouse),
// and runs kestrelMain with the arguments after the program name. The drives and the start
// directory must be set up before (DosTree::startIn).
RunResult runProgram(const std::vector<std::string>& arguments, MemoryDisplay* display = nullptr,
                     ScriptedInput* input = nullptr);

// Everything reset and the devices of a unit test installed, exits caught, streams captured.
// Undone by the destructor.
class InProcess {
  public:
    explicit InProcess(MemoryDisplay* display = nullptr, ScriptedInput* input = nullptr);
    ~InProcess();
    InProcess(const InProcess&) = delete;
    InProcess& operator=(const InProcess&) = delete;
    std::string output;
    std::string error;
};

// Runs a callable that is expected to end the process; returns its exit code, or -1 when it
// returned.
template <typename Body> int exitCodeOf(Body&& body);

} // namespace testsupport

#include "platform/process.h"

template <typename Body> int testsupport::exitCodeOf(Body&& body) {
    try {
        body();
    } catch (const platform::ProcessExit& exit) {
        return exit.code;
    }
    return -1;
}
