// kestrel-play --help: the usage line, then the manual's first lines (its NAME line and the
// first paragraph of DESCRIPTION, as man shows them), exit code 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/play_messages.h"
#include "play/play_options.h"
#include "support/program_run.h"

namespace {

// A roff line as man shows its text: the words of a font macro (.B, .BR, ...) joined, without
// blanks between alternating fonts; "\-" as "-".
std::string shownText(const std::string& line) {
    std::string text = line;
    // Any line that starts with a dot goes through the macro path; other lines keep their text and
    // only have "\-" changed.
    if (!line.empty() && line[0] == '.') {
        const std::size_t blank = line.find(' ');
        // ".BR kestrel (1)" gives the macro "BR". A macro with no blank after it gives an empty
        // name and, in the end, an empty text.
        const std::string macro = line.substr(1, blank == std::string::npos ? 0 : blank - 1);
        std::vector<std::string> words;
        std::string word;
        bool quoted = false;
        for (const char c : line.substr(blank == std::string::npos ? line.size() : blank + 1)) {
            // Quotes group words and are dropped themselves, so a blank between them stays part of
            // the word.
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ' ' && !quoted) {
                words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        words.push_back(word);
        text.clear();
        for (const std::string& w : words) {
            // A two-letter macro alternates fonts, so "kestrel" and "(1)" join to "kestrel(1)"; a
            // one-letter one such as .B gets its blanks back.
            text += (text.empty() || macro.size() == 2) ? "" : " ";
            text += w;
        }
    }
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-")) {
        text.replace(at, 2, "-");
    }
    return text;
}

// Blanks and line ends as single blanks.
std::string words(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    std::string joined;
    while (in >> word) {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

TEST(PlayHelp, UsageThenTheManualsFirstLines) {
    std::ifstream manual(std::string(KESTREL_SOURCE_DIR) + "/doc/kestrel-play.1");
    ASSERT_TRUE(manual.good());
    std::string line;
    std::string section;
    std::string name;
    std::string description;
    while (std::getline(manual, line)) {
        if (line.starts_with(".SH ")) {
            section = line.substr(4);
        } else if (section == "NAME") {
            name += shownText(line) + "\n";
        } else if (section == "DESCRIPTION") {
            // The break ends the reading of the whole manual, so NAME has to stand before
            // DESCRIPTION.
            if (line == ".PP") {
                break;
            }
            description += shownText(line) + "\n";
        }
    }
    const std::string help(play::msg::HelpText);
    const std::size_t firstBreak = help.find("\n\n");
    // With no first break, npos + 2 wraps round to 1 and this search fails as well, so the one
    // check below covers both breaks.
    const std::size_t secondBreak = help.find("\n\n", firstBreak + 2);
    ASSERT_NE(secondBreak, std::string::npos);
    EXPECT_EQ(words(help.substr(0, firstBreak)), words(name));
    // This part begins with the blank line itself, which words() drops.
    EXPECT_EQ(words(help.substr(firstBreak, secondBreak - firstBreak)), words(description));

    testsupport::InProcess run;
    // --nonsense stands after --help, so exit code 0 shows that --help ends the reading before the
    // unknown word is refused.
    const char* argv[] = {"kestrel-play", "--print", "--help", "--nonsense"};
    EXPECT_EQ(testsupport::exitCodeOf([&] { play::readPlayOptions(4, const_cast<char**>(argv)); }),
              0);
    EXPECT_EQ(run.output, std::string(play::msg::Usage) + "\n" + help);
    EXPECT_EQ(run.error, "");
}

} // namespace
