// A temporary host directory tree mounted as DOS drives, for tests that use real files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class DosTree {
  public:
    // Creates a fresh temporary root; resets the drive table and mounts <root>/c as C:.
    DosTree();
    ~DosTree();
    DosTree(const DosTree&) = delete;
    DosTree& operator=(const DosTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The host directory of a drive letter: <root>/<letter in lower case>.
    std::filesystem::path drive(char letter) const;
    // Mounts <root>/<letter> (created) as that drive.
    std::filesystem::path mount(char letter);
    // Host path of "c/DOOM/WADS"-style relative paths under the root; parents are created.
    std::filesystem::path path(const std::string& relative) const;
    // Writes and directories made here are there when the program's next run starts: each
    // forgets the directory names that the DOS layer holds. A change that a run should meet
    // while it holds its names is made past the tree (std::filesystem, a stream).
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void makeDirectory(const std::string& relative) const;
    // Makes the given host directory the start (as the process's working directory would).
    void startIn(const std::string& relative) const;

  private:
    std::filesystem::path root_;
};

// Every match of a search for normal, hidden, system and archive files (attributes 0x27) as
// their names, blank-separated, in the order found.
std::string namesFound(std::string_view pattern);

} // namespace testsupport
