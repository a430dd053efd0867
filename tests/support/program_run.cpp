// In-process runs of the whole program.
#include "support/program_run.h"

#include "frame/main_flow.h"
#include "frame/program_state.h"
#include "platform/devices.h"
#include "platform/process.h"

namespace testsupport {

// Prepares the process-wide state that lets the whole program run inside a test, and undoes it
// when the object goes. The program's state is reset before the devices, the exit catching and the
// stream capture are put in place, and the destructor releases these in reverse order. runProgram
// wraps one run in such an object and returns its exit code and captured text.
InProcess::InProcess(MemoryDisplay* display, ScriptedInput* input) {
    frame::resetProgramState();
    platform::installDevices(display, input, input);
    platform::catchExits(true);
    platform::captureStandardStreams(&output, &error);
}

InProcess::~InProcess() {
    platform::captureStandardStreams(nullptr, nullptr);
    platform::catchExits(false);
    platform::installDevices(nullptr, nullptr, nullptr);
    frame::resetProgramState();
}

RunResult runProgram(const std::vector<std::string>& arguments, MemoryDisplay* display,
                     ScriptedInput* input) {
    RunResult result;
    InProcess run(display, input);
    std::vector<const char*> argv{"KESTREL"};
    for (const std::string& argument : arguments) {
        // These pointers lead into the caller's strings, which must stay unchanged until the run
        // ends.
        argv.push_back(argument.c_str());
    }
    result.exitCode =
        exitCodeOf([&] { frame::kestrelMain(static_cast<int>(argv.size()), argv.data()); });
    // Copied while run is still alive, as its strings go with it on return.
    result.output = run.output;
    result.error = run.error;
    return result;
}

} // namespace testsupport
