// The drive table, each drive's current directory, and DOS path resolution.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/dos_names_dosbox.h"
#include "platform/dos_names_dosboxx.h"
#include "platform/host/dos_host.h"

namespace platform {

namespace {

constexpr int DriveCount = 26;
constexpr int DriveC = 3;

struct Drive {
    bool mapped = false;
    std::string host;
    std::vector<std::string> currentDirectory; // DOS names below the root
};

struct DriveTable {
    std::array<Drive, DriveCount> drives;
    int current = DriveC;
};

DriveTable freshTable() {
    DriveTable fresh;
    fresh.drives[DriveC - 1].mapped = true;
    fresh.drives[DriveC - 1].host.assign(1, '/');
    return fresh;
}

DriveTable table = freshTable();

Drive* driveAt(int drive) {
    if (drive < 1 || drive > DriveCount) {
        return nullptr;
    }
    return &table.drives[static_cast<std::size_t>(drive - 1)];
}

bool isDirectory(const std::string& path, struct stat& status) {
    return host::statFollowingLinks(path, status) && S_ISDIR(status.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return isDirectory(path, status);
}

// A drive exists while it is mapped and its host directory is there; status is then the
// directory's stat.
Drive* existingDrive(int drive, struct stat& status) {
    Drive* found = driveAt(drive);
    return (found != nullptr && found->mapped && isDirectory(found->host, status)) ? found
                                                                                   : nullptr;
}

Drive* existingDrive(int drive) {
    struct stat status {};
    return existingDrive(drive, status);
}

int driveNumberOf(char letter) {
    if (letter >= 'a' && letter <= 'z') {
        return letter - 'a' + 1;
    }
    if (letter >= 'A' && letter <= 'Z') {
        return letter - 'A' + 1;
    }
    return 0;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The path's drive (its own prefix or the current drive) and the rest of it.
int splitDrive(std::string_view& path) {
    if (path.size() >= 2 && path[1] == ':') {
        const int drive = driveNumberOf(path[0]);
        path.remove_prefix(2);
        return drive;
    }
    return table.current;
}

// The next component of a path, taken off its front; empty when none is left.
std::string_view takeComponent(std::string_view& path) {
    while (!path.empty() && isSeparator(path.front())) {
        path.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < path.size() && !isSeparator(path[end])) {
        ++end;
    }
    const std::string_view part = path.substr(0, end);
    path.remove_prefix(end);
    return part;
}

// The last component of a path, taken off its end; none when the path ends in a separator.
std::string_view takeLeaf(std::string_view& path) {
    if (path.empty() || isSeparator(path.back())) {
        return {};
    }
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) {
        --start;
    }
    const std::string_view leaf = path.substr(start);
    path.remove_suffix(leaf.size());
    return leaf;
}

// Entries of directories that cannot be read, learned from the working directory's path. A walk
// finds an entry of such a directory only by trying the name it is given, so a start directory
// whose host name is not its DOS name (long, blanks, mixed case) is kept here, so that walks
// still reach it under the name the start directory shows.
struct LearnedEntry {
    std::string directory; // host path of the unreadable directory
    std::string dos;
    std::string host;
};
std::vector<LearnedEntry> learnedEntries;

const LearnedEntry* learnedEntry(const std::string& directory, std::string_view part) {
    const std::string dos = dosnames::shortFormOf(part);
    for (const LearnedEntry& entry : learnedEntries) {
        if (entry.directory == directory && entry.dos == dos) {
            return &entry;
        }
    }
    return nullptr;
}

// ".." from a directory: its parent, or the root again at the root.
void stepUp(host::DosLocation& location) {
    if (location.dosNames.empty()) {
        return;
    }
    location.dosNames.pop_back();
    if (location.dosNames.empty()) {
        location.host.resize(location.rootLength);
    } else {
        location.host.resize(location.host.rfind('/'));
    }
}

// The last walk that went through held names alone: its drive and the DOS names and host path
// of the directory it reached. findEntry gives the one reachable entry of a DOS name, so while
// the held names stay as they were (the generation), a later walk on that drive that names the
// same directories from the root comes to the same entries: those steps are taken from here,
// with no lookup. Every walk from a drive's current directory starts that way. A walk that asked
// the disk on the way (a probe, a learned entry) is not kept, as it would ask again.
struct WalkedPath {
    int drive = 0;
    std::uint64_t namesGeneration = 0;
    std::string host;
    std::vector<std::string> dosNames;
    std::vector<std::size_t> hostEnds; // host's length at each depth, the root's first
};
WalkedPath walked;

void keepWalkedPath(int drive, std::uint64_t generation, const host::DosLocation& location) {
    walked.drive = drive;
    walked.namesGeneration = generation;
    walked.host = location.host;
    walked.dosNames = location.dosNames;
    // Host names hold no '/': each one ends at the next '/' past its separator.
    walked.hostEnds.assign(1, location.rootLength);
    for (std::size_t i = 0; i < location.dosNames.size(); ++i) {
        const std::size_t end = location.host.find('/', walked.hostEnds.back() + 1);
        walked.hostEnds.push_back(std::min(end, location.host.size()));
    }
}

// A walk in progress: where it is, and how it stands against the walked path. While it is on
// the walked path, only its DOS names are kept up; its host path is the walked path's at that
// depth, set when the walk leaves the path or ends.
struct Walk {
    host::DosLocation& location;
    bool onWalkedPath = false; // the walk's directory is the walked path's at its depth
    bool stepsTaken = false;   // a step was looked up, not taken from the walked path
    bool byHeldNames = true;   // every step looked up was found among held names
};

void leaveWalkedPath(Walk& walk) {
    if (walk.onWalkedPath) {
        walk.onWalkedPath = false;
        walk.location.host.assign(walked.host, 0, walked.hostEnds[walk.location.dosNames.size()]);
    }
}

// The walked path's next step from the walk's directory, when it is there under part.
bool stepAlongWalkedPath(Walk& walk, std::string_view part) {
    const std::size_t depth = walk.location.dosNames.size();
    if (!walk.onWalkedPath || depth >= walked.dosNames.size() ||
        dosnames::compareWithUpperCased(walked.dosNames[depth], part) != 0) {
        leaveWalkedPath(walk);
        return false;
    }
    walk.location.dosNames.push_back(walked.dosNames[depth]);
    return true;
}

// Walks one component from a directory: "." stays, ".." goes up (not above the root), a name
// is looked up in the directory's names, which are held for the run: no system call once the
// directory was read. Whether the entry is a directory is left to the stat that ends the walk
// (a file on the way has no names, so the walk stops at the next component).
bool stepInto(Walk& walk, std::string_view part) {
    host::DosLocation& location = walk.location;
    if (part == ".") {
        return true;
    }
    if (part == "..") {
        if (walk.onWalkedPath) {
            // Up the walked path: the host path follows from the depth.
            if (!location.dosNames.empty()) {
                location.dosNames.pop_back();
            }
        } else {
            stepUp(location);
        }
        return true;
    }
    if (stepAlongWalkedPath(walk, part)) {
        return true;
    }
    walk.stepsTaken = true;
    const host::DirEntry* entry = host::findEntry(location, part);
    const LearnedEntry* learned = entry == nullptr ? learnedEntry(location.host, part) : nullptr;
    if (entry == nullptr && learned == nullptr) {
        return false;
    }
    walk.byHeldNames = walk.byHeldNames && entry != nullptr && !host::reachedByProbe(*entry);
    host::appendHostName(location.host, entry != nullptr ? entry->host : learned->host);
    location.dosNames.push_back(entry != nullptr ? entry->dos : learned->dos);
    return true;
}

// The start of a walk: the root for an absolute path, else the drive's current directory.
bool startOfWalk(Walk& walk, int driveNumber, bool absolute) {
    host::DosLocation& location = walk.location;
    Drive* drive = driveAt(driveNumber);
    if (drive == nullptr || !drive->mapped) {
        return false;
    }
    walk.onWalkedPath = !host::holdSwitchedOff() && walked.drive == driveNumber &&
                        walked.namesGeneration == host::namesGeneration();
    // Room for the walked path and a little more, so that the walk need not grow them.
    location.host.reserve(std::max(drive->host.size(), walked.host.size()) + 16);
    location.dosNames.reserve(std::max(drive->currentDirectory.size(), walked.dosNames.size()) + 2);
    location.drive = driveNumber;
    location.host = drive->host;
    location.rootLength = drive->host.size();
    location.dosNames.clear();
    if (absolute) {
        return true;
    }
    for (const std::string& name : drive->currentDirectory) {
        if (!stepInto(walk, name)) {
            return false;
        }
    }
    return true;
}

// One stat at the end shows that the whole way leads to a directory that is there now (the held
// directory needs none); a walk to an entry that the caller then opens or stats leaves that to
// the caller (statEnd false, the location's status left empty).
bool walk(std::string_view dosPath, host::DosLocation& location, std::string* leaf,
          bool statEnd = true) {
    const int driveNumber = splitDrive(dosPath);
    const bool absolute = !dosPath.empty() && isSeparator(dosPath.front());
    Walk walk{location};
    const std::uint64_t generation = host::namesGeneration();
    if (!startOfWalk(walk, driveNumber, absolute)) {
        return false;
    }
    if (leaf != nullptr) {
        *leaf = takeLeaf(dosPath);
    }
    for (std::string_view part = takeComponent(dosPath); !part.empty();
         part = takeComponent(dosPath)) {
        if (!stepInto(walk, part)) {
            return false;
        }
    }
    leaveWalkedPath(walk);
    // Kept only when no names held changed on the way (a directory read again).
    if (walk.stepsTaken && walk.byHeldNames && generation == host::namesGeneration() &&
        !host::holdSwitchedOff()) {
        keepWalkedPath(driveNumber, generation, location);
    }
    if (!statEnd) {
        location.status = {};
        return true;
    }
    // A held directory is taken as it was when it was held.
    return host::heldStatus(location.host, location.status) ||
           isDirectory(location.host, location.status);
}

// The components of path below base, or false when base is not a prefix of path.
bool componentsBelow(const std::filesystem::path& base, const std::filesystem::path& path,
                     std::vector<std::string>& rest) {
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (b->empty()) {
            continue; // a trailing separator
        }
        if (p == path.end() || *p != *b) {
            return false;
        }
    }
    rest.clear();
    for (; p != path.end(); ++p) {
        if (!p->empty()) {
            rest.push_back(p->string());
        }
    }
    return true;
}

// A path without links, "." or "..", as far as it exists. Want of memory is not a reason to
// take the path as written: it ends the run as anywhere else.
std::filesystem::path canonicalOf(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error == std::errc::not_enough_memory) {
        throw std::bad_alloc();
    }
    return error ? path.lexically_normal() : canonical;
}

// A line of the drive table without its comment ('#' at the start or after a blank) and the
// blanks around it; empty when nothing is left. A view into line.
std::string_view tableLineText(std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            line.resize(i);
            break;
        }
    }
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = line.find_last_not_of(" \t\r");
    return std::string_view(line).substr(first, last - first + 1);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A drive line of the table, as tableLineText gives it: "D: /host/dir". False for a line that
// does not read as a drive.
bool parseDriveLine(std::string_view text, char& letter, std::filesystem::path& directory) {
    if (text.size() < 3 || driveNumberOf(text[0]) == 0 || text[1] != ':' || !isBlank(text[2])) {
        return false;
    }
    std::string_view rest = text.substr(3);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    std::string hostText(rest);
    if (hostText.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            return false;
        }
        hostText = std::string(home) + hostText.substr(1);
    }
    if (hostText.empty() || hostText.front() != '/') {
        return false;
    }
    letter = text[0];
    directory = hostText;
    return true;
}

// The words of the table's NAMES line: the DOSBox each names, and the dialect of its names.
// The first is the DOSBox of a table without the line.
struct NamesWord {
    std::string_view word;
    DosBoxKind kind = DosBoxKind::DosBox;
    const dosnames::NamingDialect* dialect = nullptr;
};

constexpr NamesWord NamesWords[] = {
    {"DOSBOX", DosBoxKind::DosBox, &dosnames::dosbox::dialect},
    {"DOSBOX-X", DosBoxKind::DosBoxX, &dosnames::dosboxx::dialect},
};

// The word that a NAMES line of the table names ("NAMES DOSBOX-X", as tableLineText gives it,
// either word in any letter case, blanks between them); nullptr for any other line, and for a
// NAMES line whose word is none of NamesWords.
const NamesWord* namesLineWord(std::string_view text) {
    constexpr std::string_view Keyword = "NAMES";
    if (text.size() <= Keyword.size() + 1 || !isBlank(text[Keyword.size()]) ||
        dosnames::upperCased(text.substr(0, Keyword.size())) != Keyword) {
        return nullptr;
    }
    std::string_view rest = text.substr(Keyword.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    const std::string word = dosnames::upperCased(rest);
    for (const NamesWord& names : NamesWords) {
        if (word == names.word) {
            return &names;
        }
    }
    return nullptr;
}

// Names entries by dialect from now on. A change forgets every name held, which the other
// dialect gave.
void useDialect(const dosnames::NamingDialect& dialect) {
    if (&dosnames::namingDialect() == &dialect) {
        return;
    }
    dosnames::setNamingDialect(dialect);
    host::forgetAllListings();
    learnedEntries.clear();
    walked = WalkedPath{};
}

std::filesystem::path userDriveTablePath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return std::filesystem::path(configHome) / "kestrel" / "drives";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".config" / "kestrel" / "drives";
    }
    return {};
}

// The DOS name of a host entry. In a directory that cannot be read, the name that the entry
// would have were it the directory's only one, learned for the walks that pass there. Empty
// when it has none.
std::string dosNameOf(const std::string& directory, const std::string& hostName) {
    const host::DirListing& listing = host::listingOf(directory);
    for (const host::DirEntry& entry : listing.entries) {
        if (entry.host == hostName) {
            return entry.dos;
        }
    }
    if (listing.readable) {
        return {};
    }
    std::string dos = dosnames::namingDialect().assignDosNames({hostName}).front();
    if (!dos.empty() && learnedEntry(directory, dos) == nullptr) {
        learnedEntries.push_back(LearnedEntry{directory, dos, hostName});
    }
    return dos;
}

// The whole of a small text file read at once; empty when it is not a regular file that can
// be read.
std::string contentsOf(const std::filesystem::path& path) {
    std::string text;
    const int descriptor = host::openRegularFile(path.native());
    if (descriptor < 0) {
        return text;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(descriptor);
    return text;
}

} // namespace

namespace host {

bool resolveDirectory(std::string_view dosPath, DosLocation& location) {
    return walk(dosPath, location, nullptr);
}

bool resolveParent(std::string_view dosPath, DosLocation& parent, std::string& leaf) {
    return walk(dosPath, parent, &leaf);
}

bool resolveParentByName(std::string_view dosPath, DosLocation& parent, std::string& leaf) {
    return walk(dosPath, parent, &leaf, false);
}

std::string resolveEntry(std::string_view dosPath) {
    DosLocation parent;
    std::string leaf;
    if (!resolveParentByName(dosPath, parent, leaf) || leaf.empty()) {
        return {};
    }
    if (leaf == "." || leaf == "..") {
        DosLocation directory;
        return resolveDirectory(dosPath, directory) ? directory.host : std::string{};
    }
    const DirEntry* entry = findEntry(parent, leaf);
    return entry == nullptr ? std::string{} : joinedHostPath(parent.host, entry->host);
}

void appendHostName(std::string& directory, std::string_view name) {
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    directory += name;
}

std::string joinedHostPath(std::string_view directory, std::string_view name) {
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path += directory;
    appendHostName(path, name);
    return path;
}

std::string newFilePath(const std::string& directory, std::string_view leaf) {
    const std::string name = dosnames::shortFormOf(leaf);
    if (!dosnames::isValidShortName(name)) {
        return {};
    }
    return joinedHostPath(directory, name);
}

} // namespace host

void resetDrives() {
    table = freshTable();
    host::forgetAllListings();
    learnedEntries.clear();
    walked = WalkedPath{};
}

void mountDrive(char letter, const std::filesystem::path& hostDirectory) {
    Drive* drive = driveAt(driveNumberOf(letter));
    if (drive == nullptr) {
        return;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(hostDirectory, error);
    std::filesystem::path normal = (error ? hostDirectory : absolute).lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path(); // "/dos/cd/" is "/dos/cd"
    }
    *drive = Drive{true, normal.native(), {}};
    walked = WalkedPath{}; // the drive's root may be another directory now
}

void loadUserDriveTable() {
    const NamesWord* names = &NamesWords[0];
    const std::filesystem::path file = userDriveTablePath();
    const std::string text = file.empty() ? std::string{} : contentsOf(file);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string line(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::string_view content = tableLineText(line);
        if (const NamesWord* named = namesLineWord(content)) {
            names = named;
            continue;
        }
        char letter = 0;
        std::filesystem::path directory;
        if (parseDriveLine(content, letter, directory) && isDirectory(directory)) {
            mountDrive(letter, directory);
        }
    }
    useDialect(*names->dialect);
}

DosBoxKind dosBoxOfDrives() {
    for (const NamesWord& names : NamesWords) {
        if (names.dialect == &dosnames::namingDialect()) {
            return names.kind;
        }
    }
    return DosBoxKind::DosBox;
}

bool setStartFromWorkingDirectory(const std::filesystem::path& workingDirectory) {
    if (workingDirectory.empty()) {
        return false;
    }
    // A run starts here: every directory's names are read afresh at their first use.
    host::forgetAllListings();
    learnedEntries.clear();
    const std::filesystem::path working = canonicalOf(workingDirectory);
    int best = 0;
    std::size_t bestDepth = 0;
    std::vector<std::string> bestRest;
    for (int number = 1; number <= DriveCount; ++number) {
        const Drive* drive = existingDrive(number);
        std::vector<std::string> rest;
        if (drive == nullptr || !componentsBelow(canonicalOf(drive->host), working, rest)) {
            continue;
        }
        const std::size_t depth = std::distance(working.begin(), working.end()) - rest.size();
        if (best == 0 || depth > bestDepth) {
            best = number;
            bestDepth = depth;
            bestRest = std::move(rest);
        }
    }
    if (best == 0) {
        return false;
    }
    Drive& drive = table.drives[static_cast<std::size_t>(best - 1)];
    table.current = best;
    // Each host component by its DOS name within its parent, as far as the names resolve.
    drive.currentDirectory.clear();
    std::string hostPath = drive.host;
    for (const std::string& name : bestRest) {
        const std::string dos = dosNameOf(hostPath, name);
        if (dos.empty()) {
            break;
        }
        drive.currentDirectory.push_back(dos);
        host::appendHostName(hostPath, name);
    }
    return true;
}

int currentDrive() {
    return table.current;
}

void selectDrive(int drive) {
    if (existingDrive(drive) != nullptr) {
        table.current = drive;
    }
}

std::string currentDirectory() {
    std::string text(1, static_cast<char>('A' + table.current - 1));
    text += ":\\";
    const Drive* drive = driveAt(table.current);
    for (std::size_t i = 0; i < drive->currentDirectory.size(); ++i) {
        text += (i == 0 ? "" : "\\") + drive->currentDirectory[i];
    }
    return text;
}

bool changeDirectory(std::string_view dosPath) {
    host::DosLocation location;
    if (dosPath.empty() || !host::resolveDirectory(dosPath, location)) {
        return false;
    }
    table.drives[static_cast<std::size_t>(location.drive - 1)].currentDirectory =
        std::move(location.dosNames);
    return true;
}

} // namespace platform
