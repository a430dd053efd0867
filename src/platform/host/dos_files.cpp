// DosFile: buffered file streams with DOS text mode. A written file goes to a hidden temporary
// sibling that replaces the target only when every write and the close succeeded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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
    bool endReached = false;           // a read met the end
    bool textEnded = false;            // Ctrl-Z seen in text mode
    bool failed = false;               // a write failed
    std::filesystem::path target;      // written files: the file to replace
    std::filesystem::path temporary;   // written files: where the data goes first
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

// Opens without blocking on a fifo, then insists on a regular file.
int openForReading(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return -1;
    }
    // O_NONBLOCK stays: it has no effect on the reads of a regular file.
    return descriptor;
}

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
        file->endReached = true;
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

// The file that a write replaces: the host file of the name in any letter case, followed
// through symbolic links so that a link keeps pointing at the new data; else the new name.
// Empty when the name is a directory, read-only or cannot be made.
std::filesystem::path writeTarget(std::string_view dosPath, mode_t& mode) {
    host::DosLocation directory;
    std::string leaf;
    if (!host::resolveParent(dosPath, directory, leaf) || leaf.empty()) {
        return {};
    }
    const host::DirEntry* entry = host::findEntry(directory, leaf);
    if (entry == nullptr) {
        mode = 0666 & ~currentUmask();
        return host::newFilePath(directory.host, leaf);
    }
    std::filesystem::path target = host::joinedHostPath(directory.host, entry->host);
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) {
        // A dangling link: write the name itself.
        mode = 0666 & ~currentUmask();
        return target;
    }
    // DOS refuses to open a read-only file or a directory for writing.
    if (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0) {
        return {};
    }
    mode = status.st_mode & 07777;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(target, error);
    return error ? target : real;
}

DosFile* openForWriting(std::string_view dosPath) {
    mode_t mode = 0;
    const std::filesystem::path target = writeTarget(dosPath, mode);
    if (target.empty()) {
        return nullptr;
    }
    std::string temporary =
        (target.parent_path() / (std::string(host::TemporaryPrefix) + "XXXXXX")).native();
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    if (fchmod(descriptor, mode) != 0) {
        close(descriptor);
        unlink(temporary.c_str());
        return nullptr;
    }
    host::forgetListing(target.parent_path().native());
    auto file = std::make_unique<DosFile>();
    file->descriptor = descriptor;
    file->mode = OpenMode::WriteText;
    file->target = target;
    file->temporary = temporary;
    return registerFile(std::move(file));
}

// Closes a written file's descriptor and removes its temporary file: the target stays.
void abandon(DosFile* file) {
    close(file->descriptor);
    unlink(file->temporary.c_str());
    host::forgetListing(file->temporary.parent_path().native());
}

} // namespace

DosFile* openFile(std::string_view dosPath, OpenMode mode) {
    if (mode == OpenMode::WriteText) {
        return openForWriting(dosPath);
    }
    const std::string path = host::resolveEntry(dosPath);
    const int descriptor = path.empty() ? -1 : openForReading(path);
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
        file->endReached = true;
        return -1;
    }
    const int c = readByte(file);
    if (c == CtrlZ) {
        file->textEnded = true;
        file->endReached = true;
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
            file->endReached = true;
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
    file->endReached = false;
    file->textEnded = false;
    return true;
}

bool atEndOfFile(DosFile* file) {
    return file == nullptr || file->endReached;
}

bool writeText(DosFile* file, std::string_view text) {
    if (file == nullptr || !isWriting(file) || file->failed) {
        return false;
    }
    for (const char c : text) {
        if (c == '\n') {
            file->buffer += '\r';
        }
        file->buffer += c;
    }
    return file->buffer.size() < BufferSize || flushOutput(file);
}

bool printToFile(DosFile* file, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(arguments);
    return length >= 0 && writeText(file, text);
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
    written = written && rename(file->temporary.c_str(), file->target.c_str()) == 0;
    if (!written) {
        unlink(file->temporary.c_str());
    }
    host::forgetListing(file->target.parent_path().native());
    releaseFile(file);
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

} // namespace platform
