// The messages with which kestrel-play's reading of a launch as DOS runs it ends the run, each
// one line on the standard error stream and exit code 1. kestrel-play's other messages are in
// play/play_messages.h. Text of the launch files in them goes through core::shownText.
#pragma once

namespace launch::msg {

inline constexpr const char* LaunchFileMissing =
    "kestrel-play: %s, a file of the launch, is not there\n";
inline constexpr const char* LaunchFileNotRegular =
    "kestrel-play: %s, a file of the launch, is not a regular file\n";
inline constexpr const char* LaunchFileUnreadable = "kestrel-play: %s cannot be read\n";
inline constexpr const char* NoProgramLine =
    "kestrel-play: %s starts no program (no \"ECHO.| DOOM\" line)\n";
inline constexpr const char* NoSuchDrive =
    "kestrel-play: %s changes to drive %c:, which the drive table does not map\n";
inline constexpr const char* NoSuchDirectory =
    "kestrel-play: %s changes to %s, which is not there\n";

} // namespace launch::msg
