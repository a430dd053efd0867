// The printed form of an engine's start.
#include "play/engine_command.h"

#include <string_view>

namespace play {

// Renders an engine command as text for a reader: one shell line, then each scratch file under its
// path. printedCommand passes the directory, the program and every argument through shellWord, so
// that a shell splits the line back into the same words. An empty word must come out as '' or it
// would vanish from the line.
std::string shellWord(const std::string& word) {
    constexpr std::string_view Safe = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                      "0123456789@%+=:,./-_";
    if (!word.empty() && word.find_first_not_of(Safe) == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped
        // quote added and the quoting reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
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
        std::string_view bytes = file.bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Drops a '\r' only directly before '\n'; a lone one is kept.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                continue;
            }
            text += bytes[i];
        }
        if (!bytes.empty() && bytes.back() != '\n') {
            text += '\n';
        }
    }
    return text;
}

} // namespace play
