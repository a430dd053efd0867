// START.BAT and START.OPT from the launch settings and the marked WAD files.
//
// START.BAT changes to the DOOM directory, runs DOOM (or IPXSETUP or SERSETUP) and returns to the
// start directory. Up to DOOM 1.4 the parameters stand on its command line; from 1.5 on they go
// to START.OPT, one item per line, and START.BAT names that file with an "@".
#include "launch/launch_script_writer.h"

#include <cstdarg>
#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "core/text_format.h"
#include "platform/dos.h"

namespace launch {
namespace {

// The DOOM version from which the parameters go to a response file.
constexpr std::int16_t FirstResponseFileVersion = 5;

constexpr const char* ProgramNames[] = {"DOOM", "IPXSETUP", "SERSETUP"};

// One file being written: its stream, the separator between parameter items, and whether its
// text is a batch file (where DOS expands '%').
struct ScriptFile {
    platform::DosFile* file = nullptr;
    char separator = ' ';
    bool isBatchFile = true;
    std::int64_t bytesWritten = 0; // CR LF counted as two
    std::size_t lineLength = 0;    // characters of the line being written
};

// The longest line that DOS's batch reader takes, without its CR: past it the command tail that
// DOOM gets is cut short, losing WAD files or cutting a path in the middle.
constexpr std::size_t MaxBatchLineLength = 127;

char driveLetter(int drive) {
    return static_cast<char>(drive + 64);
}

const char* programName(std::uint8_t playType) {
    return (playType >= 1 && playType <= 3) ? ProgramNames[playType - 1] : ProgramNames[0];
}

// Every write is checked: a full disk ends the run, and the old files stay as they were because
// the DOS layer replaces a file only when it is closed successfully.
void put(ScriptFile& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void put(ScriptFile& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = core::formatTextV(format, arguments);
    va_end(arguments);
    if (!platform::writeText(out.file, text)) {
        core::fatalError(1, core::msg::DiskFull);
    }
    out.bytesWritten += static_cast<std::int64_t>(text.size());
    for (const char c : text) {
        out.bytesWritten += c == '\n' ? 1 : 0;
        out.lineLength = c == '\n' ? 0 : out.lineLength + 1;
    }
}

platform::DosFile* create(const char* name) {
    platform::DosFile* file = platform::openFile(name, platform::OpenMode::WriteText);
    if (file == nullptr) {
        core::fatalError(1, core::msg::DiskFull);
    }
    return file;
}

// Seeking to the end of what was written flushes the stream, so that a full disk shows before
// another file is replaced.
void flush(const ScriptFile& out) {
    if (!platform::seekFile(out.file, out.bytesWritten)) {
        core::fatalError(1, core::msg::DiskFull);
    }
}

void close(platform::DosFile* file) {
    if (!platform::closeFile(file)) {
        core::fatalError(1, core::msg::DiskFull);
    }
}

// A path as it must stand in the file: a batch file reads "%%" as one '%'.
std::string pathText(const ScriptFile& out, std::string_view path) {
    std::string text;
    for (const char c : path) {
        text += c;
        if (c == '%' && out.isBatchFile) {
            text += '%';
        }
    }
    return text;
}

using core::withBackslash;

std::string startDirectoryWithoutDrive() {
    const std::string& start = core::start.startDirectory;
    return start.size() > 2 ? start.substr(2) : std::string("\\");
}

void writeHead(ScriptFile& bat) {
    put(bat, "@ECHO OFF\n");
    if (core::setup.doomDrive != 0) {
        put(bat, "%c:\n", driveLetter(core::setup.doomDrive));
    }
    if (core::setup.doomDirectory != ".") {
        put(bat, "CD %s\n", pathText(bat, core::setup.doomDirectory).c_str());
    }
    put(bat, "ECHO.| %s", programName(core::settings.playType));
}

void writeTail(ScriptFile& bat) {
    if (core::setup.doomDrive != 0) {
        put(bat, "%c:\n", driveLetter(core::start.startDrive));
    }
    if (core::setup.doomDirectory != ".") {
        put(bat, "CD %s\n", pathText(bat, startDirectoryWithoutDrive()).c_str());
    }
}

// The path of a selected entry as DOOM, started in the DOOM directory on the DOOM drive, finds
// it: relative to the DOOM directory where it lies below it, otherwise with its full directory
// and, off the DOOM drive, its drive letter. An entry on the start drive while the DOOM drive is
// another one gets the start drive's letter, since a path without a letter names the DOOM drive.
std::string entryPath(const catalogue::WadEntry& entry) {
    const core::SetupState& run = core::setup;
    std::string path;
    if (entry.drive != run.doomDrive) {
        const int drive = entry.drive == 0 ? core::start.startDrive : entry.drive;
        path += core::formatText("%c:", driveLetter(drive));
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
    return path + entry.fileName;
}

// A DOOM line that DOS would cut short is refused before START.BAT replaces the old one.
void refuseOverlongLine(const ScriptFile& out) {
    if (out.isBatchFile && out.lineLength > MaxBatchLineLength) {
        core::fatalError(1, core::msg::CommandLineTooLong);
    }
}

bool anySelected() {
    for (int i = 0; i < catalogue::entryCount; ++i) {
        if (catalogue::entries[i]->selected == 1) {
            return true;
        }
    }
    return false;
}

// Writes the items of the parameter list in their fixed order. The play type's item needs no
// leading separator: the blank after the program name or the start of START.OPT is its place.
void writeParameterList(ScriptFile& out, bool separatorDue) {
    const core::LaunchSettings& s = core::settings;
    const char sep = out.separator;
    bool devparmWritten = false;
    const auto lead = [&] {
        if (separatorDue) {
            put(out, "%c", sep);
        }
        separatorDue = true;
    };
    const auto devparm = [&] {
        if (!devparmWritten) {
            put(out, "%s%c", "-DEVPARM", sep);
            devparmWritten = true;
        }
    };

    if (s.playType == 2) {
        put(out, "%s%c%d", "-NODES", sep, s.nodes);
    } else if (s.playType == 3) {
        put(out, "%s%d", "-COM", s.comPort);
    }
    if (s.skill != 3) {
        lead();
        put(out, "%s%c%d", "-SKILL", sep, s.skill);
    }
    if (s.deathmatch == 1) {
        lead();
        put(out, "-DEATHMATCH");
    }
    if (s.altDeath == 1) {
        lead();
        put(out, "%s%c%s", "-DEATHMATCH", sep, "-ALTDEATH");
    }
    const struct {
        std::uint8_t flag;
        const char* text;
    } monsterSwitches[] = {
        {s.noMonsters, "-NOMONSTERS"},
        {s.respawn, "-RESPAWN"},
        {s.fastMonsters, "-FAST"},
    };
    for (const auto& item : monsterSwitches) {
        if (item.flag == 1) {
            lead();
            devparm();
            put(out, "%s", item.text);
        }
    }
    if (s.level != 1) {
        lead();
        devparm();
        put(out, "%s%c%d%c%d", "-WARP", sep, s.episode, sep, s.level);
    } else if (s.episode != 1) {
        lead();
        put(out, "%s%c%d", "-EPISODE", sep, s.episode);
    }
    for (const core::ExtraSwitch& row : core::extraSwitches) {
        if (row.enabled == 1) {
            lead();
            put(out, "%s", row.switchText);
        }
    }
    if (anySelected()) {
        lead();
        put(out, "-FILE");
        for (int i = 0; i < catalogue::entryCount; ++i) {
            if (catalogue::entries[i]->selected == 1) {
                put(out, "%c%s", sep, pathText(out, entryPath(*catalogue::entries[i])).c_str());
            }
        }
    }
    refuseOverlongLine(out);
    put(out, "\n");
}

// Response-file form. START.BAT is written out and START.OPT complete before either replaces
// its old version, so a failure leaves the previous START.BAT and START.OPT together as they
// were.
void writeResponseFileForm(ScriptFile& bat) {
    const std::string& start = core::start.startDirectory;
    put(bat, " @%s%s\n", pathText(bat, withBackslash(start)).c_str(), "START.OPT");
    writeTail(bat);
    flush(bat);
    ScriptFile opt{create("START.OPT"), '\n', false};
    writeParameterList(opt, core::settings.playType != 1);
    close(opt.file);
    close(bat.file);
}

void writeCommandLineForm(ScriptFile& bat) {
    if (core::settings.playType != 1) {
        put(bat, " ");
    }
    writeParameterList(bat, true);
    writeTail(bat);
    close(bat.file);
}

} // namespace

void writeLaunchScript() {
    ScriptFile bat{create("START.BAT"), ' ', true};
    writeHead(bat);
    if (core::settings.doomVersion >= FirstResponseFileVersion) {
        writeResponseFileForm(bat);
    } else {
        writeCommandLineForm(bat);
    }
}

} // namespace launch
