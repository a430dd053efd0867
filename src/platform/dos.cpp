// Placeholder DOS layer until the host implementation lands.
#include "platform/dos.h"

namespace platform {
void resetDrives() {}
void mountDrive(char, const std::filesystem::path&) {}
void loadUserDriveTable() {}
void setStartFromWorkingDirectory(const std::filesystem::path&) {}
// Drives count from 1 = A:, so 3 is C: and agrees with currentDirectory. As selectDrive changes
// nothing, selecting 4 and asking again still gives 3: D: does not exist.
int currentDrive() { return 3; }
void selectDrive(int) {}
std::string currentDirectory() { return "C:\\"; }
bool changeDirectory(std::string_view) { return false; }
// No match: state and found stay as the caller passed them.
bool findFirst(std::string_view, std::uint8_t, FindState&, FoundFile&) { return false; }
bool findNext(FindState&, FoundFile&) { return false; }
bool setFileAttributes(std::string_view, std::uint8_t) { return false; }
bool deleteFile(std::string_view) { return false; }
// No stream is ever handed out, so the calls below ignore theirs; -1 and true from atEndOfFile end
// a read loop at once.
DosFile* openFile(std::string_view, OpenMode) { return nullptr; }
int readChar(DosFile*) { return -1; }
std::size_t readBlock(DosFile*, void*, std::size_t) { return 0; }
bool seekFile(DosFile*, std::int64_t) { return false; }
bool atEndOfFile(DosFile*) { return true; }
bool writeText(DosFile*, std::string_view) { return false; }
bool printToFile(DosFile*, const char*, ...) { return false; }
bool closeFile(DosFile*) { return false; }
void closeAllFiles() {}
std::filesystem::path hostPathOf(std::string_view) { return {}; }
}
