// The program's entry: start-up, command line and the fixed order of stages.
#pragma once

namespace frame {

// Runs the whole program. Never returns: both ends leave through exitProcess.
[[noreturn]] void kestrelMain(int argc, const char* const* argv);

} // namespace frame
