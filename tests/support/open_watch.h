// Counts the opens of one file system node while it lives, through an inotify watch of the node
// itself: the proof that a device, fifo or socket was never opened. Another process's opens of
// the same node count too, so tests watch nodes of their own.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace testsupport {

class OpenWatch {
  public:
    explicit OpenWatch(const std::filesystem::path& node) {
        instance_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (instance_ >= 0) {
            watch_ = inotify_add_watch(instance_, node.c_str(), IN_OPEN | IN_DONT_FOLLOW);
        }
    }
    ~OpenWatch() {
        if (instance_ >= 0) {
            close(instance_);
        }
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return watch_ >= 0; }

    // The opens seen since the watch began.
    int opens() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = read(instance_, buffer, sizeof buffer);
            if (length <= 0) {
                return opens_;
            }
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens_ += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int instance_ = -1;
    int watch_ = -1;
    int opens_ = 0;
};

} // namespace testsupport
