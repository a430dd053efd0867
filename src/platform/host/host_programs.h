// Other programs, for kestrel-play: where this executable lives, running a program and
// waiting for it, and handing this process over to another program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The file of the running executable (links resolved); empty when the system does not say.
std::filesystem::path ownExecutable();

// Whether path is a regular file this process may execute.
bool isExecutableFile(const std::filesystem::path& path);

// This process's id, which a program keeps after replaceProcess.
int processId();

// Whether a process with this id is running.
bool processRunning(int id);

// Runs the program at path with the arguments (its argv[0] is path), with this process's
// standard streams and working directory, and waits for it. Meanwhile TERM, HUP and INT that
// reach this process are passed to the program (so the caller ends only after it, with its
// code), QUIT reaches only the program, and should this process end anyway (KILL) the program
// gets HUP (PR_SET_PDEATHSIG). Its exit code, 128 + the signal's number when a signal ended it,
// or -1 when it could not be started.
int runProgram(const std::string& path, const std::vector<std::string>& arguments);

// Flushes the standard streams and replaces this process with the program at path (argv[0]
// name, then arguments), started in directory (empty: the current one). Returns only when
// that fails.
void replaceProcess(const std::string& path, const std::string& name,
                    const std::vector<std::string>& arguments, const std::string& directory);

} // namespace platform
