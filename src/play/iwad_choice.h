// The IWAD a port is given: one that fits the launch, found in the DOOM directory first and
// then where the ports themselves look. The menu's launches are DOOM's, with episodes, so an
// IWAD of DOOM's episodes is taken first; a DOOM II IWAD has no ExMy maps and is never given
// to a launch that starts on one.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace play {

// The IWADs with DOOM's episodes, in the order taken: the Ultimate DOOM, the registered and
// the shareware DOOM, then Freedoom's Phase 1.
inline constexpr const char* EpisodeIwadNames[] = {"DOOMU.WAD", "DOOM.WAD", "DOOM1.WAD",
                                                   "FREEDOOM1.WAD"};
// The IWADs of DOOM II's one run of maps (MAPxx), in the order taken when no episode IWAD is
// there: DOOM II, Final DOOM's two, Freedoom's Phase 2; then the French DOOM II and
// Freedoom's deathmatch IWAD.
inline constexpr const char* DoomTwoIwadNames[] = {"DOOM2.WAD",     "PLUTONIA.WAD", "TNT.WAD",
                                                   "FREEDOOM2.WAD", "DOOM2F.WAD",   "FREEDM.WAD"};

// Where the ports look after DOOMWADDIR and DOOMWADPATH, below the system root
// (system_places.h).
inline constexpr const char* PortIwadDirectories[] = {"/usr/share/games/doom",
                                                      "/usr/local/share/games/doom"};

// The directories looked in, in order: the DOOM directory (its host path), $DOOMWADDIR, each
// entry of $DOOMWADPATH (colon-separated; empty entries skipped), then PortIwadDirectories.
std::vector<std::filesystem::path> iwadDirectories(const std::filesystem::path& doomDirectory);

// The first file of the directories, directory by directory, whose name is one of names (in
// their order within a directory, any letter case); empty when there is none.
std::filesystem::path firstIwadIn(const std::vector<std::filesystem::path>& directories,
                                  std::span<const char* const> names);

// What the directories hold: the first IWAD of DOOM's episodes and the first of DOOM II's,
// each empty when there is none.
struct IwadsFound {
    std::filesystem::path episodes;
    std::filesystem::path doomTwo;
};
IwadsFound findIwads(const std::vector<std::filesystem::path>& directories);

// The words of DOOM's arguments that start the game on an episode's map: "-WARP 3 7" (the
// two-number form, any letter case) or "-EPISODE 2"; empty when the launch names none.
std::string episodeStart(const std::vector<std::string>& arguments);

// The IWAD for a launch with these arguments: an episode IWAD when one is there; without one,
// a DOOM II IWAD unless the launch starts on an episode's map. Ends the run (exit code 1) when
// none fits, saying what was looked for and where.
std::filesystem::path chooseIwad(const std::vector<std::string>& arguments,
                                 const std::vector<std::filesystem::path>& directories);

// The directories as one text for a message: "A, B, C".
std::string directoriesText(const std::vector<std::filesystem::path>& directories);

// The names as one text for a message: "DOOMU.WAD, DOOM.WAD, ...".
std::string namesText(std::span<const char* const> names);

} // namespace play
