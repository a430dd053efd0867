// How a DOS shell and DOOM read the words of the launch files.
#include "launch/launch_rules.h"

#include "core/dos_text.h"
#include "launch/launch_words.h"

namespace launch::rules {

// Splits and rewrites text by two sets of rules, one for batch lines and one for DOOM's response
// file and arguments. Both cut words with the same run scanner, wordsOf, and differ in the byte
// test they pass it. For a batch line, commandText strips the edges, afterEchoPipe then takes what
// follows the pipe, and programOf or batchWords reads the result. For DOOM, the words of the
// response file are merged into the argument list first, and the file list is then looked up in
// the merged list. Functions returning a string_view point into the caller's text, which must
// outlive the result.
bool isBatchBlank(char c) {
    return c == ' ' || c == '\t';
}

namespace {

// The one byte that a batch file doubles to stand for itself.
constexpr char BatchPercent = '%';

// The bytes that DOOM's response-file reader takes as part of a word.
constexpr unsigned char FirstWordByte = '!';
constexpr unsigned char LastWordByte = 'z';

// A CR is dropped at the end alone, in any mix with blanks there; one at the front stays part of
// the text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBatchBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (isBatchBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The words of a text, each a run of bytes that inWord takes; every other byte separates.
template <typename InWord> std::vector<std::string> wordsOf(std::string_view text, InWord inWord) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !inWord(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && inWord(text[i])) {
            ++i;
        }
        // The run is empty when separators reach the end of the text, so trailing or lone
        // separators add no empty word.
        if (i > start) {
            words.emplace_back(text.substr(start, i - start));
        }
    }
    return words;
}

} // namespace

std::string batchText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == BatchPercent) {
            escaped += BatchPercent;
        }
    }
    return escaped;
}

// Pairs are taken from the left and a percent sign without a partner is kept: "%%%" gives "%%",
// and "50%" stays as it is.
std::string fromBatchText(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        plain += text[i];
        if (text[i] == BatchPercent && i + 1 < text.size() && text[i + 1] == BatchPercent) {
            ++i;
        }
    }
    return plain;
}

std::vector<std::string> batchWords(std::string_view text) {
    std::vector<std::string> words = wordsOf(text, [](char c) { return !isBatchBlank(c); });
    for (std::string& word : words) {
        word = fromBatchText(word);
    }
    return words;
}

// One no-echo mark is taken off; a second would stay at the front of the command.
std::string_view commandText(std::string_view line) {
    line = trimmed(line);
    if (!line.empty() && line.front() == words::NoEchoMark) {
        line = trimmed(line.substr(1));
    }
    return line;
}

std::string programLineStart(std::string_view program) {
    return std::string(words::EchoPipe) + " " + std::string(program);
}

// DOS takes blanks between "ECHO." and the pipe; the writer writes none.
std::optional<std::string_view> afterEchoPipe(std::string_view line) {
    // The constant is cut into its text and its last character, the pipe, so that blanks between
    // the two can be skipped. It must therefore end in the pipe.
    const std::string_view echo = words::EchoPipe.substr(0, words::EchoPipe.size() - 1);
    const char pipe = words::EchoPipe.back();
    std::string_view command = commandText(line);
    if (!core::startsWithIgnoringCase(command, echo)) {
        return std::nullopt;
    }
    command = trimmed(command.substr(echo.size()));
    if (command.empty() || command.front() != pipe) {
        return std::nullopt;
    }
    return trimmed(command.substr(1));
}

// A line of the "ECHO.| DOOM" form must go through afterEchoPipe first, since the first word here
// would give "ECHO".
std::string programOf(std::string_view commandLine) {
    const std::vector<std::string> words = batchWords(commandText(commandLine));
    if (words.empty()) {
        return {};
    }
    std::string_view name = words.front();
    const std::size_t slash = name.find_last_of("\\:");
    if (slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    // Cuts at the first dot of the name; without a dot, find gives npos and the whole name is
    // kept.
    name = name.substr(0, name.find('.'));
    return core::upperCase(name);
}

bool isResponseFileWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= FirstWordByte && byte <= LastWordByte;
}

std::vector<std::string> responseFileWords(std::string_view bytes) {
    return wordsOf(bytes, isResponseFileWordByte);
}

bool splitsInResponseFile(std::string_view text) {
    for (const char c : text) {
        if (!isResponseFileWordByte(c)) {
            return true;
        }
    }
    return false;
}

bool namesResponseFile(std::string_view word) {
    return word.starts_with(words::ResponseFileMark);
}

// With the words -SKILL 2 @A.OPT -FILE X.WAD and a file holding -WARP 1 3, the result is -WARP 1 3
// -FILE X.WAD. A later '@' word is copied like any other and not expanded.
std::vector<std::string> argumentsWithResponseFile(const std::vector<std::string>& words,
                                                   const std::vector<std::string>& fileWords) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (namesResponseFile(words[i])) {
            std::vector<std::string> arguments = fileWords;
            arguments.insert(arguments.end(), words.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             words.end());
            return arguments;
        }
    }
    return words;
}

bool opensFileList(std::string_view word) {
    return core::equalsIgnoringCase(word, words::File);
}

bool endsFileList(std::string_view word) {
    return word.starts_with('-');
}

// For -SKILL 2 -FILE A.WAD B.WAD -WARP 1 3 the span is 3 to 5.
WordSpan fileListSpan(const std::vector<std::string>& arguments) {
    std::size_t first = 0;
    while (first < arguments.size() && !opensFileList(arguments[first])) {
        ++first;
    }
    // Steps past the opening word itself. Without one, first stays at the size, so the span is
    // empty and fileList's iterators stay in range.
    first = first < arguments.size() ? first + 1 : first;
    std::size_t end = first;
    while (end < arguments.size() && !endsFileList(arguments[end])) {
        ++end;
    }
    return {first, end};
}

std::vector<std::string> fileList(const std::vector<std::string>& arguments) {
    const WordSpan span = fileListSpan(arguments);
    return {arguments.begin() + static_cast<std::ptrdiff_t>(span.first),
            arguments.begin() + static_cast<std::ptrdiff_t>(span.end)};
}

} // namespace launch::rules
