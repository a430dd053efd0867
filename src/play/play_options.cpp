// kestrel-play's command line.
#include "play/play_options.h"

#include <string_view>

#include "core/fatal_error.h"
#include "platform/process.h"
#include "play/network_game.h"
#include "play/play_messages.h"

namespace play {
namespace {

// Reads the words once from left to right into a PlayOptions, whose defaults stand for what was
// not given. Words refused here go to refuse, which ends the run and needs a format that takes two
// strings, the word and the usage line. Ports and join addresses go to readPort and
// readJoinAddress, which have messages of their own.
[[noreturn]] void refuse(const char* format, std::string_view word) {
    const std::string usage(msg::Usage);
    // The usage line without its line end, inside the message's brackets.
    core::fatalError(1, format, std::string(word).c_str(),
                     usage.substr(0, usage.size() - 1).c_str());
}

} // namespace

PlayOptions readPlayOptions(int argc, char** argv) {
    PlayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Moves i to the value, so the loop does not read it as an option. The next word is taken
        // whatever it looks like: --iwad --print makes --print the file name.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                refuse(msg::MissingValue, word);
            }
            return argv[++i];
        };
        // Stops the loop, so -- --help passes --help to kestrel instead of showing the help here.
        if (word == "--") {
            options.kestrelArguments.assign(argv + i + 1, argv + argc);
            break;
        }
        if (word == "--dosbox" || word == "--port") {
            const Engine engine = word == "--dosbox" ? Engine::DosBox : Engine::Port;
            // Naming the same engine again is accepted; with --port twice, the later program
            // replaces the earlier.
            if (options.engine != Engine::Choose && options.engine != engine) {
                refuse(msg::TwoEngines, word);
            }
            options.engine = engine;
            if (engine == Engine::Port) {
                options.portProgram = value();
                if (options.portProgram.empty()) {
                    refuse(msg::MissingValue, word);
                }
            }
        } else if (word == "--iwad") {
            options.iwad = value();
        } else if (word == "--print") {
            options.print = true;
        } else if (word == "--help") {
            platform::writeStandardOutput(std::string(msg::Usage) + "\n" + msg::HelpText);
            platform::exitProcess(0);
        } else if (word == "--host" || word == "--join") {
            const NetworkRole role = word == "--host" ? NetworkRole::Host : NetworkRole::Join;
            if (options.network != NetworkRole::None && options.network != role) {
                refuse(msg::TwoRoles, word);
            }
            options.network = role;
            if (role == NetworkRole::Join) {
                readJoinAddress(value(), options);
            } else if (i + 1 < argc && argv[i + 1][0] != '-') {
                // --host's port is optional: a word that is no option is it.
                options.networkPort = readPort(argv[++i], "--host");
            }
        } else {
            refuse(msg::BadOption, word);
        }
    }
    return options;
}

} // namespace play
