// DosFile: buffered file streams with DOS text mode. A written file goes to a hidden temporary
// sibling that replaces the target only when every write and the close succeeded; the names of
// the temporary files in use are kept where a signal handler can remove them.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/dos.h"
#include "platform/host/dos_host.h"

namespace platform {

struct DosFile {
    int descriptor = -1;
    OpenMode mode = OpenMode::ReadText;
    std::string buffer;                // pending output
    std::unique_ptr<char[]> readAhead; // read files: the buffer, allocated once, never cleared
    std::size_t readLength = 0;        // bytes of readAhead that hold data
    std::size_t position = 0;          // next byte of the read-ahead
    bool sinceSeek = true;             // no read since the open or the last seek
    bool textEnded = false;            // Ctrl-Z seen in text mode
    bool failed = false;               // a write failed
    std::string target;                // written files: the name to replace
    std::string temporary;             // written files: where the data goes first
    std::string directory;             // written files: the directory of both
    int temporarySlot = -1;            // written files: the slot that holds temporary's name
};

namespace {

constexpr std::size_t BufferSize = 64 * 1024;
// The first read after an open or a seek is small: a WAD's 12-byte header is followed by a seek
// to its directory, and reading 64 KB of lump data there would be wasted.
constexpr std::size_t FirstReadSize = 4 * 1024;
constexpr int CtrlZ = 0x1A;

std::vector<std::unique_ptr<DosFile>> openFiles;

bool isWriting(const DosFile* file) {
    return file->mode == OpenMode::WriteText;
}

DosFile* registerFile(std::unique_ptr<DosFile> file) {
    openFiles.push_back(std::move(file));
    return openFiles.back().get();
}

void releaseFile(DosFile* file) {
    for (auto it = openFiles.begin(); it != openFiles.end(); ++it) {
        if (it->get() == file) {
            openFiles.erase(it);
            return;
        }
    }
}

bool isOpen(const DosFile* file) {
    for (const auto& open : openFiles) {
        if (open.get() == file) {
            return true;
        }
    }
    return false;
}

// ---- Reading ----

// Reopens the file that an O_PATH descriptor stands for, for reading. Without /proc the name is
// opened again and must still lead to the file whose type was checked.
int reopenForReading(int handle, const std::string& path, const struct stat& checked) {
    char reopen[32];
    std::snprintf(reopen, sizeof reopen, "/proc/self/fd/%d", handle);
    const int descriptor = open(reopen, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor >= 0 || errno != ENOENT) {
        return descriptor;
    }
    const int byName = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat status {};
    if (byName >= 0 && (fstat(byName, &status) != 0 || status.st_dev != checked.st_dev ||
                        status.st_ino != checked.st_ino)) {
        close(byName);
        return -1;
    }
    return byName;
}

} // namespace

namespace host {

// An O_PATH descriptor reaches the file without opening it (no device driver, no fifo that
// waits for a writer), so its type is known before anything is opened.
void failOnWantOfResources() {
    if (errno == EMFILE || errno == ENFILE || errno == ENOMEM) {
        throw std::bad_alloc();
    }
}

int openRegularFile(const std::string& path) {
    const int handle = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (handle < 0) {
        failOnWantOfResources();
        return -1;
    }
    struct stat status {};
    int descriptor = -1;
    if (fstat(handle, &status) == 0 && S_ISREG(status.st_mode)) {
        descriptor = reopenForReading(handle, path, status);
        if (descriptor < 0) {
            const int error = errno;
            close(handle);
            errno = error;
            failOnWantOfResources();
            return -1;
        }
    }
    close(handle);
    return descriptor;
}

} // namespace host

namespace {

bool refill(DosFile* file) {
    if (!file->readAhead) {
        file->readAhead.reset(new char[BufferSize]);
    }
    file->position = 0;
    const std::size_t size = file->sinceSeek ? FirstReadSize : BufferSize;
    file->sinceSeek = false;
    for (;;) {
        const ssize_t count = read(file->descriptor, file->readAhead.get(), size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        file->readLength = count > 0 ? static_cast<std::size_t>(count) : 0;
        return count > 0;
    }
}

int readByte(DosFile* file) {
    if (file->position >= file->readLength && !refill(file)) {
        return -1;
    }
    return static_cast<unsigned char>(file->readAhead[file->position++]);
}

int peekByte(DosFile* file) {
    if (file->position >= file->readLength && !refill(file)) {
        return -1;
    }
    return static_cast<unsigned char>(file->readAhead[file->position]);
}

// ---- Writing ----

bool writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = write(descriptor, data, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool flushOutput(DosFile* file) {
    if (!file->failed && !writeAll(file->descriptor, file->buffer.data(), file->buffer.size())) {
        file->failed = true;
    }
    file->buffer.clear();
    return !file->failed;
}

mode_t currentUmask() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// ---- Temporary files ----

// The names of the temporary files of the writes in progress, in fixed slots that a signal
// handler can walk without a lock or an allocation. A slot is taken with every signal held, so a
// handler never sees a file that exists and is not yet named here; it belongs to the process
// that filled it (a forked child never removes its parent's files).
constexpr std::size_t MaxTemporaries = 8;

struct TemporaryName {
    std::atomic<pid_t> owner{0}; // 0: the slot is free
    char path[PATH_MAX]{};
};
static_assert(std::atomic<pid_t>::is_always_lock_free);

TemporaryName temporaries[MaxTemporaries];

// Holds every signal that can be held while it lives.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &saved_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t saved_{};
};

int freeTemporarySlot() {
    for (std::size_t i = 0; i < MaxTemporaries; ++i) {
        if (temporaries[i].owner.load() == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Creates a temporary file from a mkostemp template and names it in a slot; the descriptor, or
// -1 when no slot is free or the file cannot be made.
int createTemporary(std::string& path, int& slot) {
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    const SignalsHeld held;
    slot = freeTemporarySlot();
    if (slot < 0) {
        return -1;
    }
    const int descriptor = mkostemp(path.data(), O_CLOEXEC);
    if (descriptor >= 0) {
        TemporaryName& name = temporaries[slot];
        std::memcpy(name.path, path.c_str(), path.size() + 1);
        name.owner.store(getpid());
    }
    return descriptor;
}

// Renames a temporary file over its target (when keep is set) or removes it, and frees its
// slot; called with the signals held, so that it is one step as far as a signal handler can
// see. True when the rename was made.
bool finishTemporaryHeld(DosFile* file, bool keep) {
    const bool renamed = keep && std::rename(file->temporary.c_str(), file->target.c_str()) == 0;
    if (!renamed) {
        unlink(file->temporary.c_str());
    }
    if (file->temporarySlot >= 0) {
        temporaries[file->temporarySlot].owner.store(0);
        file->temporarySlot = -1;
    }
    return renamed;
}

bool finishTemporary(DosFile* file, bool keep) {
    const SignalsHeld held;
    return finishTemporaryHeld(file, keep);
}

// An exclusive advisory lock (flock) on a directory while it lives, through a descriptor of
// the directory itself: no lock file is left in the user's directory, and the lock goes with
// the process however it ends. Where the directory cannot be opened for reading (a directory
// that may be searched and written but not listed) or the file system has no such locks, it
// holds nothing, and the files are still replaced in one signal-free step.
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::string& directory)
        : descriptor_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        while (descriptor_ >= 0 && flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~DirectoryLock() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

  private:
    int descriptor_;
};

// ---- The written name ----

// The name that a write replaces: the host entry of the name in any letter case, else the new
// name. A symbolic link is replaced itself, whatever it points at, so that a link planted in a
// shared directory cannot send the data (and root's ownership) to another file. Empty when the
// name is a directory (or a link to one), a read-only file, a device, fifo or socket, or cannot
// be made; mode is the new file's mode.
std::string writeTarget(std::string_view dosPath, mode_t& mode, std::string& directoryPath) {
    host::DosLocation directory;
    std::string leaf;
    if (!host::resolveParent(dosPath, directory, leaf) || leaf.empty()) {
        return {};
    }
    directoryPath = directory.host;
    mode = 0666 & ~currentUmask();
    const host::DirEntry* entry = host::findEntry(directory, leaf);
    if (entry == nullptr) {
        return host::newFilePath(directory.host, leaf);
    }
    std::string target = host::joinedHostPath(directory.host, entry->host);
    struct stat own {};
    if (lstat(target.c_str(), &own) != 0) {
        return target; // gone since the directory was read: a new file
    }
    if (S_ISLNK(own.st_mode)) {
        struct stat linked {};
        const bool toDirectory = stat(target.c_str(), &linked) == 0 && S_ISDIR(linked.st_mode);
        return toDirectory ? std::string{} : target;
    }
    // DOS refuses to open a read-only file or a directory for writing.
    if (!S_ISREG(own.st_mode) || (own.st_mode & S_IWUSR) == 0) {
        return {};
    }
    mode = own.st_mode & 07777;
    return target;
}

DosFile* openForWriting(std::string_view dosPath) {
    mode_t mode = 0;
    auto file = std::make_unique<DosFile>();
    file->target = writeTarget(dosPath, mode, file->directory);
    if (file->target.empty()) {
        return nullptr;
    }
    file->temporary =
        host::joinedHostPath(file->directory, std::string(host::TemporaryPrefix) + "XXXXXX");
    file->descriptor = createTemporary(file->temporary, file->temporarySlot);
    if (file->descriptor < 0) {
        return nullptr;
    }
    file->mode = OpenMode::WriteText;
    if (fchmod(file->descriptor, mode) != 0) {
        close(file->descriptor);
        finishTemporary(file.get(), false);
        return nullptr;
    }
    host::forgetListing(file->directory);
    return registerFile(std::move(file));
}

// Closes a written file's descriptor and removes its temporary file: the target stays. Nothing
// here allocates, so a run that ends for want of memory still removes the file.
void abandon(DosFile* file) {
    close(file->descriptor);
    finishTemporary(file, false);
    host::forgetListing(file->directory);
}

} // namespace

DosFile* openFile(std::string_view dosPath, OpenMode mode) {
    if (mode == OpenMode::WriteText) {
        return openForWriting(dosPath);
    }
    const std::string path = host::resolveEntry(dosPath);
    const int descriptor = path.empty() ? -1 : host::openRegularFile(path);
    if (descriptor < 0) {
        return nullptr;
    }
    auto file = std::make_unique<DosFile>();
    file->descriptor = descriptor;
    file->mode = mode;
    return registerFile(std::move(file));
}

namespace {

// readChar for every case: a write file, the end of the read-ahead, and text mode's CR LF and
// Ctrl-Z. Kept out of line so that readChar's common path saves no registers.
[[gnu::noinline]] int readCharAnyCase(DosFile* file) {
    if (file == nullptr || isWriting(file)) {
        return -1;
    }
    if (file->mode == OpenMode::ReadBinary) {
        return readByte(file);
    }
    if (file->textEnded) {
        return -1;
    }
    const int c = readByte(file);
    if (c == CtrlZ) {
        file->textEnded = true;
        return -1;
    }
    if (c == '\r' && peekByte(file) == '\n') {
        ++file->position;
        return '\n';
    }
    return c;
}

} // namespace

// The configuration and WAD info file readers take every byte through here: the common byte,
// already read ahead and neither CR nor Ctrl-Z, is returned at once. A file being written never
// has read-ahead data, so position < readLength means a read file.
int readChar(DosFile* file) {
    if (file != nullptr && file->position < file->readLength && !file->textEnded) {
        const auto c = static_cast<unsigned char>(file->readAhead[file->position]);
        if (file->mode == OpenMode::ReadBinary || (c != '\r' && c != CtrlZ)) {
            ++file->position;
            return c;
        }
    }
    return readCharAnyCase(file);
}

std::size_t readBlock(DosFile* file, void* buffer, std::size_t count) {
    if (file == nullptr || isWriting(file)) {
        return 0;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    if (file->mode == OpenMode::ReadText) {
        for (int c = 0; done < count && (c = readChar(file)) >= 0;) {
            bytes[done++] = static_cast<unsigned char>(c);
        }
        return done;
    }
    // A WAD's directory is read one 16-byte entry at a time: most blocks are already read ahead.
    while (done < count) {
        if (file->position >= file->readLength && !refill(file)) {
            break;
        }
        const std::size_t take = std::min(count - done, file->readLength - file->position);
        std::memcpy(bytes + done, file->readAhead.get() + file->position, take);
        file->position += take;
        done += take;
    }
    return done;
}

bool seekFile(DosFile* file, std::int64_t offset) {
    if (file == nullptr || offset < 0) {
        return false;
    }
    if (isWriting(file) && !flushOutput(file)) {
        return false;
    }
    if (lseek(file->descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
        return false;
    }
    file->readLength = 0;
    file->position = 0;
    file->sinceSeek = true;
    file->textEnded = false;
    return true;
}

bool writeText(DosFile* file, std::string_view text) {
    if (file == nullptr || !isWriting(file) || file->failed) {
        return false;
    }
    // Text mode writes each '\n' as CR LF; the text between newlines is copied whole.
    for (std::size_t newline = text.find('\n'); newline != std::string_view::npos;
         newline = text.find('\n')) {
        file->buffer.append(text.data(), newline);
        file->buffer.append("\r\n", 2);
        text.remove_prefix(newline + 1);
    }
    file->buffer.append(text);
    return file->buffer.size() < BufferSize || flushOutput(file);
}

bool closeFile(DosFile* file) {
    if (file == nullptr || !isOpen(file)) {
        return false;
    }
    if (!isWriting(file)) {
        close(file->descriptor);
        releaseFile(file);
        return true;
    }
    bool written = flushOutput(file);
    written = close(file->descriptor) == 0 && written;
    written = finishTemporary(file, written);
    host::forgetListing(file->directory);
    releaseFile(file);
    return written;
}

bool closeFilesTogether(std::span<DosFile* const> files) {
    bool written = !files.empty();
    for (DosFile* file : files) {
        if (file == nullptr || !isOpen(file) || !isWriting(file)) {
            written = false;
            continue;
        }
        written = flushOutput(file) && written;
        written = close(file->descriptor) == 0 && written;
        file->descriptor = -1;
    }
    const auto release = [&files] {
        for (DosFile* file : files) {
            if (file != nullptr && isOpen(file) && isWriting(file)) {
                host::forgetListing(file->directory);
                releaseFile(file);
            }
        }
    };
    if (!written) {
        const SignalsHeld held;
        for (DosFile* file : files) {
            if (file != nullptr && isOpen(file) && isWriting(file)) {
                finishTemporaryHeld(file, false);
            }
        }
        release();
        return false;
    }
    {
        const DirectoryLock lock(files.front()->directory);
        const SignalsHeld held;
        for (DosFile* file : files) {
            written = finishTemporaryHeld(file, written) && written;
        }
    }
    release();
    return written;
}

void closeAllFiles() {
    for (const auto& file : openFiles) {
        if (isWriting(file.get())) {
            abandon(file.get());
        } else {
            close(file->descriptor);
        }
    }
    openFiles.clear();
}

void removeTemporaryFiles() {
    const pid_t self = getpid();
    for (TemporaryName& name : temporaries) {
        if (name.owner.load() == self) {
            unlink(name.path);
        }
    }
}

} // namespace platform
