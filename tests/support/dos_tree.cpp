// Temporary trees mounted as DOS drives.
#include "support/dos_tree.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/dos.h"

namespace testsupport {

// Builds a directory tree of its own under the host's temporary directory and hands its
// subdirectories to the platform layer as drives. Host files are reached by paths relative to the
// root, so "c/DOOM" names what the program sees on C:. The drive table is reset before C is
// mounted, so drives left by an earlier tree do not linger. Changes made through write and
// makeDirectory end by dropping the directory names the platform holds, while namesFound asks the
// platform's own search what it finds.
DosTree::DosTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-XXXXXX").string();
    // mkdtemp replaces the six X's inside the string's own buffer, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    platform::resetDrives();
    mount('C');
}

DosTree::~DosTree() {
    // File system failures are collected here instead of thrown, since an exception leaving a
    // destructor would end the process.
    std::error_code error;
    // Read-only files and directories must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // The bits are added before increment steps into the entry, so a directory without read
        // permission can be listed by then.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(root_, error);
}

std::filesystem::path DosTree::drive(char letter) const {
    return root_ / std::string(1, static_cast<char>(std::tolower(letter)));
}

std::filesystem::path DosTree::mount(char letter) {
    const std::filesystem::path directory = drive(letter);
    std::filesystem::create_directories(directory);
    platform::mountDrive(letter, directory);
    return directory;
}

std::filesystem::path DosTree::path(const std::string& relative) const {
    return root_ / relative;
}

void DosTree::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    platform::forgetDirectoryNames();
}

std::string DosTree::read(const std::string& relative) const {
    // A file that cannot be opened yields an empty string, just as an empty file does; exists
    // tells the two apart.
    std::ifstream in(path(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool DosTree::exists(const std::string& relative) const {
    return std::filesystem::exists(path(relative));
}

void DosTree::makeDirectory(const std::string& relative) const {
    std::filesystem::create_directories(path(relative));
    platform::forgetDirectoryNames();
}

void DosTree::startIn(const std::string& relative) const {
    // Created first, so the start directory is there when the platform is given it.
    makeDirectory(relative);
    platform::setStartFromWorkingDirectory(path(relative));
}

std::string namesFound(std::string_view pattern) {
    platform::FindState state;
    platform::FoundFile found;
    std::string names;
    // findNext carries on from what findFirst left in state, so both must be given the same
    // object. No match gives an empty string.
    for (bool more = platform::findFirst(pattern, 0x27, state, found); more;
         more = platform::findNext(state, found)) {
        names += (names.empty() ? "" : " ") + found.name;
    }
    return names;
}

} // namespace testsupport
