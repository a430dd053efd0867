// The benchmarks' corpus: 1000 WAD files of every kind in nested directories, the same on every
// run, written by mkwad.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace benchcorpus {

namespace fs = std::filesystem;

constexpr int WadCount = 1000;

// A fixed sequence, so that every run builds the same corpus.
struct Random {
    std::uint32_t state = 12345;
    int below(int limit) {
        state = state * 1103515245U + 12345U;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(limit));
    }
    int between(int low, int high) { return low + below(high - low + 1); }
};

inline const char* const MapLumps[] = {"THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                       "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};
inline const char* const SpritePrefixes[] = {"TROO", "SARG", "POSS", "BOSS",
                                             "SKUL", "HEAD", "PLAY"};

// A map WAD of 1 to 27 maps: 11 to 297 lumps.
inline std::string mapWad(Random& random) {
    std::string words;
    const int maps = random.between(1, 27);
    const int first = random.below(28 - maps);
    for (int k = first; k < first + maps; ++k) {
        words += " E" + std::to_string(k / 9 + 1) + "M" + std::to_string(k % 9 + 1);
        for (const char* lump : MapLumps) {
            words += " " + std::string(lump) + ":" + std::to_string(random.between(20, 900));
        }
    }
    if (random.below(3) == 0) {
        words += " D_RUNNIN:9000 DSPISTOL:3000";
    }
    return words;
}

inline std::string soundWad(Random& random) {
    std::string words;
    for (int i = random.between(10, 90); i > 0; --i) {
        words += " DS" + std::to_string(i) + ":" + std::to_string(random.between(800, 6000));
    }
    return words;
}

inline std::string musicWad(Random& random) {
    std::string words = " GENMIDI:11908";
    for (int i = random.between(3, 30); i > 0; --i) {
        words += " D_M" + std::to_string(i) + ":" + std::to_string(random.between(3000, 20000));
    }
    return words;
}

inline std::string spriteWad(Random& random, int frames) {
    std::string words = " S_START@0";
    const std::string prefix = SpritePrefixes[random.below(7)];
    words += " " + prefix + "A1:" + std::to_string(random.between(300, 1500)) + "*" +
             std::to_string(frames);
    words += " S_END@0 TITLEPIC:64000";
    return words;
}

// The big ones: sprites and graphics of many thousands of lumps.
inline std::string hugeWad(Random& random) {
    const int lumps = random.between(5000, 20000);
    return " PLAYPAL:10752 COLORMAP:8704 S_START@0 POSSA1:40*" + std::to_string(lumps / 2) +
           " S_END@0 WALL00:60*" + std::to_string(lumps - lumps / 2);
}

// 1000 WAD files under c/WADS (about 150,000 lumps): ten groups, each with ten subdirectories
// and files at both levels, and an empty c/DOOM. Returns the host paths of the files.
inline std::vector<fs::path> buildCorpus(const fs::path& root, const char* mkwad) {
    Random random;
    std::vector<fs::path> files;
    std::ofstream list(root / "wads.txt");
    for (int i = 0; i < WadCount; ++i) {
        const int group = i % 10;
        const int sub = (i / 10) % 11; // 10 = the group directory itself
        const std::string dir = "c/WADS/G" + std::to_string(group) +
                                (sub < 10 ? "/S" + std::to_string(sub) : std::string());
        const std::string file = dir + "/W" + std::to_string(i) + ".WAD";
        std::string lumps;
        if (i % 200 == 7) {
            lumps = hugeWad(random);
        } else {
            switch (random.below(8)) {
            case 0:
                lumps = soundWad(random);
                break;
            case 1:
                lumps = musicWad(random);
                break;
            case 2:
                lumps = spriteWad(random, random.between(50, 600));
                break;
            default:
                lumps = mapWad(random);
                break;
            }
        }
        list << file << lumps << "\n";
        files.push_back(root / file);
    }
    list.close();
    const std::string command =
        "cd '" + root.string() + "' && '" + std::string(mkwad) + "' --from wads.txt";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mkwad failed\n");
        std::exit(1);
    }
    fs::create_directories(root / "c/DOOM");
    return files;
}

} // namespace benchcorpus
