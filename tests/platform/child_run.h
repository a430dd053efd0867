// Runs a piece of a test in a forked child with a time limit: an attempt that would hang (a
// fifo that waits for a writer) or end the process (a signal) cannot take the test with it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace platformtest {

// How a body run in a child ended.
struct ChildEnd {
    bool finished = false; // false: still running after the time allowed, then killed
    int exitCode = -1;     // -1: ended by a signal
    int signal = 0;        // the signal that ended it
};

// Runs body in a forked child (its return value is the exit code) and waits for it up to a
// time limit.
inline ChildEnd runInChild(const std::function<int()>& body, std::chrono::milliseconds limit) {
    const pid_t child = fork();
    if (child == 0) {
        std::_Exit(body());
    }
    ChildEnd end;
    if (child < 0) {
        return end;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            end.finished = true;
            end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return end;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace platformtest
