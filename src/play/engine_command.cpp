// The printed form of an engine's start.
#include "play/engine_command.h"

#include <string_view>

#include "core/dos_text.h"
#include "core/text_format.h"

namespace play {

std::string shellWord(const std::string& word) {
    constexpr std::string_view Safe = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                      "0123456789@%+:,./-_";
    // In a command's place "A=B" is an assignment and "%1" a job: both are quoted wherever
    // they stand.
    const bool misread = word.find('=') != std::string::npos || word.starts_with('%');
    if (!word.empty() && !misread && word.find_first_not_of(Safe) == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'') {
            quoted += "'\\''";
        } else if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
            // A control byte would act on the terminal that shows the line: the shell makes it.
            quoted += core::formatText("'\"$(printf '\\%03o')\"'", byte);
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string printedCommand(const EngineCommand& command) {
    std::string text;
    if (!command.directory.empty()) {
        text += "cd " + shellWord(command.directory) + " && ";
    }
    text += shellWord(command.program);
    for (const std::string& argument : command.arguments) {
        text += ' ';
        text += shellWord(argument);
    }
    text += '\n';
    for (const ScratchFile& file : command.files) {
        text += "==> " + command.scratchDirectory + "/" + file.name + " <==\n";
        // Each line as a terminal may show it: the batch holds START.BAT's own lines.
        std::string_view bytes = file.bytes;
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            std::string_view line = bytes.substr(0, end);
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            text += core::escapedText(line) + "\n";
            bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        }
    }
    return text;
}

} // namespace play
