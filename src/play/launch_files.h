// START.BAT and START.OPT as DOS runs them: the line that starts the program, the arguments
// DOOM gets from it and from its response file, and the directory it starts in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace play {

struct PlayLaunch {
    std::string batchFile;               // START.BAT's DOS path: "C:\TOOLS\START.BAT"
    std::vector<std::string> batchLines; // its lines, without their line ends
    std::size_t programLine = 0;         // the index of the line that starts the program
    std::string program;                 // its name in upper case, no directory or extension
    std::string doomDirectory;           // where it starts, with drive: "D:\DOOM"
    std::string responseFile;            // the '@' word's DOS path; empty without one
    std::vector<std::string> arguments;  // DOOM's arguments once its response file is read
    std::vector<std::string> files;      // the words of the -FILE list, DOS paths as written
    int unknownLine = 0;                 // the first line before the program's that only a DOS
                                         // shell can run (1 = first line), 0 when none
};

// Reads START.BAT from the DOS layer's current directory and follows its lines up to the
// program's as a DOS shell would: its drive changes and CD lines go through the DOS layer,
// which is left with the current drive and directories that the program starts with. Then
// reads the response file the program line names. Ends the run (exit code 1) when START.BAT
// or the response file is not there, when a drive or directory it changes to is not there, or
// when it starts no program.
PlayLaunch readLaunch();

// ---- The rules, each alone ------------------------------------------------------------------

// What follows "ECHO.|" (any case, blanks before the '|' allowed, leading '@' and blanks
// skipped) with its leading blanks removed; nullopt for a line of another form.
std::optional<std::string_view> afterEchoPipe(std::string_view line);

// A program's words as a DOS program gets them from a batch line: split at blanks and tabs,
// each "%%" read as one '%'.
std::vector<std::string> batchWords(std::string_view text);

// DOOM's response-file reader: a word is a run of bytes from '!' to 'z'; every other byte
// separates words.
std::vector<std::string> responseFileWords(std::string_view bytes);

// DOOM's arguments once it has read a response file: the file's words, then the words that
// followed the '@' word. DOOM drops the words before it. Without an '@' word, the words as
// they are.
std::vector<std::string> argumentsWithResponseFile(const std::vector<std::string>& words,
                                                   const std::vector<std::string>& fileWords);

// The files DOOM loads: the words after the first "-FILE" (any case) up to the next word that
// starts with '-'.
std::vector<std::string> fileList(const std::vector<std::string>& arguments);

// The program a batch line runs, upper case, without directory and extension ("DOOM" for
// "C:\DOOM\doom.exe -SKILL 2"); empty for an empty line.
std::string programOf(std::string_view commandLine);

} // namespace play
