// The benchmarks' corpora, the same on every run, written by mkwad: the project's own tree of
// 1000 WAD files of every kind in nested directories, and collections of other shapes (lumps per
// WAD from 1 to 20,000; 1, 28 and 300 directories; long names).
#pragma once

#include <algorithm>
#include <cmath>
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

// ---- Collections of other shapes ----------------------------------------------------------

// How many lumps each WAD of a collection holds.
enum class LumpCounts : std::uint8_t {
    HeavyTail, // median 25, 90th percentile 256, largest 16,313: a collection found in the wild
    One,       // a single lump each
    Huge,      // 20,000 each
};

struct Shape {
    const char* name;
    int wads;
    int directories; // spread evenly, in groups of at most 10 under c/WADS
    LumpCounts lumps;
    bool longNames; // every host name long, sharing its first characters: all aliases
};

// Every shape that the whole-process benchmark measures besides the project's own tree.
inline const Shape Shapes[] = {
    {"tail-28-dirs", 1000, 28, LumpCounts::HeavyTail, false},
    {"tail-1-dir", 1000, 1, LumpCounts::HeavyTail, false},
    {"tail-300-dirs", 1000, 300, LumpCounts::HeavyTail, false},
    {"tail-long-names", 1000, 28, LumpCounts::HeavyTail, true},
    {"1-lump", 1000, 28, LumpCounts::One, false},
    {"20000-lumps", 50, 1, LumpCounts::Huge, false},
};

// A normal deviate from the fixed sequence (Box-Muller).
inline double normal(Random& random) {
    constexpr int Steps = 1 << 20;
    const double u1 = (random.below(Steps) + 1.0) / (Steps + 1.0);
    const double u2 = random.below(Steps) / static_cast<double>(Steps);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

// Lump counts of median 25 and 90th percentile 256 (log-normal), from 1 to 20,000.
inline int heavyTailCount(Random& random) {
    const double sigma = std::log(256.0 / 25.0) / 1.2816;
    const double count = std::round(25.0 * std::exp(sigma * normal(random)));
    return static_cast<int>(std::clamp(count, 1.0, 20000.0));
}

// A name of up to 8 characters from a prefix and a number in base 36.
inline std::string numberedName(const std::string& prefix, int number) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[number % 36]);
        number /= 36;
    } while (number > 0);
    return (prefix + digits).substr(0, 8);
}

// The lumps of one WAD of a shape's collection, as mkwad words: maps first, then sounds, music,
// sprites between their markers and graphics, every name its own (as in real WADs).
inline std::string shapedWad(Random& random, int lumps) {
    std::string words;
    auto add = [&](const std::string& name, int size) {
        words += " " + name + ":" + std::to_string(size);
        --lumps;
    };
    const int kind = random.below(6);
    if (kind <= 2 && lumps >= 11) {
        const int maps = std::min(27, lumps / 11);
        const int first = random.below(28 - maps);
        for (int k = first; k < first + maps; ++k) {
            add("E" + std::to_string(k / 9 + 1) + "M" + std::to_string(k % 9 + 1), 0);
            for (const char* lump : MapLumps) {
                add(lump, random.between(20, 90));
            }
        }
    } else if (kind == 3) {
        for (int i = 0; lumps > 0 && i < 300; ++i) {
            add(numberedName("DS", i), random.between(80, 600));
        }
    } else if (kind == 4 && lumps > 2) {
        words += " S_START@0";
        --lumps;
        const std::string prefix = SpritePrefixes[random.below(7)];
        for (int i = 0; lumps > 1 && i < 26 * 8; ++i) {
            add(prefix + static_cast<char>('A' + i / 8) + std::to_string(i % 8 + 1), 40);
        }
        words += " S_END@0";
        --lumps;
    }
    if (lumps > 0 && random.below(2) == 0) {
        add("D_RUNNIN", 900);
    }
    const std::string graphics = random.below(2) == 0 ? "WALL" : "FLAT";
    for (int i = 0; lumps > 0; ++i) {
        add(numberedName(graphics, i), 16);
    }
    return words;
}

// A shape's collection under c/WADS, and an empty c/DOOM; the list of files in wads.txt.
inline void buildShapedCollection(const fs::path& root, const Shape& shape, const char* mkwad) {
    Random random;
    std::ofstream list(root / "wads.txt");
    for (int i = 0; i < shape.wads; ++i) {
        const int directory = i % shape.directories;
        std::string dir = "c/WADS";
        if (shape.directories > 1) {
            dir += "/G" + std::to_string(directory / 10);
            if (directory % 10 != 0) {
                dir += "/S" + std::to_string(directory % 10);
            }
        }
        const std::string file = dir + "/W" + std::to_string(i) + ".WAD";
        int lumps = 1;
        switch (shape.lumps) {
        case LumpCounts::HeavyTail:
            lumps = i == 7 ? 16313 : heavyTailCount(random);
            break;
        case LumpCounts::One:
            lumps = 1;
            break;
        case LumpCounts::Huge:
            lumps = 20000;
            break;
        }
        list << file << shapedWad(random, lumps) << "\n";
    }
    list.close();
    const std::string command =
        "cd '" + root.string() + "' && '" + std::string(mkwad) + "' --from wads.txt";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mkwad failed\n");
        std::exit(1);
    }
    // mkwad reads words: a long name with blanks is given to its file afterwards.
    if (shape.longNames) {
        for (int i = 0; i < shape.wads; ++i) {
            const int directory = i % shape.directories;
            fs::path dir = root / "c/WADS";
            if (shape.directories > 1) {
                dir /= "G" + std::to_string(directory / 10);
                if (directory % 10 != 0) {
                    dir /= "S" + std::to_string(directory % 10);
                }
            }
            fs::rename(dir / ("W" + std::to_string(i) + ".WAD"),
                       dir / ("Community Megawad Project Volume " + std::to_string(i) + ".wad"));
        }
    }
    fs::create_directories(root / "c/DOOM");
}

} // namespace benchcorpus
