// The rules that a writer and a reader of the launch files both stand on: each writing rule
// read back by its reading rule, and the words table's programs as the readers take them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/launch_settings.h"
#include "launch/launch_rules.h"
#include "launch/launch_words.h"

namespace {

using Words = std::vector<std::string>;
namespace rules = launch::rules;
namespace words = launch::words;

TEST(PairedRules, BatchTextReadsBackAsTheText) {
    struct Case {
        const char* text;
        const char* batchText;
    };
    const Case cases[] = {
        {"", ""},       {"C:\\TOOLS", "C:\\TOOLS"}, {"C:\\100%", "C:\\100%%"},
        {"%%", "%%%%"}, {"a%b%%c%", "a%%b%%%%c%%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rules::batchText(c.text), c.batchText);
        EXPECT_EQ(rules::fromBatchText(c.batchText), c.text);
    }
    // A lone percent sign, which the writer never leaves, is read as itself.
    EXPECT_EQ(rules::fromBatchText("50%%%"), "50%%");
}

TEST(PairedRules, WhatSplitsInTheResponseFileIsWhatDoomCuts) {
    struct Case {
        const char* text;
        bool splits;
    };
    const Case cases[] = {
        {"C:\\WADS\\MAP.WAD", false},
        {".\\-DASH.WAD", false},
        {"!", false},
        {"z", false},
        {"D:\\MY%DIR\\A%B.WAD", false},
        {"LONGNA~1.WAD", true},
        {"A B.WAD", true},
        {"{", true},
        {"\x7f", true},
        {"CAF\xc9.WAD", true},
        {"\x20", true},
        {"A\tB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rules::splitsInResponseFile(c.text), c.splits);
        // The writer's test and the reader's split agree: a text that does not split reaches
        // DOOM as one word.
        EXPECT_EQ(rules::responseFileWords(c.text) != Words{c.text}, c.splits);
    }
}

TEST(PairedRules, TheWrittenProgramLineIsReadAsItsProgram) {
    const core::PlayType playTypes[] = {core::PlayType::Alone, core::PlayType::Ipx,
                                        core::PlayType::NullModem};
    for (const core::PlayType playType : playTypes) {
        const std::string program(words::programName(playType));
        SCOPED_TRACE(program);
        const std::string line = rules::programLineStart(program) + " @C:\\TOOLS\\START.OPT";
        const auto command = rules::afterEchoPipe(line);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(*command, program + " @C:\\TOOLS\\START.OPT");
        EXPECT_EQ(rules::programOf(*command), program);
        EXPECT_EQ(words::playTypeOfProgram(program), playType);
        EXPECT_TRUE(words::isLaunchProgram(program));
    }
}

TEST(PairedRules, ProgramsALaunchMayStart) {
    struct Case {
        const char* word;
        bool launchProgram;
        std::optional<core::PlayType> menuPlayType;
    };
    const Case cases[] = {
        {"DOOM", true, core::PlayType::Alone},
        {"ipxsetup", true, core::PlayType::Ipx},
        {"SerSetup", true, core::PlayType::NullModem},
        // DOOM2 runs from a hand-edited line; the menu never writes it, so its reader of the
        // previous launch does not take it for the program.
        {"doom2", true, std::nullopt},
        {"DOOM3", false, std::nullopt},
        {"SETUP", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(words::isLaunchProgram(c.word), c.launchProgram);
        EXPECT_EQ(words::playTypeOfProgram(c.word), c.menuPlayType);
    }
}

TEST(PairedRules, FileListSpanFromTheFirstFileSwitchToTheNextSwitch) {
    struct Case {
        Words arguments;
        std::size_t first;
        std::size_t end;
    };
    const Case cases[] = {
        {{"-SKILL", "4", "-FILE", "A.WAD", "B.WAD", "-FAST"}, 3, 5},
        {{"-file", "A.WAD", "-FILE", "B.WAD"}, 1, 2},
        {{"-SKILL", "4", "-FILE"}, 3, 3},
        {{"-SKILL", "4"}, 2, 2},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const rules::WordSpan span = rules::fileListSpan(c.arguments);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.end, c.end);
    }
}

} // namespace
