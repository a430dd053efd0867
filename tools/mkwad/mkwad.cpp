// mkwad: writes WAD files from a short description, for tests, the demo and the benchmarks.
//
//   mkwad OUT.WAD [OPTION...] [LUMP...]
//   mkwad --from FILE
//   mkwad --help        (the usage, on the standard output)
//
// LUMP is NAME, NAME:SIZE, NAME@POS or NAME:SIZE@POS, optionally followed by *N for N copies
// (N up to 1048576).
// NAME has at most 8 characters and is written as given (letter case kept, zero-padded; a name
// of 8 characters has no zero byte). SIZE bytes of zero data are written for the lump (default
// 0). POS is the file position stored in the directory entry (default: where the lump's data
// lies, never 0), so E1M1@0 or S_START@0 makes a marker at position 0.
//
// The file holds the 12-byte header, the lumps' data in order, then the directory.
// OPTION:
//   --iwad          identification "IWAD" (default "PWAD")
//   --magic=TEXT    identification written as the first 4 bytes of TEXT, zero-padded
//   --count=N       lump count written in the header (may be 0 or negative); default: the lumps
//   --dirofs=N      directory offset written in the header; default: the real one
//   --truncate=N    the finished file is cut to N bytes (a short header, a cut-off directory)
//
// With --from, FILE holds one WAD per line, "OUT.WAD [OPTION...] [LUMP...]"; blank lines and
// lines starting with '#' are skipped. Parent directories of every OUT.WAD are created.
//
// Examples:
//   mkwad MAP.WAD E1M1 THINGS:10 LINEDEFS:14 SIDEDEFS VERTEXES SEGS SSECTORS NODES SECTORS
//   mkwad SPR.WAD S_START@0 TROOA1:64*20 S_END@0
//   mkwad SHORT.WAD --truncate=8
//   mkwad BIG.WAD --count=5 E1M1        (the directory is cut off after one entry)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "wad_layout.h"

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// One WAD from its words: the output path, then options and lumps.
bool makeWad(const std::vector<std::string>& words, const std::string& where) {
    if (words.empty()) {
        std::cerr << "mkwad: " << where << ": no output file\n";
        return false;
    }
    mkwad::WadLayout layout;
    std::string error;
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (!mkwad::parseWadArguments(rest, layout, error)) {
        std::cerr << "mkwad: " << where << ": " << error << "\n";
        return false;
    }
    if (!writeFile(words[0], mkwad::wadBytes(layout))) {
        std::cerr << "mkwad: cannot write " << words[0] << "\n";
        return false;
    }
    return true;
}

bool makeFromFile(const std::string& listPath) {
    std::ifstream in(listPath);
    if (!in) {
        std::cerr << "mkwad: cannot read " << listPath << "\n";
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::vector<std::string> words = mkwad::splitWords(line);
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (!makeWad(words, listPath + ":" + std::to_string(lineNumber))) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    constexpr const char* Usage =
        "usage: mkwad OUT.WAD [--iwad] [--magic=XXXX] [--count=N] [--dirofs=N] "
        "[--truncate=N] NAME[:SIZE][@POS][*N]...\n"
        "       mkwad --from FILE\n";
    if (words.empty()) {
        std::cerr << Usage;
        return 2;
    }
    // A lone --help asks for the usage; as a first word it would name the WAD written.
    if (words.size() == 1 && words[0] == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (words[0] == "--from") {
        if (words.size() != 2) {
            std::cerr << "mkwad: --from takes one file\n";
            return 2;
        }
        return makeFromFile(words[1]) ? 0 : 1;
    }
    return makeWad(words, "command line") ? 0 : 1;
}
