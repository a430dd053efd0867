// The WAD description that mkwad reads and the bytes it makes of it; shared with the tests'
// wad_builder so that both write exactly the same files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkwad {

struct LumpLayout {
    std::string name;                     // up to 8 bytes, written as given (case kept)
    std::int64_t size = 0;                // bytes of zero data written for the lump
    std::optional<std::int64_t> position; // file position in the directory; default: its data
};

struct WadLayout {
    std::string magic = "PWAD";                  // written as 4 bytes, cut or zero-padded
    std::optional<std::int64_t> count;           // header lump count; default: the lumps given
    std::optional<std::int64_t> directoryOffset; // header directory offset; default: real one
    std::optional<std::int64_t> truncateTo;      // cut the finished file to this many bytes
    std::vector<LumpLayout> lumps;
};

namespace detail {

inline bool parseNumber(std::string_view text, std::int64_t& value) {
    if (text.empty()) {
        return false;
    }
    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == text.size()) {
        return false;
    }
    std::int64_t result = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || result > 100'000'000'000LL) {
            return false;
        }
        result = result * 10 + (text[i] - '0');
    }
    value = negative ? -result : result;
    return true;
}

inline void putLittleEndian32(std::string& bytes, std::int64_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
    }
}

// The most copies one lump word may ask for.
constexpr std::int64_t MaxCopies = 1 << 20;

// NAME, NAME:SIZE, NAME@POS, NAME:SIZE@POS, each optionally followed by *N (N copies).
inline bool parseLump(std::string_view word, std::vector<LumpLayout>& lumps, std::string& error) {
    std::int64_t copies = 1;
    if (const auto star = word.rfind('*'); star != std::string_view::npos) {
        // Past a million copies a description is a slip, not a WAD a test needs.
        if (!parseNumber(word.substr(star + 1), copies) || copies < 0 || copies > MaxCopies) {
            error = "bad repeat count in " + std::string(word);
            return false;
        }
        word = word.substr(0, star);
    }
    LumpLayout lump;
    if (const auto at = word.find('@'); at != std::string_view::npos) {
        std::int64_t position = 0;
        if (!parseNumber(word.substr(at + 1), position)) {
            error = "bad position in " + std::string(word);
            return false;
        }
        lump.position = position;
        word = word.substr(0, at);
    }
    if (const auto colon = word.find(':'); colon != std::string_view::npos) {
        if (!parseNumber(word.substr(colon + 1), lump.size) || lump.size < 0) {
            error = "bad size in " + std::string(word);
            return false;
        }
        word = word.substr(0, colon);
    }
    if (word.size() > 8) {
        error = "lump name longer than 8 characters: " + std::string(word);
        return false;
    }
    lump.name = std::string(word);
    lumps.insert(lumps.end(), static_cast<std::size_t>(copies), lump);
    return true;
}

inline bool parseOption(std::string_view word, WadLayout& layout, std::string& error) {
    struct NumberOption {
        std::string_view prefix;
        std::optional<std::int64_t> WadLayout::*field;
    };
    static const NumberOption numberOptions[] = {
        {"--count=", &WadLayout::count},
        {"--dirofs=", &WadLayout::directoryOffset},
        {"--truncate=", &WadLayout::truncateTo},
    };
    if (word == "--iwad") {
        layout.magic = "IWAD";
        return true;
    }
    if (word.starts_with("--magic=")) {
        layout.magic = std::string(word.substr(8));
        return true;
    }
    for (const NumberOption& option : numberOptions) {
        if (word.starts_with(option.prefix)) {
            std::int64_t value = 0;
            if (!parseNumber(word.substr(option.prefix.size()), value)) {
                error = "bad number in " + std::string(word);
                return false;
            }
            layout.*option.field = value;
            return true;
        }
    }
    error = "unknown option " + std::string(word);
    return false;
}

} // namespace detail

// Reads the options and lump words of one WAD (everything after its output path).
inline bool parseWadArguments(const std::vector<std::string>& words, WadLayout& layout,
                              std::string& error) {
    for (const std::string& word : words) {
        const bool ok = word.starts_with("--") ? detail::parseOption(word, layout, error)
                                               : detail::parseLump(word, layout.lumps, error);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Splits a description at blanks and tabs.
inline std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) {
            ++i;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r') {
            ++end;
        }
        if (end > i) {
            words.emplace_back(text.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

// The file: header, the lumps' data one after another, then the directory.
inline std::string wadBytes(const WadLayout& layout) {
    std::int64_t dataSize = 0;
    for (const LumpLayout& lump : layout.lumps) {
        dataSize += lump.size;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(12 + dataSize) + 16 * layout.lumps.size());
    std::string magic = layout.magic.substr(0, 4);
    magic.resize(4, '\0');
    bytes += magic;
    detail::putLittleEndian32(bytes, layout.count.value_or(std::int64_t(layout.lumps.size())));
    detail::putLittleEndian32(bytes, layout.directoryOffset.value_or(12 + dataSize));
    std::string directory;
    std::int64_t position = 12;
    for (const LumpLayout& lump : layout.lumps) {
        bytes.append(static_cast<std::size_t>(lump.size), '\0');
        detail::putLittleEndian32(directory, lump.position.value_or(position));
        detail::putLittleEndian32(directory, lump.size);
        std::string name = lump.name;
        name.resize(8, '\0');
        directory += name;
        position += lump.size;
    }
    bytes += directory;
    if (layout.truncateTo && *layout.truncateTo >= 0 &&
        static_cast<std::size_t>(*layout.truncateTo) < bytes.size()) {
        bytes.resize(static_cast<std::size_t>(*layout.truncateTo));
    }
    return bytes;
}

} // namespace mkwad
