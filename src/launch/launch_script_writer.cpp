// START.BAT and START.OPT from the launch settings and the marked WAD files.
//
// START.BAT changes to the DOOM directory, runs DOOM (or IPXSETUP or SERSETUP) and returns to the
// start directory. Up to DOOM 1.4 the parameters stand on its command line; from 1.5 on they go
// to START.OPT, one item per line, and START.BAT names that file with an "@".
//
// DOOM's response-file reader takes a word as a run of the bytes that launch_rules.h names: a
// '~' of a DOS alias, or any other byte outside that run, would split a path in two. DOOM puts
// the words that follow "@file" on its command line after the file's own, so from the first
// marked file whose path holds such a byte on, the files stand on the START.BAT line after the
// "@" word, in their order. START.OPT keeps "-FILE" and the files before that one; when there are
// none, START.OPT has no "-FILE" and the START.BAT line begins the list with it. Either way DOOM
// sees one "-FILE" followed by every file in load order (it reads only the first "-FILE").
#include "launch/launch_script_writer.h"

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "catalogue/entry_files.h"
#include "core/doom_versions.h"
#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "launch/launch_rules.h"
#include "launch/launch_words.h"
#include "platform/dos.h"

namespace launch {
namespace {

using core::withBackslash;
using rules::batchText;

std::string driveText(int drive) {
    return std::string(1, static_cast<char>(drive + 64)) + ":";
}

std::string startDirectoryWithoutDrive() {
    const std::string& start = core::start.startDirectory;
    return start.size() > 2 ? start.substr(2) : std::string("\\");
}

// The path of a selected entry as DOOM, started in the DOOM directory on the DOOM drive, finds
// it: relative to the DOOM directory where it lies below it, otherwise with its full directory
// and, off the DOOM drive, its drive letter. An entry on the start drive while the DOOM drive is
// another one gets the start drive's letter, since a path without a letter names the DOOM drive.
// A bare name that begins like a switch ('-', which would end DOOM's file list) or a response
// file ('@') is written as a name of the current directory, ".\".
std::string entryPath(const catalogue::WadEntry& entry) {
    const core::SetupState& run = core::setup;
    std::string path;
    if (entry.drive != run.doomDrive) {
        path += driveText(catalogue::driveOf(entry));
    }
    if (entry.directory != ".") {
        const std::string prefix = run.doomDirectory + "\\";
        if (entry.drive == run.doomDrive && entry.directory.starts_with(prefix)) {
            const std::string rest = entry.directory.substr(prefix.size());
            if (!rest.empty()) {
                path += withBackslash(rest);
            }
        } else {
            path += withBackslash(entry.directory);
        }
    }
    path += entry.fileName;
    const bool bare = path.find_first_of(":\\") == std::string::npos;
    if (bare && (rules::endsFileList(path) || rules::namesResponseFile(path))) {
        path.insert(0, words::CurrentDirectoryPrefix);
    }
    return path;
}

std::vector<std::string> markedFilePaths() {
    std::vector<std::string> paths;
    for (int i = 0; i < catalogue::entryCount; ++i) {
        if (catalogue::entries[i]->selected) {
            paths.push_back(entryPath(*catalogue::entries[i]));
        }
    }
    return paths;
}

// The items of the parameter list in their fixed order, the word of every separator apart:
// "-WARP 2 5" is three words. -DEVPARM goes once, before the first of the monster switches and
// the warp. The file list is not among them.
std::vector<std::string> parameterWords() {
    const core::LaunchSettings& s = core::settings;
    std::vector<std::string> list;
    const auto word = [&list](std::string_view text) { list.emplace_back(text); };
    const auto number = [&list](int value) { list.push_back(std::to_string(value)); };
    bool devparmWritten = false;
    const auto devparm = [&] {
        if (!devparmWritten) {
            word(words::DevParm);
            devparmWritten = true;
        }
    };

    if (s.playType == core::PlayType::Ipx) {
        word(words::Nodes);
        number(s.nodes);
    } else if (s.playType == core::PlayType::NullModem) {
        list.push_back(std::string(words::ComPort) + std::to_string(s.comPort));
    }
    if (s.skill != 3) {
        word(words::Skill);
        number(s.skill);
    }
    if (s.deathmatch) {
        word(words::Deathmatch);
    }
    if (s.altDeath) {
        word(words::Deathmatch);
        word(words::AltDeath);
    }
    for (const words::FlagSwitch& item : words::DevParmSwitches) {
        if (s.*item.flag == 1) {
            devparm();
            word(item.word);
        }
    }
    if (s.level != 1) {
        devparm();
        word(words::Warp);
        number(s.episode);
        number(s.level);
    } else if (s.episode != 1) {
        word(words::Episode);
        number(s.episode);
    }
    for (const core::ExtraSwitch& row : core::extraSwitches) {
        if (row.enabled) {
            word(row.switchText);
        }
    }
    return list;
}

// The program line up to the program's name.
std::string programLineStart() {
    return rules::programLineStart(words::programName(core::settings.playType));
}

void addHead(LaunchText& text) {
    text.batchLines.emplace_back(words::EchoOff);
    if (core::setup.doomDrive != 0) {
        text.batchLines.push_back(driveText(core::setup.doomDrive));
    }
    if (core::setup.doomDirectory != ".") {
        text.batchLines.push_back(std::string(words::ChangeDirectory) + " " +
                                  batchText(core::setup.doomDirectory));
    }
}

void addTail(LaunchText& text) {
    if (core::setup.doomDrive != 0) {
        text.batchLines.push_back(driveText(core::start.startDrive));
    }
    if (core::setup.doomDirectory != ".") {
        text.batchLines.push_back(std::string(words::ChangeDirectory) + " " +
                                  batchText(startDirectoryWithoutDrive()));
    }
}

// Every parameter on the program line, one blank before each.
std::string commandLineProgramLine() {
    std::string line = programLineStart();
    for (const std::string& word : parameterWords()) {
        line += " " + word;
    }
    const std::vector<std::string> files = markedFilePaths();
    if (!files.empty()) {
        line += " " + std::string(words::File);
        for (const std::string& path : files) {
            line += " " + batchText(path);
        }
    }
    return line;
}

// START.OPT takes one item per line and the files up to the first that its reader would split;
// the program line names START.OPT and carries the files from that one on.
std::string responseFileProgramLine(LaunchText& text) {
    std::vector<std::string> options = parameterWords();
    const std::vector<std::string> files = markedFilePaths();
    std::size_t firstOnLine = 0;
    while (firstOnLine < files.size() && !rules::splitsInResponseFile(files[firstOnLine])) {
        ++firstOnLine;
    }
    if (firstOnLine > 0) {
        options.emplace_back(words::File);
        options.insert(options.end(), files.begin(), files.begin() + firstOnLine);
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        text.responseFile += (i == 0 ? "" : "\n") + options[i];
    }
    text.responseFile += "\n";

    std::string line = programLineStart() + " " + words::ResponseFileMark +
                       batchText(withBackslash(core::start.startDirectory)) +
                       std::string(words::ResponseFileName);
    if (firstOnLine < files.size()) {
        if (firstOnLine == 0) {
            line += " " + std::string(words::File);
        }
        for (std::size_t i = firstOnLine; i < files.size(); ++i) {
            line += " " + batchText(files[i]);
        }
    }
    return line;
}

// ---- Writing -------------------------------------------------------------------------------

platform::DosFile* create(std::string_view name) {
    platform::DosFile* file = platform::openFile(name, platform::OpenMode::WriteText);
    if (file == nullptr) {
        core::fatalError(1, core::msg::DiskFull);
    }
    return file;
}

// Every write is checked: a full disk ends the run, and the old files stay as they were because
// the DOS layer replaces a file only when it is closed successfully.
void put(platform::DosFile* file, std::string_view text) {
    if (!platform::writeText(file, text)) {
        core::fatalError(1, core::msg::DiskFull);
    }
}

void close(platform::DosFile* file) {
    if (!platform::closeFile(file)) {
        core::fatalError(1, core::msg::DiskFull);
    }
}

} // namespace

LaunchText composeLaunch() {
    LaunchText text;
    addHead(text);
    text.programLine = text.batchLines.size();
    text.withResponseFile = core::readsResponseFile(core::settings.doomVersion);
    text.batchLines.push_back(text.withResponseFile ? responseFileProgramLine(text)
                                                    : commandLineProgramLine());
    addTail(text);
    return text;
}

// START.BAT is written out and START.OPT complete before either replaces its old version, and
// the two replace theirs together (see platform::closeFilesTogether): a failure leaves the
// previous START.BAT and START.OPT together as they were, a signal cannot come between the two,
// and another Kestrel writing its launch in the same directory cannot mix its files with these.
void writeLaunchScript() {
    const LaunchText text = composeLaunch();
    std::string batch;
    for (const std::string& line : text.batchLines) {
        batch += line + "\n";
    }
    platform::DosFile* bat = create(words::BatchFileName);
    put(bat, batch);
    if (!text.withResponseFile) {
        close(bat);
        return;
    }
    platform::DosFile* opt = create(words::ResponseFileName);
    put(opt, text.responseFile);
    platform::DosFile* const pair[] = {bat, opt};
    if (!platform::closeFilesTogether(pair)) {
        core::fatalError(1, core::msg::DiskFull);
    }
}

} // namespace launch
