// The summary text of a WAD: its maps as runs per episode, then its kinds of resources.
#include "catalogue/summary_text.h"

#include <cstdint>

#include "frame/text_format.h"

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

// One episode's part: "E1-" when all nine maps are there, otherwise its maps as a comma list
// of single maps and runs ("E1M2-3,5").
std::string episodePart(std::uint32_t mapMask, int episode) {
    const std::uint32_t maps = (mapMask >> (MapsPerEpisode * (episode - 1))) & FullEpisode;
    if (maps == FullEpisode) {
        return frame::formatText("%s%d-", "E", episode);
    }
    std::string part;
    bool firstMap = true;
    bool runOpen = false;
    bool runLong = false;
    int runEnd = 0;
    for (int map = 1; map <= MapsPerEpisode; ++map) {
        const bool present = (maps >> (map - 1)) & 1U;
        if (present && !runOpen) {
            part += firstMap ? frame::formatText("%s%d%s%d", "E", episode, "M", map)
                             : frame::formatText(",%d", map);
            firstMap = false;
            runOpen = true;
            runLong = false;
            runEnd = map;
        } else if (present) {
            runLong = true;
            runEnd = map;
        } else {
            if (runOpen && runLong) {
                part += frame::formatText("-%d", runEnd);
            }
            runOpen = false;
        }
    }
    if (runOpen && runLong) {
        part += frame::formatText("-%d", runEnd);
    }
    return part;
}

} // namespace

std::string buildSummaryText(const WadEntry& entry) {
    std::string text;
    if (entry.mapMask != 0) {
        std::string mapPart;
        for (int episode = 1; episode <= EpisodeCount; ++episode) {
            mapPart += episodePart(entry.mapMask, episode);
        }
        text = frame::formatText("%-10s", mapPart.c_str());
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
