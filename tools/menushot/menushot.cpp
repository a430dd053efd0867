// menushot: runs Kestrel in the current directory up to its first full screen and writes that
// screen as an SVG picture in the 16 VGA colours.
//
// Usage: menushot OUT.svg [kestrel arguments...]
// The drives come from the user's drive table, as for kestrel itself. Nothing is written but
// the picture: the menu is left with Esc, which writes no launch file.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "frame/main_flow.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

constexpr int Rows = 30;
constexpr int Columns = 80;

struct Cell {
    unsigned char character = ' ';
    int colour = 0;
};

// Keeps the cells of the screen; restoring the mode keeps them, so the picture survives Esc.
struct RecordingDisplay final : platform::Display {
    std::array<std::array<Cell, Columns>, Rows> cells{};
    int row = 1;
    int column = 1;
    int colour = 7;

    bool setMode() override { return true; }
    void restoreMode() override {}
    void clear() override {
        for (auto& line : cells) {
            line.fill(Cell{});
        }
    }
    void setTextPosition(int r, int c) override {
        row = r;
        column = c;
    }
    void setTextColour(int c) override { colour = c & 0x0F; }
    void writeText(std::string_view text) override {
        for (const char c : text) {
            if (row >= 1 && row <= Rows && column >= 1 && column <= Columns) {
                cells[row - 1][column - 1] = Cell{static_cast<unsigned char>(c), colour};
            }
            if (++column > Columns) {
                column = 1;
                ++row;
            }
        }
    }
};

// Answers the menu's first key poll with Esc.
struct EscKeyboard final : platform::Keyboard {
    bool keyReady() override { return true; }
    std::uint16_t readKey() override { return 0x011B; }
};

constexpr std::array<const char*, 16> VgaColours = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

std::string escaped(unsigned char c) {
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case ' ':
        return "&#160;";
    default:
        return (c >= 32 && c < 127) ? std::string(1, static_cast<char>(c)) : std::string("?");
    }
}

// One <text> per row, one <tspan> per run of cells of one colour.
std::string svgOf(const RecordingDisplay& display) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" "
                      "viewBox=\"0 0 640 480\">\n<rect width=\"640\" height=\"480\" "
                      "fill=\"#000000\"/>\n<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, "
                      "monospace\" font-size=\"13\" xml:space=\"preserve\">\n";
    for (int r = 0; r < Rows; ++r) {
        int c = 0;
        while (c < Columns) {
            const int colour = display.cells[r][c].colour;
            std::string run;
            const int start = c;
            while (c < Columns && display.cells[r][c].colour == colour) {
                run += escaped(display.cells[r][c].character);
                ++c;
            }
            if (colour == 0) {
                continue;
            }
            char head[160];
            std::snprintf(head, sizeof head,
                          "<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\">", start * 8,
                          r * 16 + 12, VgaColours[colour], (c - start) * 8);
            svg += head + run + "</text>\n";
        }
    }
    return svg + "</g>\n</svg>\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: menushot OUT.svg [kestrel arguments...]\n");
        return 2;
    }
    platform::resetDrives();
    platform::loadUserDriveTable();
    std::error_code error;
    platform::setStartFromWorkingDirectory(std::filesystem::current_path(error));
    RecordingDisplay display;
    EscKeyboard keyboard;
    platform::installDevices(&display, &keyboard, nullptr);
    platform::catchExits(true);
    std::string output;
    std::string errors;
    platform::captureStandardStreams(&output, &errors);
    std::vector<const char*> arguments{"KESTREL"};
    for (int i = 2; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    try {
        frame::kestrelMain(static_cast<int>(arguments.size()), arguments.data());
    } catch (const platform::ProcessExit&) {
    }
    platform::captureStandardStreams(nullptr, nullptr);
    std::ofstream out(argv[1], std::ios::trunc);
    out << svgOf(display);
    if (!out) {
        std::fprintf(stderr, "menushot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
