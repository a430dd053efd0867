// The summary text of a WAD from its maps and kinds of resources.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "catalogue/summary_text.h"

namespace {

using namespace catalogue;

// The mask of maps written as {episode, map} pairs.
std::uint32_t maps(std::initializer_list<std::pair<int, int>> list) {
    std::uint32_t mask = 0;
    for (const auto& [episode, map] : list) {
        // Nine bits per episode: E1M1 is bit 0, E2M1 bit 9 and E3M9 bit 26. Episodes must be 1 to
        // 3 and maps 1 to 9, otherwise the bit belongs to another map or to none.
        mask |= std::uint32_t{1} << (9 * (episode - 1) + (map - 1));
    }
    return mask;
}

constexpr std::uint32_t Episode1 = 0x1FF;
constexpr std::uint32_t Episode2 = 0x1FF << 9;
constexpr std::uint32_t Episode3 = 0x1FF << 18;

TEST(SummaryText, MapsAndKindsGiveTheirText) {
    struct Case {
        const char* what;
        std::uint32_t mapMask;
        std::uint8_t contentKinds;
        std::string text;
    };
    // Map text is filled with blanks to 10 characters and the kind letters follow: "E1M1,3" has 6
    // characters, so 4 blanks stand before the "s". Longer map text is kept whole and the letters
    // follow at once. Without maps, a single kind gives its word, while no kind or several give
    // "-" in place of the maps.
    const Case cases[] = {
        {"a run", maps({{1, 1}, {1, 2}, {1, 3}}), 0, "E1M1-3    "},
        {"single maps and a letter", maps({{1, 1}, {1, 3}}), KindSounds, "E1M1,3    s"},
        {"a run and a single map", maps({{1, 2}, {1, 3}, {1, 5}}), 0, "E1M2-3,5  "},
        {"a run to map 9, two letters", maps({{1, 8}, {1, 9}}), KindSprites | KindGraphics,
         "E1M8-9    pg"},
        {"a full episode then a partial one", Episode1 | maps({{2, 1}}), 0, "E1-E2M1   "},
        {"all three episodes", Episode1 | Episode2 | Episode3, 0, "E1-E2-E3- "},
        {"longer than 10, no padding", maps({{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 7}, {1, 8}}), 0,
         "E1M1-2,4-5,7-8"},
        {"one kind alone is its word", 0, KindMusic, "music"},
        {"two kinds are letters", 0, KindSounds | KindMusic, "-         sm"},
        {"nothing at all", 0, 0, "-         "},
        {"a run from the middle", maps({{1, 4}, {1, 5}, {1, 6}}), 0, "E1M4-6    "},
        {"a run at the end of episode 3", maps({{3, 7}, {3, 8}, {3, 9}}), 0, "E3M7-9    "},
        {"one map has no minus", maps({{2, 5}}), 0, "E2M5      "},
        {"first and last map", maps({{1, 1}, {1, 9}}), 0, "E1M1,9    "},
        {"gaps in two episodes are not cut",
         maps({{1, 1}, {1, 3}, {1, 5}, {1, 7}, {1, 9}, {2, 1}, {2, 3}, {2, 5}, {2, 7}, {2, 9}}), 0,
         "E1M1,3,5,7,9E2M1,3,5,7,9"},
        {"every kind letter in order", maps({{3, 1}}), 0x3F, "E3M1      cdsmpg"},
        {"a full middle episode", Episode2 | maps({{1, 9}, {3, 1}, {3, 2}}), KindDemos,
         "E1M9E2-E3M1-2d"},
        {"maps never show a kind word", maps({{1, 1}}), KindPalette, "E1M1      c"},
        {"the longest summary: three split episodes and every letter",
         [] {
             // One episode's mask is 0xDB, three runs of two maps, which takes 14 characters.
             // Three episodes and six letters make 42 + 6 = 48 characters.
             const std::uint32_t split = maps({{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 7}, {1, 8}});
             return split | split << 9 | split << 18;
         }(),
         0x3F, "E1M1-2,4-5,7-8E2M1-2,4-5,7-8E3M1-2,4-5,7-8cdsmpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh entry for each case keeps bits of the case before out of the result.
        WadEntry entry;
        entry.mapMask = c.mapMask;
        entry.contentKinds = c.contentKinds;
        EXPECT_EQ(std::string(summaryTextOf(entry).text()), c.text);
    }
}

TEST(SummaryText, EachKindAloneIsItsWord) {
    // These words are not padded, unlike the map text. No map is set on the entries, since one map
    // bit would turn the word into a letter behind the maps.
    const std::pair<std::uint8_t, const char*> words[] = {
        {KindPalette, "palette"}, {KindDemos, "demos"},     {KindSounds, "sounds"},
        {KindMusic, "music"},     {KindSprites, "sprites"}, {KindGraphics, "graphics"},
    };
    for (const auto& [bit, word] : words) {
        SCOPED_TRACE(word);
        WadEntry entry;
        entry.contentKinds = bit;
        EXPECT_EQ(std::string(summaryTextOf(entry).text()), word);
    }
}

} // namespace
