// kestrel-play's private scratch directories.
#include "platform/host/scratch_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/host/host_programs.h"

namespace platform {
namespace {

// A descriptor closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Closes the held descriptor before it takes the new one, so a walk down a path keeps one
    // directory open at a time; without an argument it only closes.
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }
    int get() const { return fd_; }
    // Gives up ownership without closing, so the destructor leaves the descriptor alone.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

// O_NOFOLLOW covers only the last part of a path, which is why makeScratchDirectory opens one name
// at a time.
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t RandomPartLength = 6; // mkdtemp's XXXXXX

ScratchResult fault(ScratchFault kind, const std::string& path, int error = 0) {
    return {kind, path, error != 0 ? std::strerror(error) : ""};
}

// The fault of a directory on the way: ownMost says that base or a directory below it is
// checked, which must be this user's own and private to writers; above base, root's
// directories and sticky shared ones (such as /tmp) are sound too.
ScratchFault directoryFault(const struct stat& status, bool ownMost) {
    // The effective id, as that is the one new files and directories belong to.
    const uid_t user = geteuid();
    const bool openToOthers = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (ownMost) {
        if (status.st_uid != user) {
            return ScratchFault::NotOwned;
        }
        return openToOthers ? ScratchFault::OpenToOthers : ScratchFault::None;
    }
    if (status.st_uid != user && status.st_uid != 0) {
        return ScratchFault::NotOwned;
    }
    // The sticky bit keeps others from renaming or deleting entries that are not theirs: root's
    // 1777 passes, 0777 gives OpenToOthers.
    return openToOthers && (status.st_mode & S_ISVTX) == 0 ? ScratchFault::OpenToOthers
                                                           : ScratchFault::None;
}

// Whether name is a run's directory: "PID-" and mkdtemp's part, or an earlier version's "PID";
// the id it names, or 0.
int runIdOf(std::string_view name) {
    const std::size_t digits = name.find_first_not_of("0123456789");
    const std::size_t end = digits == std::string_view::npos ? name.size() : digits;
    // Nine digits at most keep the number within int for atoi; a name that is empty or starts with
    // no digit ends here too.
    if (end == 0 || end > 9) {
        return 0;
    }
    // "1234-abcdef" has end 4 and size 4 + 1 + 6 = 11, so it gives 1234; "1234-abc" gives 0 and is
    // left alone.
    if (end != name.size() && (name[end] != '-' || name.size() != end + 1 + RandomPartLength)) {
        return 0;
    }
    return std::atoi(std::string(name.substr(0, end)).c_str());
}

// Removes the run directories of root (open as rootFd) whose process has ended; the root is
// this user's and private, so no other user can change what is removed meanwhile.
void removeEndedRuns(int rootFd, const std::filesystem::path& root) {
    // closedir closes the descriptor that fdopendir took over, so the listing gets a duplicate and
    // rootFd stays open for the caller.
    const int listFd = dup(rootFd);
    DIR* listing = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (listing == nullptr) {
        if (listFd >= 0) {
            close(listFd);
        }
        return;
    }
    // Names are collected first, so that nothing is removed while readdir still walks the
    // directory.
    std::vector<std::string> ended;
    while (const dirent* entry = readdir(listing)) {
        const int id = runIdOf(entry->d_name);
        // An id that another process has since been given counts as running; its directory stays
        // until a later run finds the id free.
        if (id > 0 && !processRunning(id)) {
            ended.emplace_back(entry->d_name);
        }
    }
    closedir(listing);
    for (const std::string& name : ended) {
        // The error is dropped on purpose: a directory that cannot be removed does not stop this
        // run from getting its own.
        std::error_code error;
        std::filesystem::remove_all(root / name, error);
    }
}

} // namespace

// runIdOf must be able to read this form back, or ended runs would never be removed.
std::string scratchRunPrefix() {
    return std::to_string(processId()) + "-";
}

ScratchResult makeScratchDirectory(const std::string& base, const std::string& below) {
    std::error_code error;
    // Links in the part of base that exists are resolved here, because the walk below refuses
    // every link it meets.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(base, error);
    if (error || !canonical.is_absolute()) {
        canonical = std::filesystem::path(base).lexically_normal();
    }
    std::vector<std::string> names;
    for (const std::filesystem::path& part : canonical.relative_path()) {
        if (!part.empty()) {
            names.push_back(part.string());
        }
    }
    // names[ownFrom] and after are base and below it: with base "/", every one.
    const std::size_t ownFrom = names.empty() ? 0 : names.size() - 1;
    for (const std::filesystem::path& part : std::filesystem::path(below).lexically_normal()) {
        if (!part.empty() && part != ".") {
            names.push_back(part.string());
        }
    }

    std::filesystem::path path = "/";
    // Each name is looked up from the descriptor of its checked parent, so renaming a directory
    // meanwhile cannot lead the walk elsewhere.
    Descriptor current(open("/", DirectoryFlags));
    if (current.get() < 0) {
        return fault(ScratchFault::CannotMake, path, errno);
    }
    struct stat status {};
    if (fstat(current.get(), &status) != 0) {
        return fault(ScratchFault::CannotMake, path, errno);
    }
    if (const ScratchFault problem = directoryFault(status, names.empty());
        problem != ScratchFault::None) {
        return fault(problem, path);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        path /= names[i];
        int next = openat(current.get(), names[i].c_str(), DirectoryFlags);
        if (next < 0 && errno == ENOENT) {
            // EEXIST means that something else made the name since the first openat; it is then
            // opened and checked like one that was there.
            if (mkdirat(current.get(), names[i].c_str(), 0700) != 0 && errno != EEXIST) {
                return fault(ScratchFault::CannotMake, path, errno);
            }
            next = openat(current.get(), names[i].c_str(), DirectoryFlags);
            // The umask may have taken bits that 0700 asks for, never added any.
            if (next >= 0) {
                fchmod(next, 0700);
            }
        }
        if (next < 0) {
            // Saved at once, since building the result may change errno.
            const int reason = errno;
            return reason == ENOTDIR || reason == ELOOP
                       ? fault(ScratchFault::NotADirectory, path)
                       : fault(ScratchFault::CannotMake, path, reason);
        }
        current.reset(next);
        if (fstat(current.get(), &status) != 0) {
            return fault(ScratchFault::CannotMake, path, errno);
        }
        // With base /run/user/1000 and below a/b, ownFrom is 2: run and user may be root's, while
        // 1000, a and b must pass the strict rule.
        if (const ScratchFault problem = directoryFault(status, i >= ownFrom);
            problem != ScratchFault::None) {
            return fault(problem, path);
        }
    }

    // current is now the root, already checked as private, which the removal relies on.
    removeEndedRuns(current.get(), path);
    // For process 1234 this ends in "1234-XXXXXX"; mkdtemp writes the real name into the same
    // string, which is used from then on.
    std::string pattern = (path / scratchRunPrefix()).string() + std::string(RandomPartLength, 'X');
    if (mkdtemp(pattern.data()) == nullptr) {
        return fault(ScratchFault::CannotMake, pattern, errno);
    }
    const Descriptor run(open(pattern.c_str(), DirectoryFlags));
    // Evaluation stops at the first call that fails, so errno is that call's.
    if (run.get() < 0 || fchmod(run.get(), 0700) != 0 || fstat(run.get(), &status) != 0) {
        return fault(ScratchFault::CannotMake, pattern, errno);
    }
    if (const ScratchFault problem = directoryFault(status, true); problem != ScratchFault::None) {
        return fault(problem, pattern);
    }
    return {ScratchFault::None, pattern, {}};
}

ScratchResult writeScratchFile(const std::string& directory, const std::string& name,
                               std::string_view bytes) {
    const std::string path = directory + "/" + name;
    const Descriptor parent(open(directory.c_str(), DirectoryFlags));
    struct stat status {};
    if (parent.get() < 0 || fstat(parent.get(), &status) != 0) {
        return fault(ScratchFault::CannotMake, directory, errno);
    }
    if (status.st_uid != geteuid()) {
        return fault(ScratchFault::NotOwned, directory);
    }
    // Stricter than directoryFault: reading or searching by others is refused too, so 0750 fails
    // here.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return fault(ScratchFault::OpenToOthers, directory);
    }
    // A name that already exists fails with CannotMake. The file is opened relative to the
    // directory just checked, not by its path.
    Descriptor file(openat(parent.get(), name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0 || fchmod(file.get(), 0600) != 0) {
        return fault(ScratchFault::CannotMake, path, errno);
    }
    // A write may take only part: after 4096 of 10000 bytes, 5904 remain for the next round. Empty
    // bytes leave an empty file.
    while (!bytes.empty()) {
        const ssize_t written = write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 sets no errno, so it is reported as a full disk instead of being repeated
        // for ever.
        if (written <= 0) {
            return fault(ScratchFault::CannotMake, path, written < 0 ? errno : ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Closed by hand because close can still report a failed write, which the destructor would
    // ignore; release keeps it from being closed twice.
    if (close(file.release()) != 0) {
        return fault(ScratchFault::CannotMake, path, errno);
    }
    return {ScratchFault::None, path, {}};
}

} // namespace platform
