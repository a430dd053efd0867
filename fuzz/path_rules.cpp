// Fuzz target: the path rules over any text. A drive-name or name fault ends the run, which is
// an expected outcome; a result longer than its input is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/path_rules.h"
#include "frame/program_state.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::string output;
    static std::string error;
    platform::catchExits(true);
    platform::captureStandardStreams(&output, &error);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string result = config::normalisePath(text);
        if (result.size() > text.size() || !error.empty()) {
            std::abort();
        }
    } catch (const platform::ProcessExit& exit) {
        if (exit.code != 1 || error.find("ERROR - Invalid ") == std::string::npos) {
            std::abort();
        }
    }
    output.clear();
    error.clear();
    frame::resetProgramState();
    return 0;
}
