// Process set-up on the host.
#include <csignal>

#include "platform/process.h"

namespace platform {

void prepareHostProcess() {
    // Past a file-size limit a write must fail with an error the program reports (the disk-full
    // and info-file messages), not end the process half-way with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
