// The summary text of a WAD: its maps as runs per episode, then its kinds of resources.
#include "catalogue/summary_text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace catalogue {
namespace {

struct KindName {
    std::uint8_t bit;
    const char* word; // the whole text when it is the only kind and there are no maps
    char letter;      // appended after the map part otherwise
};

constexpr KindName kindNames[] = {
    {KindPalette, "palette", 'c'}, {KindDemos, "demos", 'd'},     {KindSounds, "sounds", 's'},
    {KindMusic, "music", 'm'},     {KindSprites, "sprites", 'p'}, {KindGraphics, "graphics", 'g'},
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
// is put together character by character; the runs are found a run at a time from the bits.
void appendEpisodePart(SummaryText& part, std::uint32_t mapMask, int episode) {
    const auto add = [&part](char c) { part.chars[part.length++] = c; };
    std::uint32_t maps = (mapMask >> (MapsPerEpisode * (episode - 1))) & FullEpisode;
    if (maps == FullEpisode) {
        add('E');
        add(digit(episode));
        add('-');
        return;
    }
    bool firstMap = true;
    while (maps != 0) {
        const int start = std::countr_zero(maps);             // map start + 1 begins a run
        const int runLength = std::countr_one(maps >> start); // of this many maps
        if (firstMap) {
            add('E');
            add(digit(episode));
            add('M');
        } else {
            add(',');
        }
        add(digit(start + 1));
        if (runLength > 1) {
            add('-');
            add(digit(start + runLength));
        }
        firstMap = false;
        maps &= ~((std::uint32_t{1} << (start + runLength)) - 1);
    }
}

void appendWord(SummaryText& text, std::string_view word) {
    word.copy(text.chars.data() + text.length, word.size());
    text.length += word.size();
}

} // namespace

SummaryText summaryTextOf(const WadEntry& entry) {
    SummaryText text;
    if (entry.mapMask != 0) {
        for (int episode = 1; episode <= EpisodeCount; ++episode) {
            appendEpisodePart(text, entry.mapMask, episode);
        }
        while (text.length < MapPartWidth) {
            text.chars[text.length++] = ' ';
        }
    } else {
        for (const KindName& kind : kindNames) {
            if (entry.contentKinds == kind.bit) {
                appendWord(text, kind.word);
                return text;
            }
        }
        appendWord(text, "-         ");
    }
    for (const KindName& kind : kindNames) {
        if ((entry.contentKinds & kind.bit) != 0) {
            text.chars[text.length++] = kind.letter;
        }
    }
    return text;
}

} // namespace catalogue
