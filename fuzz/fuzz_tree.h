// A temporary host tree for the fuzz targets: <root>/c mounted as C: and <root>/d as D:, with
// the given folders made; removed when the fuzzer ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/dos.h"

namespace fuzzsupport {

inline std::filesystem::path& fuzzTreeRoot() {
    static std::filesystem::path root;
    return root;
}

inline void removeFuzzTree() {
    std::error_code ignored;
    std::filesystem::remove_all(fuzzTreeRoot(), ignored);
}

// folders are relative to the root, such as "c/GAMES".
inline std::filesystem::path makeFuzzTree(std::initializer_list<const char*> folders) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    fuzzTreeRoot() = pattern;
    std::atexit(removeFuzzTree);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "c");
    std::filesystem::create_directories(root / "d");
    for (const char* folder : folders) {
        std::filesystem::create_directories(root / folder);
    }
    platform::resetDrives();
    platform::mountDrive('C', root / "c");
    platform::mountDrive('D', root / "d");
    return root;
}

} // namespace fuzzsupport
