// The terminal's pure pieces of text: where an escape sequence that ncurses did not decode ends,
// and the line that says why the terminal cannot be used.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/terminal.h"

namespace {

using platform::host::EscapeTail;
using platform::host::RefusalCause;
using platform::host::refusalHint;

// How many of the bytes after an ESC belong to its sequence.
std::size_t tailLength(const std::string& bytes) {
    EscapeTail tail;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!tail.take(static_cast<unsigned char>(bytes[i]))) {
            return i + 1;
        }
    }
    return bytes.size() + 100; // not ended
}

// Each sequence is followed by a key ('z' or similar) that must not be swallowed.
TEST(TerminalEscapeTail, EndsEachKindOfSequenceAtItsLastByte) {
    struct Case {
        const char* name;
        std::string afterEscape;
        std::size_t length;
    };
    const Case cases[] = {
        {"Home of tmux", "[1~z", 3},
        {"End of tmux", "[4~z", 3},
        {"bracketed paste start", "[200~z", 5},
        {"Ctrl+Home", "[1;5Hz", 5},
        {"device attributes answer", "[?1;2cz", 6},
        {"SGR mouse report", "[<35;12;4Mz", 10},
        {"urxvt mouse report", "[32;12;4Mz", 9},
        {"X10 mouse report", "[M !!z", 5},
        {"X10 report with an M among its bytes", "[MMMMz", 5},
        {"CSI with an intermediate byte", "[0 qz", 4},
        {"SS3 key", "OHz", 2},
        {"OSC ended by BEL", "]11;rgb:0000/0000/0000\az", 23},
        {"OSC ended by ESC \\", "]0;title\033\\z", 10},
        {"DCS ended by ESC \\", "P1$r0m\033\\z", 8},
        {"APC", "_x\az", 3},
        {"Alt with a letter", "xz", 1},
        {"ESC ESC", "\033z", 1},
        {"a control byte ends a CSI", "[1\rz", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tailLength(c.afterEscape), c.length);
    }
}

// A string sequence goes on until its end however long it is: only the input's pause (the
// escape delay) ends an unfinished one.
TEST(TerminalEscapeTail, AStringGoesOnUntilItsTerminator) {
    EscapeTail tail;
    EXPECT_TRUE(tail.take(U']'));
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(tail.take(U'a'));
    }
    EXPECT_TRUE(tail.take(0x1B));
    EXPECT_FALSE(tail.take(U'\\'));
}

TEST(TerminalRefusalHint, SaysWhatToChangeForEachCause) {
    const std::string typeHint =
        "(Kestrel needs a terminal type that can address the cursor and show 8 colours; ";
    const std::string longName(60, 'x');
    struct Case {
        const char* name;
        RefusalCause cause;
        const char* term;
        int width;
        int height;
        std::string hint;
    };
    const Case cases[] = {
        {"nothing wrong", RefusalCause::None, "xterm", 80, 30, ""},
        {"standard 80x24", RefusalCause::TooSmall, "xterm", 80, 24,
         "(Kestrel needs a terminal of at least 80x30 characters; this one is 80x24.)\n"},
        {"narrow", RefusalCause::TooSmall, "xterm", 79, 30,
         "(Kestrel needs a terminal of at least 80x30 characters; this one is 79x30.)\n"},
        {"huge but flat", RefusalCause::TooSmall, "xterm", 300, 12,
         "(Kestrel needs a terminal of at least 80x30 characters; this one is 300x12.)\n"},
        {"redirected", RefusalCause::NotATerminal, "xterm", 0, 0,
         "(Kestrel needs its standard input and output to be a terminal, not a file or a "
         "pipe.)\n"},
        {"dumb", RefusalCause::TerminalType, "dumb", 0, 0, typeHint + "TERM=dumb is not one.)\n"},
        {"unset", RefusalCause::TerminalType, nullptr, 0, 0, typeHint + "TERM is not set.)\n"},
        {"empty", RefusalCause::TerminalType, "", 0, 0, typeHint + "TERM is not set.)\n"},
        {"control characters", RefusalCause::TerminalType, "a\033[2Jb\n", 0, 0,
         typeHint + "TERM=a?[2Jb? is not one.)\n"},
        {"long name", RefusalCause::TerminalType, longName.c_str(), 0, 0,
         typeHint + "TERM=" + std::string(40, 'x') + " is not one.)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalHint(c.cause, c.term, c.width, c.height), c.hint);
    }
}

} // namespace
