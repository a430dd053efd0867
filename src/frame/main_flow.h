// The program's entry: start-up, command line and the fixed order of stages.
#pragma once

namespace frame {

// Runs the whole program. Never returns: both ends leave through exitProcess.
[[noreturn]] void kestrelMain(int argc, const char* const* argv);

// The end of a run whose menu ended with the start command: the display restored, the launch
// files written, one line on standard output saying where they are, everything released, exit
// code 0. A file that cannot be written ends the run with exit code 1 instead.
[[noreturn]] void endWithLaunch();

} // namespace frame
