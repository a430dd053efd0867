// DOSBox-X's 8.3 names for host names and the names it can open.
#include "platform/dos_names_dosboxx.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/dos_names_dosbox.h"

namespace platform::dosnames::dosboxx {

namespace {

// ---- DOS text -----------------------------------------------------------------------------------
//
// DOSBox-X turns a host name (UTF-8) into the guest's code page before it names it, and leaves
// out a name that cannot be turned. Code page 437, the one it starts with: the Unicode character
// of each byte 0x80-0xFF.
// clang-format off
constexpr std::array<char32_t, 128> HighCharacters = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

std::optional<char> byteOf(char32_t character) {
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    const auto* found = std::find(HighCharacters.begin(), HighCharacters.end(), character);
    if (found == HighCharacters.end()) {
        return std::nullopt;
    }
    return static_cast<char>(0x80 + (found - HighCharacters.begin()));
}

// The host name in code page 437; nothing when it is not UTF-8 or holds a character that the
// code page lacks. An ASCII name is itself.
std::optional<std::string> dosTextOf(std::string_view host) {
    std::string text;
    text.reserve(host.size());
    for (std::size_t i = 0; i < host.size();) {
        const auto lead = static_cast<unsigned char>(host[i]);
        std::size_t length = 1;
        char32_t character = lead;
        if (lead >= 0x80) {
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
            if (length == 0 || lead > 0xF4 || i + length > host.size()) {
                return std::nullopt;
            }
            character = lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(host[i + k]);
                if ((next & 0xC0) != 0x80) {
                    return std::nullopt;
                }
                character = (character << 6) | (next & 0x3F);
            }
            // Overlong forms and surrogates are no UTF-8.
            const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (character < least || (character >= 0xD800 && character <= 0xDFFF)) {
                return std::nullopt;
            }
        }
        const std::optional<char> byte = byteOf(character);
        if (!byte) {
            return std::nullopt;
        }
        text += *byte;
        i += length;
    }
    return text;
}

// ---- DOSBox-X's names ---------------------------------------------------------------------------

// DOSBox-X keeps host files whose names start with this for its own use, and shows none of them.
constexpr std::string_view OwnFilePrefix = ".DBLOCALFILE";

// A byte that a strict 8.3 name cannot hold, and that an alias holds as '_'.
bool isForbidden(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F ||
           std::string_view("\"+=,;:<>[]|\\?*").find(c) != std::string_view::npos;
}

// A base of 1-8 bytes, then at most one dot and an extension of at most 3, no forbidden byte.
bool isStrictShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
           extension.find('.') == std::string_view::npos &&
           std::none_of(name.begin(), name.end(), isForbidden);
}

dosbox::NameForm formOf(std::string_view host) {
    dosbox::NameForm form;
    if (host.size() > OwnFilePrefix.size() + 5 && host.starts_with(OwnFilePrefix)) {
        form.shown = false;
        return form;
    }
    std::optional<std::string> text = dosTextOf(host);
    if (!text) {
        form.shown = false;
        return form;
    }
    form.t.reserve(text->size());
    for (const char c : *text) {
        if (c == ' ') {
            form.alias = true;
        } else {
            form.t += upperOf(c);
        }
    }
    std::string& t = form.t;
    const std::size_t firstDot = t.find('.');
    if (firstDot != std::string::npos &&
        (t.size() - firstDot > 4 || (firstDot == 0 && t != "." && t != ".."))) {
        t.erase(0, std::min(t.find_first_not_of('.'), t.size()));
        form.alias = true;
    }
    if (t != "." && t != ".." && !isStrictShortName(t)) {
        form.alias = true;
        std::replace_if(t.begin(), t.end(), isForbidden, '_');
    }
    return form;
}

constexpr dosbox::CacheRules Rules{formOf, true};

// Bases that may name a device in DOSBox-X (whatever the extension). Which of them do depends
// on its configuration (its serial and parallel ports, its printer): measured with the default
// one, CON, AUX, NUL, COM1, EMMXXXX0 and MSCD001 opened a device and the others a file. An entry
// that may be a device is left out, as a device can never be a WAD.
constexpr std::array<std::string_view, 14> DeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",     "COM3",
    "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$", "EMMXXXX0", "MSCD001",
};

} // namespace

std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> names(hostNames.size());
    bool plain = true;
    for (std::size_t i = 0; i < hostNames.size() && plain; ++i) {
        const std::string& host = hostNames[i];
        if (host == "." || host == "..") {
            names[i] = host;
        } else {
            plain = plainDosName(host, names[i]);
        }
    }
    if (plain) {
        std::vector<std::string_view> sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
            return names;
        }
    }
    return dosbox::cacheNames(hostNames, Rules);
}

std::vector<bool> reachedByName(const std::vector<std::string>& dosNames) {
    std::vector<std::string_view> sorted(dosNames.begin(), dosNames.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<bool> reached(dosNames.size());
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        const auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), dosNames[i]);
        reached[i] = last - first == 1;
    }
    return reached;
}

bool plainDosName(std::string_view host, std::string& name) {
    if (host.empty() || host.front() == '.' ||
        std::any_of(host.begin(), host.end(), [](char c) { return (c & 0x80) != 0; })) {
        return false;
    }
    name = upperCased(host);
    if (!isStrictShortName(name)) {
        return false;
    }
    if (name.back() == '.') {
        name.pop_back();
    }
    return true;
}

bool isOpenableName(std::string_view dosName) {
    if (dosName.empty() || dosName == "." || dosName == "..") {
        return false;
    }
    std::size_t dots = 0;
    for (const char c : dosName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || isForbidden(c)) {
            return false;
        }
        dots += c == '.' ? 1 : 0;
    }
    if (dots > 1) {
        return false;
    }
    const std::string_view base = dosName.substr(0, dosName.find('.'));
    return std::none_of(DeviceNames.begin(), DeviceNames.end(), [&](std::string_view device) {
        return base.size() == device.size() &&
               std::equal(base.begin(), base.end(), device.begin(),
                          [](char c, char d) { return upperOf(c) == d; });
    });
}

const NamingDialect dialect{"DOSBox-X", assignDosNames, plainDosName, isOpenableName,
                            reachedByName};

} // namespace platform::dosnames::dosboxx
