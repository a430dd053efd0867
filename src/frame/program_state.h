// The reset of all program-wide state, so that a test can run the program again in process.
#pragma once

namespace frame {

void resetProgramState();

} // namespace frame
