// The IWAD a port is given.
#include "play/iwad_choice.h"

#include <cstdlib>
#include <string_view>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "launch/launch_words.h"
#include "play/play_messages.h"
#include "play/system_places.h"

namespace play {
namespace {

bool isFile(const std::filesystem::path& path) {
    // The error_code form returns false instead of throwing when the path is missing or cannot be
    // examined.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool isNumber(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as an empty one, so callers need a single test; a std::string must
    // not be built from a null pointer.
    return value != nullptr ? value : "";
}

} // namespace

// The order is the precedence: firstIwadIn stops at the first directory with a match, so the DOOM
// directory beats the environment, and that beats the system's places.
std::vector<std::filesystem::path> iwadDirectories(const std::filesystem::path& doomDirectory) {
    std::vector<std::filesystem::path> directories;
    if (!doomDirectory.empty()) {
        directories.push_back(doomDirectory);
    }
    const std::string wadDir = environment("DOOMWADDIR");
    if (!wadDir.empty()) {
        directories.emplace_back(wadDir);
    }
    const std::string wadPath = environment("DOOMWADPATH");
    // rest is a view into wadPath, which therefore has to stay a named local for as long as the
    // loop runs. "/a::/b" gives /a and /b.
    std::string_view rest = wadPath;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty()) {
            directories.emplace_back(entry);
        }
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    for (const char* place : PortIwadDirectories) {
        directories.push_back(systemPlace(place));
    }
    return directories;
}

std::filesystem::path firstIwadIn(const std::vector<std::filesystem::path>& directories,
                                  std::span<const char* const> names) {
    for (const std::filesystem::path& directory : directories) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        // A directory that is missing or unreadable sets error and is passed over.
        // increment(error) is used because ++ would throw on a failure midway.
        for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            if (isFile(it->path())) {
                files.push_back(it->path());
            }
        }
        // Names are the outer loop because directory order is unspecified: with doom1.wad and
        // doom.wad side by side, doom.wad wins whichever is listed first. The directory still
        // counts before the name, so DOOM1.WAD in the first beats DOOMU.WAD in the second.
        for (const char* name : names) {
            for (const std::filesystem::path& file : files) {
                if (core::equalsIgnoringCase(file.filename().string(), name)) {
                    return file;
                }
            }
        }
    }
    return {};
}

IwadsFound findIwads(const std::vector<std::filesystem::path>& directories) {
    // The two searches are independent, so the two IWADs may come from different directories.
    return {firstIwadIn(directories, EpisodeIwadNames), firstIwadIn(directories, DoomTwoIwadNames)};
}

std::string episodeStart(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // DOOM reads two numbers after -WARP, episode and map; a port on a DOOM II IWAD reads one.
        if (core::equalsIgnoringCase(word, launch::words::Warp) && i + 2 < arguments.size() &&
            isNumber(arguments[i + 1]) && isNumber(arguments[i + 2])) {
            // "-WARP 7" has no second number and is passed over, so it does not rule out a DOOM II
            // IWAD. The launch's own spelling is kept for the message.
            return word + " " + arguments[i + 1] + " " + arguments[i + 2];
        }
        if (core::equalsIgnoringCase(word, launch::words::Episode)) {
            // A last word "-EPISODE" without a value still gives a text that is not empty, and so
            // still counts as an episode start.
            return i + 1 < arguments.size() ? word + " " + arguments[i + 1] : word;
        }
    }
    return {};
}

std::filesystem::path chooseIwad(const std::vector<std::string>& arguments,
                                 const std::vector<std::filesystem::path>& directories) {
    const IwadsFound found = findIwads(directories);
    // An episode IWAD is taken even when a DOOM II IWAD lies in an earlier directory.
    if (!found.episodes.empty()) {
        return found.episodes;
    }
    const std::string episode = episodeStart(arguments);
    if (!found.doomTwo.empty() && episode.empty()) {
        return found.doomTwo;
    }
    const std::string where = directoriesText(directories);
    // A DOOM II IWAD left at this point means that episode is not empty: with only DOOM2.WAD
    // there, "-WARP 1 1" ends here, and the message names both.
    if (!found.doomTwo.empty()) {
        core::fatalError(1, msg::NoEpisodeIwad, episode.c_str(),
                         namesText(EpisodeIwadNames).c_str(), where.c_str(), found.doomTwo.c_str());
    }
    const std::string names = namesText(EpisodeIwadNames) + ", " + namesText(DoomTwoIwadNames);
    core::fatalError(1, msg::NoIwad, where.c_str(), names.c_str());
}

std::string directoriesText(const std::vector<std::filesystem::path>& directories) {
    std::string text;
    for (const std::filesystem::path& directory : directories) {
        text += text.empty() ? "" : ", ";
        text += directory.string();
    }
    return text;
}

std::string namesText(std::span<const char* const> names) {
    std::string text;
    for (const char* name : names) {
        text += text.empty() ? "" : ", ";
        text += name;
    }
    return text;
}

} // namespace play
