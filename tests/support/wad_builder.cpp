// WAD files for tests from mkwad descriptions.
#include "support/wad_builder.h"

#include <fstream>
#include <stdexcept>

#include "platform/dos.h"

namespace testsupport {

// Turns a textual description into WAD bytes and, if asked, into a file on disk. Bad descriptions
// and failed writes become exceptions, so a test can't go on without its file.
std::string wadBytes(const std::string& description) {
    mkwad::WadLayout layout;
    std::string error;
    if (!mkwad::parseWadArguments(mkwad::splitWords(description), layout, error)) {
        throw std::invalid_argument("WAD description: " + error);
    }
    return mkwad::wadBytes(layout);
}

void writeWad(const std::filesystem::path& file, const std::string& description) {
    const std::string bytes = wadBytes(description);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check comes after it; a write error that shows up
    // only at the flush would otherwise be missed.
    out.close();
    if (out.fail()) {
        throw std::runtime_error("cannot write " + file.string());
    }
    platform::forgetDirectoryNames(); // there when the program's next run starts
}

} // namespace testsupport
