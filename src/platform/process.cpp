// Process exit and the standard streams.
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// Ends the process and writes its standard streams, both of which a caller can redirect through
// the state kept here. A flag turns an exit into a thrown ProcessExit, and two borrowed string
// pointers, which must outlive the capture, take the output instead.
bool exitsCaught = false;
std::string* capturedOutput = nullptr;
std::string* capturedError = nullptr;
std::vector<ExitHook> exitHooks;

void writeStream(std::FILE* stream, std::string* capture, std::string_view text) {
    if (capture != nullptr) {
        capture->append(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

void exitProcess(int code) {
    // Hooks run newest first and on a caught exit too. The list is not emptied, so a second
    // exitProcess after a caught one runs them again.
    for (auto hook = exitHooks.rbegin(); hook != exitHooks.rend(); ++hook) {
        (*hook)();
    }
    if (exitsCaught) {
        throw ProcessExit{code};
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

void catchExits(bool enabled) {
    exitsCaught = enabled;
}

void writeStandardOutput(std::string_view text) {
    writeStream(stdout, capturedOutput, text);
    if (capturedOutput == nullptr) {
        std::fflush(stdout);
    }
}

void writeStandardError(std::string_view text) {
    writeStream(stderr, capturedError, text);
}

void captureStandardStreams(std::string* output, std::string* error) {
    capturedOutput = output;
    capturedError = error;
}

void addExitHook(ExitHook hook) {
    for (ExitHook existing : exitHooks) {
        if (existing == hook) {
            return;
        }
    }
    exitHooks.push_back(hook);
}

} // namespace platform
