// Placeholder until this stage is built.
#include "launch/launch_script_writer.h"

#include "frame/fatal_error.h"
#include "platform/process.h"
namespace launch {
void writeLaunchScript() { frame::releaseAll(); platform::exitProcess(0); }
}
