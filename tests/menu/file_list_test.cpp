// The file list: the keyboard cursor at the edges of the columns, marking, the pages with the
// bell, and the mouse on names, summaries and places past the last entry.
#include <gtest/gtest.h>

#include "menu/file_list.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

using namespace menu;

// The event loop hands the file list its keys as the scan code alone.
constexpr std::uint16_t SpaceScan = 0x3900;

// The tests drive the list in two ways: by calling its handlers directly after startAt, or by
// scripting input and running the whole menu loop. Slots count down the columns, 18 to a column
// and 54 to a page, so slot 19 is the top of the second column at row 13, column 28.
class FileList : public MenuTest {
  protected:
    // A keyboard-only menu with the cursor on slot of page.
    void startAt(int entryCount, int slot, int page = 0) {
        // Order matters: setUp and the first screen come before the page is chosen, because
        // paintFileList draws the page in listPage. The cursor entry is painted last, over its
        // normal colours, so each test starts with one lit name.
        setUp(false, 2, entryCount);
        paintFirstScreen();
        listPage = static_cast<std::uint8_t>(page);
        paintFileList();
        highlightedField = FieldFileList;
        core::menuKept.listCursor = static_cast<std::uint8_t>(slot);
        paintListEntry(slot, true);
    }

    // Slots whose name is drawn light red or light green.
    std::vector<int> litSlots() const {
        // Looks at the first cell of each name in all 54 slots, including those past the last
        // entry. Comparing the result with a one-element vector therefore shows both that the new
        // entry is lit and that no old highlight remains.
        std::vector<int> lit;
        for (int slot = 1; slot <= SlotsPerPage; ++slot) {
            const int colour = display.colourAt(slotRow(slot), slotColumn(slot));
            if (colour == 12 || colour == 10) {
                lit.push_back(slot);
            }
        }
        return lit;
    }
};

TEST_F(FileList, CursorKeysMoveWithinThePageAndWrapAtTheEdges) {
    constexpr std::uint16_t Up = key::Up, Down = key::Down, Left = key::Left, Right = key::Right;
    struct Case {
        int entries;
        int from;
        std::uint16_t key;
        int to;
        const char* why;
    };
    // A sideways move is a step of 18 slots within the page. With 40 entries, Right from 36 would
    // reach 54, which is empty, so it wraps to 36 - 18 = 18. With 30 entries, Left from 15 finds
    // neither 51 nor 33 filled and stays.
    const Case cases[] = {
        {54, 5, Up, 4, "up within a column"},
        {54, 1, Up, 18, "top of a full column to its bottom"},
        {54, 19, Up, 36, "top of the second column to its bottom"},
        {40, 37, Up, 40, "top of a column of 4 to its last entry"},
        {5, 1, Up, 5, "top of a column of 5 to the fifth"},
        {54, 3, Down, 4, "down within a column"},
        {54, 18, Down, 1, "bottom of a column to its top"},
        {54, 54, Down, 37, "bottom of the third column to its top"},
        {40, 40, Down, 37, "last entry of a short column to its top"},
        {5, 5, Down, 1, "last of 5 to the top"},
        {54, 20, Left, 2, "second column to the first"},
        {54, 40, Left, 22, "third column to the second"},
        {54, 1, Left, 37, "first column to the third"},
        {30, 1, Left, 19, "third column empty: to the second"},
        {30, 15, Left, 15, "the second column ends above: stays"},
        {10, 1, Left, 1, "only the first column: stays"},
        {54, 1, Right, 19, "first column to the second"},
        {54, 36, Right, 54, "second column to the third"},
        {54, 54, Right, 18, "bottom of the third column to the bottom of the first"},
        {40, 36, Right, 18, "no entry to the right: first column"},
        {10, 3, Right, 3, "only the first column: stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        startAt(c.entries, c.from);
        onFileList(c.key);
        EXPECT_EQ(core::menuKept.listCursor, c.to);
        EXPECT_EQ(litSlots(), std::vector<int>{c.to}) << "the old place is drawn normal again";
        EXPECT_EQ(highlightedField, FieldFileList);
    }
}

// The wrap follows the entries the page really holds: 60 - 54 = 6, so Down from slot 6 goes to 1
// and Up returns to 6. Right would need slot 24, so the cursor stays.
TEST_F(FileList, CursorKeysStayOnTheLastPage) {
    startAt(60, 6, 1); // page 1 holds W055-W060 in slots 1-6
    onFileList(key::Down);
    EXPECT_EQ(core::menuKept.listCursor, 1);
    onFileList(key::Up);
    EXPECT_EQ(core::menuKept.listCursor, 6);
    onFileList(key::Right);
    EXPECT_EQ(core::menuKept.listCursor, 6);
    EXPECT_EQ(textAt(18, 1, 8), displayNameOfEntry(60));
    EXPECT_EQ(colourOf(18, 1, 8), 12);
}

// Colour tells two things apart here: 10 and 12 are marked and unmarked under the cursor, 2 and 7
// the same once the cursor is elsewhere. Down moves to slot 20, one row lower in the second
// column.
TEST_F(FileList, SpaceTogglesTheEntryUnderTheCursorAndRedrawsItAtOnce) {
    startAt(20, 19);
    onFileList(SpaceScan);
    EXPECT_TRUE(selected(19));
    EXPECT_EQ(colourOf(13, 28, 8), 10);
    onFileList(SpaceScan);
    EXPECT_FALSE(selected(19));
    EXPECT_EQ(colourOf(13, 28, 8), 12);
    onFileList(key::Down);
    EXPECT_EQ(colourOf(13, 28, 8), 7);
    EXPECT_EQ(colourOf(14, 28, 8), 12);
}

TEST_F(FileList, ASlotLeftEmptyByADeletionIsNeverToggledOrDrawn) {
    startAt(3, 3);
    // Index 2 is entry 3, since the array counts from 0. The cursor is deliberately left on slot
    // 3, which is now past the shortened count of 2.
    catalogue::entries[2].reset();
    catalogue::entryCount = 2;
    // Repainted before the dump is taken, so that the dump already shows the emptied slot and a
    // difference afterwards can come only from the Space key.
    paintFileList();
    const std::string before = display.dump();
    onFileList(SpaceScan);
    EXPECT_EQ(display.dump(), before);
    EXPECT_EQ(core::menuKept.listCursor, 3);
}

TEST_F(FileList, KeysThroughTheMenuMoveAndMark) {
    setUp(false, 2, 30);
    // The cursor goes 1, 2, 20, back to 2 and then 1. Entry 2 gets one Space and stays marked;
    // entry 20 gets two and ends unmarked.
    script()
        .press(key::Down)
        .press(key::Space)
        .press(key::Right)
        .press(key::Space)
        .press(key::Space)
        .press(key::Left)
        .press(key::Up);
    runMenu();
    EXPECT_TRUE(selected(2));
    EXPECT_FALSE(selected(20));
    EXPECT_EQ(core::menuKept.listCursor, 1);
    EXPECT_EQ(litSlots(), std::vector<int>{1});
    EXPECT_EQ(colourOf(14, 1, 8), 2);
}

TEST_F(FileList, PagesTurnByKeyAndTheBellRingsAtTheEnds) {
    struct Case {
        int entries;
        int page;
        int cursor;
        bool next;
        int pageAfter;
        int cursorAfter;
        bool bell;
    };
    // The cursor keeps its slot unless the new page is shorter, then it takes the last filled
    // slot. With 120 entries page 2 holds 120 - 108 = 12, so slot 40 becomes 12, and PgUp leaves
    // it at 12 rather than restoring 40.
    const Case cases[] = {
        {54, 0, 7, true, 0, 7, true},   // 54 fill page 0: there is no page 1
        {54, 0, 7, false, 0, 7, true},  // nothing before page 0
        {55, 0, 30, true, 1, 1, false}, // page 1's only entry takes the cursor
        {55, 1, 1, false, 0, 1, false},
        {55, 1, 1, true, 1, 1, true},
        {120, 0, 40, true, 1, 40, false},
        {120, 1, 40, true, 2, 12, false}, // page 2 holds 12 entries
        {120, 2, 12, false, 1, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, page " << c.page << " slot "
                                        << c.cursor << (c.next ? " PgDn" : " PgUp"));
        startAt(c.entries, c.cursor, c.page);
        // Cleared after startAt so that the comparison below sees just what the page turn writes.
        run->output.clear();
        if (c.next) {
            onNextPage(Trigger::Key);
        } else {
            onPrevPage(Trigger::Key);
        }
        EXPECT_EQ(listPage, c.pageAfter);
        EXPECT_EQ(core::menuKept.listCursor, c.cursorAfter);
        EXPECT_EQ(run->output, c.bell ? "\a" : "");
        EXPECT_EQ(litSlots(), std::vector<int>{c.cursorAfter});
        // Entry numbers run on across pages: page 2 starts at 2 * 54 + 1 = 109. Checking the first
        // row's text proves that the list was redrawn, not merely that listPage changed.
        const int first = c.pageAfter * SlotsPerPage + 1;
        EXPECT_EQ(textAt(13, 1, 25), displayNameOfEntry(first) + " " + infoTextOfEntry(first));
    }
}

// After a page change the keyboard cursor's entry shows its mark, as at the start of the menu:
// light green when selected, light red otherwise; the next cursor move draws it in its normal
// colour again.
TEST_F(FileList, PageChangeDrawsTheCursorEntryInItsMarksColour) {
    struct Case {
        int page;
        int cursor;
        bool next;
        int landsOn; // entry number under the cursor on the new page
        bool marked;
    };
    // The entry number is page * 54 + slot, so slot 7 on page 1 is entry 61. From slot 40, page 1
    // of 70 entries offers 16 slots, which gives 54 + 16 = 70.
    const Case cases[] = {
        {0, 7, true, 61, true},  // PgDn to page 1
        {1, 7, false, 7, true},  // PgUp to page 0
        {0, 40, true, 70, true}, // page 1 ends at slot 16: the cursor goes to its last slot
        {0, 7, true, 61, false}, {1, 7, false, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.next ? " PgDn" : " PgUp")
                                        << (c.marked ? ", marked" : ""));
        startAt(70, c.cursor, c.page);
        // Marked before the turn, while the entry is still on the page not shown, so the page
        // change itself has to pick the colour from the mark.
        if (c.marked) {
            select(c.landsOn);
        }
        if (c.next) {
            onNextPage(Trigger::Key);
        } else {
            onPrevPage(Trigger::Key);
        }
        // Kept in a local because the Down below changes listCursor, while the last check must
        // look at the slot that was left.
        const int slot = core::menuKept.listCursor;
        EXPECT_EQ(textAt(slotRow(slot), slotColumn(slot), 8), displayNameOfEntry(c.landsOn));
        EXPECT_EQ(colourOf(slotRow(slot), slotColumn(slot), 8), c.marked ? 10 : 12);
        onFileList(key::Down);
        EXPECT_EQ(colourOf(slotRow(slot), slotColumn(slot), 8), c.marked ? 2 : 7)
            << "its normal colour once the cursor left";
    }
}

TEST_F(FileList, PgDnAndPgUpThroughTheMenuWithFiftyFiveEntries) {
    setUp(false, 2, 55);
    // Right to slot 19, eleven times Down to slot 30, then PgDn and PgUp.
    script().press(key::Right);
    for (int i = 0; i < 11; ++i) {
        script().press(key::Down);
    }
    script().press(key::PgDn);
    runMenu();
    EXPECT_EQ(listPage, 1);
    EXPECT_EQ(core::menuKept.listCursor, 1);
    EXPECT_EQ(textAt(13, 1, 8), displayNameOfEntry(55));
    EXPECT_EQ(colourOf(13, 1, 8), 12);
    EXPECT_EQ(colourOf(14, 1, 25), 0);
    // continueMenu goes on from the state reached so far, without a new setUp. The cursor was cut
    // from slot 30 to 1 on page 1, and it stays at 1 on the way back.
    script().press(key::PgUp);
    continueMenu();
    EXPECT_EQ(listPage, 0);
    EXPECT_EQ(litSlots(), std::vector<int>{1});
    EXPECT_EQ(run->output, "");
}

TEST_F(FileList, PointerOnNamesHighlightsThemAndElsewhereRemovesTheHighlight) {
    struct Case {
        int column;
        int row;
        MenuField field;
        int slot; // the slot lit, when the field is the list
        int cursor;
    };
    // Pointer cells count from 0, screen text from 1: column 27 is text column 28, row 12 is text
    // row 13. A name covers 8 cells, so column 7 still hits and 8 misses. The slot is compared
    // only where the field is the list; off a name the cursor keeps slot 5, the last one pointed
    // at.
    const Case cases[] = {
        {0, 12, FieldFileList, 1, 1},    {7, 29, FieldFileList, 18, 18},
        {27, 12, FieldFileList, 19, 19}, {34, 13, FieldFileList, 20, 20},
        {35, 13, FieldNone, 0, 5},  // column 36: the gap before the summary
        {8, 12, FieldNone, 0, 5},   // column 9
        {20, 14, FieldNone, 0, 5},  // a summary text
        {54, 12, FieldNone, -1, 5}, // third column: past the last entry
        {27, 16, FieldNone, -1, 5}, // slot 23 of 22 entries
        {27, 15, FieldFileList, 22, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        setUp(true, 2, 22);
        script().moveTo(0, 16).moveTo(c.column, c.row); // from slot 5
        runMenu();
        EXPECT_EQ(highlightedField, c.field);
        EXPECT_EQ(core::menuKept.listCursor, c.cursor);
        if (c.field == FieldFileList) {
            EXPECT_EQ(litSlots(), std::vector<int>{c.slot});
        } else {
            EXPECT_TRUE(litSlots().empty());
        }
    }
}

TEST_F(FileList, AClickTogglesOnceWhileTheButtonIsHeldAcrossNames) {
    setUp(true, 2, 20);
    select(3);
    // One press dragged over three names: the toggle belongs to the press, so entry 1 changes,
    // while entry 2 stays unmarked and entry 3 keeps the mark it had.
    script().leftDown(1, 12).leftDown(1, 13).leftDown(1, 14);
    runMenu();
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(2));
    EXPECT_TRUE(selected(3));
    EXPECT_EQ(colourOf(13, 1, 8), 2) << "green when the pointer has left it";
    EXPECT_EQ(colourOf(14, 1, 8), 7);
    EXPECT_EQ(colourOf(15, 1, 8), 10) << "selected under the pointer";

    // The first move releases the button still held from the script above; without it the next
    // leftDown would count as the same press and toggle nothing.
    script().moveTo(1, 14).leftDown(1, 14).moveTo(1, 14);
    continueMenu();
    EXPECT_FALSE(selected(3)) << "a new press toggles again";
    EXPECT_EQ(colourOf(15, 1, 8), 12);
}

TEST_F(FileList, PageArrowsTurnOnAClickAndLeaveNoEntryHighlighted) {
    setUp(true, 2, 60);
    // The pointer first rests on slot 3, so there is a highlight for the arrow to take away and a
    // cursor slot to keep.
    script().moveTo(2, 14).click(78, 10);
    runMenu();
    EXPECT_EQ(listPage, 1);
    EXPECT_EQ(highlightedField, FieldPage);
    EXPECT_EQ(colourOf(11, 78, 3), 12);
    EXPECT_EQ(colourOf(11, 69, 3), 15);
    EXPECT_TRUE(litSlots().empty());
    EXPECT_EQ(core::menuKept.listCursor, 3) << "the cursor keeps its slot";
    EXPECT_EQ(textAt(13, 1, 8), displayNameOfEntry(55));

    // 60 entries make pages 0 and 1. The first click rings at page 1, the second turns back to
    // page 0 and the third rings there.
    script().click(78, 10).click(69, 10).click(69, 10).moveTo(69, 10);
    continueMenu();
    EXPECT_EQ(listPage, 0);
    EXPECT_EQ(run->output, "\a\a") << "one bell past the last page, one before the first";
    EXPECT_EQ(colourOf(11, 69, 3), 12);
    EXPECT_EQ(colourOf(11, 78, 3), 15);
}

TEST_F(FileList, HoldingTheButtonOnAnArrowTurnsOnePage) {
    // 200 entries fill pages 0 to 3, so three turns would be possible and stopping at page 1 is
    // not due to the end of the list.
    setUp(true, 2, 200);
    script().moveTo(78, 10).leftDown(78, 10).leftDown(78, 10).leftDown(78, 10);
    runMenu();
    EXPECT_EQ(listPage, 1);
}

} // namespace
} // namespace menutest
