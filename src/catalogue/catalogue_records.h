// The records of the WAD catalogue and the program-wide arrays that own them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos.h"

namespace catalogue {

// Kinds of resources that a WAD file carries, as bits of WadEntry::contentKinds.
enum ContentKind : std::uint8_t {
    KindPalette = 0x01,
    KindDemos = 0x02,
    KindSounds = 0x04,
    KindMusic = 0x08,
    KindSprites = 0x10,
    KindGraphics = 0x20,
};

// One WAD file of the catalogue.
struct WadEntry {
    std::uint8_t drive = 0;  // 0 = the start drive, 1 = A:, ...
    std::string directory;   // as the WadDirectory path: no drive letter, "." = current
    std::string fileName;    // 8.3, upper case: MYMAP.WAD
    std::string displayName; // fileName without ".WAD", padded to 8
    std::string infoText;    // exactly 16 characters
    std::uint8_t contentKinds = 0;
    std::uint32_t mapMask = 0; // bit 9*(episode-1) + (map-1)
    bool selected = false;
    // The host file that the search found (unknown for entries read from the WAD info file):
    // deletion, AUTO SELECT and the launch files ask the DOS layer for its current name by it.
    platform::FileIdentity identity;
};

// One directory to search.
struct WadDirectory {
    std::uint8_t drive = 0;
    std::string path; // without drive letter; "." = current directory of the drive
    std::uint8_t searchSubdirs = 0;
};

constexpr int MaxWadEntries = 1000;
constexpr int MaxWadDirectories = 400;
constexpr int MaxAutoIncludes = 5;
// The smallest file that the search takes for a WAD: one that holds a WAD header.
constexpr std::int32_t MinimumWadSize = 12;

// Limits of the DOS texts that the records hold.
constexpr std::size_t MaxDirectoryLength = 129;
constexpr std::size_t MaxFileNameLength = 12;
constexpr std::size_t InfoTextLength = 16;
constexpr std::size_t DisplayNameLength = 8;

extern std::array<std::unique_ptr<WadEntry>, MaxWadEntries> entries;
extern std::int16_t entryCount;
extern std::array<std::unique_ptr<WadDirectory>, MaxWadDirectories> wadDirectories;
extern std::int16_t wadDirectoryCount;
extern std::array<std::unique_ptr<WadEntry>, MaxAutoIncludes> autoIncludes;
extern std::int16_t autoIncludeCount;

// A new record, or the end of the run with "FATAL ERROR - Out of memory\n".
std::unique_ptr<WadEntry> newWadEntry();
std::unique_ptr<WadDirectory> newWadDirectory();

// The display name of a file name: without its last four characters, padded to 8.
std::string displayNameOf(const std::string& fileName);

// Frees the counted records of the three arrays, each from the last to the first, and sets the
// counts to 0.
void releaseCatalogue();

} // namespace catalogue
