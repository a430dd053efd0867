// The summary text of a WAD: its maps as runs per episode, then its kinds of resources.
#include "catalogue/summary_text.h"

#include <cstddef>
#include <cstdint>

namespace catalogue {
namespace {

struct KindName {
    std::uint8_t bit;
    const char* word;   // the whole text when it is the only kind and there are no maps
    const char* letter; // appended after the map part otherwise
};

constexpr KindName kindNames[] = {
    {KindPalette, "palette", "c"}, {KindDemos, "demos", "d"},     {KindSounds, "sounds", "s"},
    {KindMusic, "music", "m"},     {KindSprites, "sprites", "p"}, {KindGraphics, "graphics", "g"},
};

constexpr int MapsPerEpisode = 9;
constexpr int EpisodeCount = 3;
constexpr std::uint32_t FullEpisode = 0x1FF;
constexpr std::size_t MapPartWidth = 10; // the kind letters start after it

char digit(int value) {
    return static_cast<char>('0' + value);
}

// Appends one episode's part: "E1-" when all nine maps are there, otherwise its maps as a comma
// list of single maps and runs ("E1M2-3,5"). Episodes and maps are single digits, so the text
// is put together character by character.
void appendEpisodePart(std::string& part, std::uint32_t mapMask, int episode) {
    const std::uint32_t maps = (mapMask >> (MapsPerEpisode * (episode - 1))) & FullEpisode;
    if (maps == FullEpisode) {
        part += {'E', digit(episode), '-'};
        return;
    }
    bool firstMap = true;
    bool runOpen = false;
    bool runLong = false;
    int runEnd = 0;
    for (int map = 1; map <= MapsPerEpisode; ++map) {
        const bool present = (maps >> (map - 1)) & 1U;
        if (present && !runOpen) {
            if (firstMap) {
                part += {'E', digit(episode), 'M', digit(map)};
            } else {
                part += {',', digit(map)};
            }
            firstMap = false;
            runOpen = true;
            runLong = false;
            runEnd = map;
        } else if (present) {
            runLong = true;
            runEnd = map;
        } else {
            if (runOpen && runLong) {
                part += {'-', digit(runEnd)};
            }
            runOpen = false;
        }
    }
    if (runOpen && runLong) {
        part += {'-', digit(runEnd)};
    }
}

} // namespace

std::string buildSummaryText(const WadEntry& entry) {
    std::string text;
    if (entry.mapMask != 0) {
        for (int episode = 1; episode <= EpisodeCount; ++episode) {
            appendEpisodePart(text, entry.mapMask, episode);
        }
        if (text.size() < MapPartWidth) {
            text.append(MapPartWidth - text.size(), ' ');
        }
    } else {
        for (const KindName& kind : kindNames) {
            if (entry.contentKinds == kind.bit) {
                return kind.word;
            }
        }
        text = "-         ";
    }
    for (const KindName& kind : kindNames) {
        if ((entry.contentKinds & kind.bit) != 0) {
            text += kind.letter;
        }
    }
    return text;
}

} // namespace catalogue
