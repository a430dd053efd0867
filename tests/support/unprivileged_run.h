// Runs a piece of a test as an ordinary user: root passes every permission check, so a test of
// an unwritable or unlistable directory must drop root's privileges first.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "support/fault_injection.h"

namespace testsupport {

// Runs body in a forked child that has dropped root's privileges (or as it is, when the tests
// do not run as root). body returns "" when all is well, else what went wrong, which the test
// shows. Skips the test when privileges cannot be dropped here.
inline void runUnprivileged(const std::function<std::string()>& body) {
    if (!testsupport::canRunUnprivileged()) {
        GTEST_SKIP() << "root cannot drop to uid 65534 here, and root passes every permission "
                        "check: this case cannot be made";
    }
    EXPECT_EXIT(
        {
            if (!testsupport::dropPrivileges()) {
                std::fputs("cannot drop privileges", stderr);
                std::_Exit(2);
            }
            const std::string failure = body();
            std::fputs(failure.c_str(), stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace testsupport
