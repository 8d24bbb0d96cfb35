// The text console on the simulated PC: what it leaves in text memory, where
// the cursor goes, what a line input returns, and how Ctrl-Break ends a run.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bios_services.h"
#include "console/console.h"
#include "platform/sim/pc_test.h"

using sim::Key;
namespace Keys = sim::Keys;

namespace {

// Shared base of the console tests. A test prepares text memory, the BIOS cursor and the keyboard,
// runs a body through RunStarted, then checks what the PC holds. Helper coordinates are 1-based
// screen positions, whereas the console calls inside a body count from the window's corner.
class Console : public sim::PcTest {
protected:
    // Runs a piece of console code on this PC, after ConsoleStart.
    sim::RunOutcome RunStarted(std::function<void()> body)
    {
        // The lambda given to Run captures nothing, so the body reaches it through a static
        // member. The bodies capture nothing either and take their test's values from static
        // locals.
        Body = std::move(body);
        return Run([] {
            ConsoleStart();
            Body();
        });
    }

    // A cell is a word with the character in the low byte and the attribute in the high byte.
    // Column 1 of row 2 lies at (80 + 0) * 2 = 160.
    uint16_t Cell(int column, int row) { return pc.ReadWord(TextSegment, uint16_t(((row - 1) * 80 + column - 1) * 2)); }
    void SetCell(int column, int row, uint16_t cell) { pc.WriteWord(TextSegment, uint16_t(((row - 1) * 80 + column - 1) * 2), cell); }

    // The characters of a row from one column to another, inclusive.
    std::string Text(int row, int from, int to)
    {
        std::string text;
        for (int column = from; column <= to; ++column)
            text += char(Cell(column, row) & 0xFF);
        return text;
    }

    // Tests fill with 0x0700 | '.' so that a cell the console has not touched still reads as a
    // dot, while a blanked one reads as a space.
    void FillScreen(uint16_t cell)
    {
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                SetCell(column, row, cell);
    }

    // The hardware cursor as the BIOS keeps it, 1-based (column, row).
    std::pair<int, int> HardwareCursor()
    {
        // The BIOS packs a 0-based row in the high byte and column in the low byte: 0x0409 becomes
        // column 10, row 5.
        uint16_t position = pc.bios.CursorPosition(0);
        return {(position & 0xFF) + 1, (position >> 8) + 1};
    }

    // Moves the cursor through the BIOS before the run, so that ConsoleStart finds it there.
    void PlaceBiosCursor(int column, int row)
    {
        // Zeroing all registers also selects display page 0, because the function takes the page
        // in BH.
        Registers r{};
        r.AX = VideoSetCursorPosition;
        // Column 30 of row 10 becomes 0x091D: row 9 in DH, column 29 in DL.
        r.DX = uint16_t((row - 1) << 8 | (column - 1));
        pc.CallInterrupt(VideoInterrupt, r);
    }

    void Type(const std::vector<Key>& keys)
    {
        for (Key key : keys)
            pc.keyboard.Press(key);
    }

    static inline std::function<void()> Body;
};

// ---- windows, wrapping and scrolling -------------------------------------

struct WindowCase {
    const char* name;
    // Screen coordinates, both ends included, so 3 to 8 is six columns wide. The window must stay
    // at least one cell away from the screen's edges, because the picture includes the frame
    // around it.
    int x1, y1, x2, y2;
    const char* text;  // written with WriteString
    // The window with a frame of one cell around it, row by row; '.' is the
    // screen as it was before.
    std::vector<std::string> picture;
    int column, row;  // the cursor afterwards, within the window
};

// Wrapping happens as soon as a row is full, not at the next character. In the three by two
// window, "abc" and "def" fill both rows, the wrap after 'f' scrolls "abc" away, and 'g' lands in
// column 1 of row 2, leaving the cursor at 2, 2. In the one-cell window each character is scrolled
// away at once, so a blank remains.
const WindowCase WindowCases[] = {
    {"FitsOnOneRow", 3, 2, 8, 4, "abc", {"........", ".abc   .", ".      .", ".      .", "........"}, 4, 1},
    {"WrapsAtTheRightEdge", 3, 2, 8, 4, "abcdefgh", {"........", ".abcdef.", ".gh    .", ".      .", "........"}, 3, 2},
    {"FullRowPutsTheCursorOnTheNextRow", 3, 2, 8, 4, "abcdef", {"........", ".abcdef.", ".      .", ".      .", "........"}, 1, 2},
    {"LineEndGoesToTheFirstColumnOfTheNextRow", 3, 2, 8, 4, "ab\r\ncd", {"........", ".ab    .", ".cd    .", ".      .", "........"}, 3, 2},
    {"CarriageReturnAloneStaysOnTheRow", 3, 2, 8, 4, "abcd\rx", {"........", ".xbcd  .", ".      .", ".      .", "........"}, 2, 1},
    {"LineEndBelowTheLastRowScrollsTheWindowOnly", 3, 2, 8, 4, "1\r\n2\r\n3\r\n4", {"........", ".2     .", ".3     .", ".4     .", "........"}, 2, 3},
    {"WrapBelowTheLastRowScrolls", 3, 2, 5, 3, "abcdefg", {".....", ".def.", ".g  .", "....."}, 2, 2},
    {"OneCellWindow", 5, 5, 5, 5, "xyz", {"...", ". .", "..."}, 1, 1},
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class ConsoleWindow : public Console, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ConsoleWindow, WritesInsideTheWindow)
{
    const WindowCase& c = GetParam();
    FillScreen(0x0700 | '.');
    // The body cannot capture the case, so it reads it through this static pointer, which is set
    // anew for each case.
    static const WindowCase* current;
    current = &c;
    // Returned means that the body ran to its end; a run that exited or got stuck waiting for a
    // key would fail here, before the screen is compared.
    ASSERT_EQ(RunStarted([] {
                  SetWindow(current->x1, current->y1, current->x2, current->y2);
                  ClearWindow();
                  WriteString(current->text);
                  EXPECT_EQ(CursorColumn(), current->column);
                  EXPECT_EQ(CursorRow(), current->row);
              }).kind,
              sim::RunOutcome::Kind::Returned);
    // Picture row 0 is the frame row above the window. With y1 = 2 and five picture rows, screen
    // rows 1 to 5 are compared.
    for (size_t i = 0; i < c.picture.size(); ++i)
        EXPECT_EQ(Text(c.y1 - 1 + int(i), c.x1 - 1, c.x2 + 1), c.picture[i]) << "screen row " << c.y1 - 1 + int(i);
    // Turns the window position into a screen position: column 4 in a window that starts at column
    // 3 is screen column 3 + 4 - 1 = 6.
    EXPECT_EQ(HardwareCursor(), std::make_pair(c.x1 + c.column - 1, c.y1 + c.row - 1));
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleWindow, ::testing::ValuesIn(WindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Console, ScrolledInRowIsBlankInTheCurrentAttribute)
{
    RunStarted([] {
        SetWindow(1, 1, 10, 2);
        SetForeground(Yellow);
        SetBackground(Blue);
        WriteString("top\r\nnext");
        // Changing the background between the text and the scroll separates the two attributes:
        // the moved row keeps 0x1E, while the new row must get 0x4E, the one in force when it
        // scrolls in.
        SetBackground(Red);
        WriteLineEnd();
    });
    EXPECT_EQ(Text(1, 1, 4), "next");
    EXPECT_EQ(Cell(1, 1), 0x1E00 | 'n');  // moved up with the attribute it was written in
    for (int column = 1; column <= 10; ++column)
        EXPECT_EQ(Cell(column, 2), 0x4E20) << "column " << column;
    EXPECT_EQ(Cell(11, 2), 0x0720);  // the rest of the screen row is not the window's
}

TEST_F(Console, WritingIntoTheLastCellOfTheScreenScrollsTheScreen)
{
    FillScreen(0x0700 | '.');
    RunStarted([] {
        MoveCursor(80, 25);
        WriteChar('x');
        EXPECT_EQ(CursorColumn(), 1);
        EXPECT_EQ(CursorRow(), 25);
    });
    // Filling the last cell moves the cursor past the screen's end, which scrolls at once; the
    // character is therefore found one row higher, on row 24.
    EXPECT_EQ(Cell(80, 24) & 0xFF, 'x');
    EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
}

TEST_F(Console, WriteIntegerWritesDecimalWithoutPadding)
{
    RunStarted([] {
        // 65 would appear as 'A' if it were written as a character. The last value is the smallest
        // int32_t, whose positive counterpart does not fit the type; it is spelled as a
        // subtraction because 2147483648 is not an int literal.
        for (int32_t value : {0, 7, 65, 255, -1, 100000, -2147483647 - 1}) {
            WriteInteger(value);
            WriteChar(',');
        }
    });
    // The output takes 33 columns; the nine blanks after it would show any stray character or
    // padding.
    EXPECT_EQ(Text(1, 1, 42), "0,7,65,255,-1,100000,-2147483648,         ");
}

TEST_F(Console, SetWindowOutsideTheScreenOrInTheWrongOrderIsIgnored)
{
    struct Request {
        int16_t x1, y1, x2, y2;
    };
    // Each request breaks one rule: x1 below 1, y1 below 1, x2 above 80, y2 above 25, then left
    // beyond right and top beyond bottom.
    static const Request Ignored[] = {
        {0, 5, 20, 8}, {10, 0, 20, 8}, {10, 5, 81, 8}, {10, 5, 20, 26}, {21, 5, 20, 8}, {10, 9, 20, 8}};
    for (const Request& request : Ignored) {
        static Request r;
        r = request;
        RunStarted([] {
            SetWindow(10, 5, 20, 8);
            MoveCursor(3, 2);
            SetWindow(r.x1, r.y1, r.x2, r.y2);
            EXPECT_EQ(CursorColumn(), 3);
            EXPECT_EQ(CursorRow(), 2);
            // Columns 10 to 20 and rows 5 to 8 make 11 by 4 cells, so this move is accepted only
            // if the old window still holds. It ends at screen position 20, 8, which is checked
            // after the run.
            MoveCursor(11, 4);  // still the last cell of the old window
            EXPECT_EQ(CursorColumn(), 11);
            EXPECT_EQ(CursorRow(), 4);
        });
        EXPECT_EQ(HardwareCursor(), std::make_pair(20, 8))
            << "SetWindow(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
    }
}

TEST_F(Console, SetWindowPutsTheCursorAtItsTopLeft)
{
    RunStarted([] {
        // Starts away from the corner, so that a cursor left where it was would be noticed.
        MoveCursor(40, 20);
        SetWindow(39, 4, 79, 17);
        EXPECT_EQ(CursorColumn(), 1);
        EXPECT_EQ(CursorRow(), 1);
    });
    EXPECT_EQ(HardwareCursor(), std::make_pair(39, 4));
}

TEST_F(Console, ClearWindowBlanksOnlyTheWindowAndHomesTheCursor)
{
    FillScreen(0x0700 | '.');
    RunStarted([] {
        SetWindow(11, 5, 36, 13);
        MoveCursor(5, 5);
        SetForeground(LightGrey);
        SetBackground(Green);
        ClearWindow();
    });
    // Columns 10 to 37 take in one column on either side of the 26-column window, and rows 4 and
    // 14 lie just outside it, so clearing one cell too far shows up.
    EXPECT_EQ(Text(4, 10, 37), std::string(28, '.'));
    EXPECT_EQ(Text(5, 10, 37), "." + std::string(26, ' ') + ".");
    EXPECT_EQ(Text(13, 10, 37), "." + std::string(26, ' ') + ".");
    EXPECT_EQ(Text(14, 10, 37), std::string(28, '.'));
    // 0x27 is light grey (7) on green (2), which shows that clearing uses the attribute in force
    // at the call.
    EXPECT_EQ(Cell(36, 13), 0x2720);
    EXPECT_EQ(HardwareCursor(), std::make_pair(11, 5));
}

TEST_F(Console, MoveCursorOutsideTheWindowIsIgnored)
{
    RunStarted([] {
        SetWindow(39, 4, 79, 17);
        MoveCursor(40, 13);
        EXPECT_EQ(CursorColumn(), 40);
        EXPECT_EQ(CursorRow(), 13);
        // The window is 41 columns by 14 rows, so 42 and 15 are the first positions beyond it and
        // 0 is the last one before it.
        for (auto [column, row] : {std::pair{0, 1}, {1, 0}, {42, 1}, {1, 15}, {-1, -1}}) {
            MoveCursor(int16_t(column), int16_t(row));
            EXPECT_EQ(CursorColumn(), 40);
            EXPECT_EQ(CursorRow(), 13);
        }
        WriteChar('x');
    });
    // Writing still happens at window position 40, 13, which is screen column 39 + 40 - 1 = 78 and
    // row 4 + 13 - 1 = 16.
    EXPECT_EQ(Cell(78, 16) & 0xFF, 'x');
}

// ---- colours and the start ------------------------------------------------

TEST_F(Console, ForegroundKeepsTheBackgroundAndBackgroundKeepsTheForeground)
{
    PlaceBiosCursor(1, 1);
    // ConsoleStart takes its attribute from the cell under the cursor, so the body begins with
    // 0x35. Yellow replaces the low digit (0x3E), blue the high one (0x1E), and green then gives
    // 0x12.
    SetCell(1, 1, 0x3500);
    RunStarted([] {
        SetForeground(Yellow);
        EXPECT_EQ(TextAttribute(), 0x3E);
        SetBackground(Blue);
        EXPECT_EQ(TextAttribute(), 0x1E);
        SetForeground(Green);
        WriteChar('g');
    });
    EXPECT_EQ(Cell(1, 1), 0x1200 | 'g');
}

TEST_F(Console, StartTakesTheAttributeUnderTheCursorWithoutBlink)
{
    FillScreen(0x0720);
    PlaceBiosCursor(30, 10);
    SetCell(30, 10, 0xCE00 | 'q');  // blinking yellow on red
    RunStarted([] {
        // Bit 7 of an attribute is blink: 0xCE without it is 0x4E.
        EXPECT_EQ(TextAttribute(), 0x4E);
        WriteChar('x');  // output goes on where the cursor was
    });
    EXPECT_EQ(Cell(30, 10), 0x4E00 | 'x');
    EXPECT_EQ(HardwareCursor(), std::make_pair(31, 10));
}

TEST_F(Console, StartSetsColourTextOnlyOutsideTheTextModes)
{
    struct ModeCase {
        uint8_t mode;
        bool switches;
    };
    // Modes 0 to 3 and 7 are text modes and must be left alone, contents included; the others are
    // graphics modes.
    for (ModeCase c : {ModeCase{0, false}, {1, false}, {2, false}, {3, false}, {7, false}, {4, true}, {6, true}, {0x0D, true}, {0x12, true}, {0x13, true}}) {
        FillScreen(0x1F00 | 'z');
        // Changes the mode number in the BIOS data area without a mode set, so the filled text
        // stays in place and shows whether ConsoleStart cleared it.
        pc.Conventional()[BiosDataSegment * 16 + BdaVideoMode] = c.mode;
        // The empty body leaves ConsoleStart as the sole code under test.
        RunStarted([] {});
        EXPECT_EQ(Cell(1, 1), c.switches ? 0x0720 : 0x1F00 | 'z') << "mode " << int(c.mode);
        EXPECT_EQ(pc.bios.VideoMode(), c.switches ? 3 : c.mode) << "mode " << int(c.mode);
    }
}

// ---- keys -----------------------------------------------------------------

TEST_F(Console, ExtendedKeyGivesZeroThenItsScanCode)
{
    Type({Keys::F1, Key{'a', 0x1E}});
    RunStarted([] {
        EXPECT_EQ(ReadKey(), 0);
        EXPECT_EQ(ReadKey(), 0x3B);
        EXPECT_EQ(ReadKey(), 'a');
    });
}

TEST_F(Console, KeyAvailableWhileTheScanCodeIsPending)
{
    pc.keyboard.Press(Keys::Up);
    RunStarted([] {
        EXPECT_TRUE(KeyAvailable());
        EXPECT_EQ(ReadKey(), 0);
        EXPECT_TRUE(KeyAvailable());  // the BIOS buffer is empty now
        // The scan code comes from the console's own pending byte. KeyAvailable has to report that
        // byte too, or a caller that polls before each read would miss the second half of the key.
        EXPECT_EQ(ReadKey(), 0x48);
        EXPECT_FALSE(KeyAvailable());
    });
    EXPECT_EQ(pc.keyboard.Buffered(), 0u);
}

TEST_F(Console, KeyAvailableLeavesTheKeyUnread)
{
    // Asking twice and then reading shows that the question does not consume the key.
    pc.keyboard.Press(Key{'k', 0x25});
    RunStarted([] {
        EXPECT_TRUE(KeyAvailable());
        EXPECT_TRUE(KeyAvailable());
        EXPECT_EQ(ReadKey(), 'k');
    });
}

// ---- line input -------------------------------------------------------------

std::vector<Key> Typed(const std::string& text)
{
    std::vector<Key> keys;
    // The cast keeps codes above 127 positive where char is signed: '\xE4' is passed as 228, not
    // -28.
    for (char c : text)
        keys.push_back(Keys::ForCharacter(uint8_t(c)));
    return keys;
}

// Joins key sequences in typing order, so a case can mix text with control keys.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct LineCase {
    const char* name;
    std::vector<Key> before;  // the line read before, ended with Enter; empty: none
    std::vector<Key> keys;    // without the final Enter
    std::string result;
};

// Copying continues from the current length of the new line. After "xy", Ctrl-F takes "hello" from
// index 2, giving "xyllo". After "hello" and two backspaces, "hel" remains and Ctrl-D adds the
// character at index 3, giving "hell". In the last case the earlier read does take place, but
// Escape empties it, so nothing can be copied.
const LineCase LineCases[] = {
    {"PlainText", {}, Typed("Font 1.fnt"), "Font 1.fnt"},
    {"BackspaceRemovesTheLast", {}, Typed("abc") + std::vector{Keys::Backspace} + Typed("d"), "abd"},
    {"CtrlSIsBackspace", {}, Typed("abc") + std::vector{Keys::Ctrl('S'), Keys::Ctrl('S')}, "a"},
    {"BackspaceOnAnEmptyLineDoesNothing", {}, std::vector{Keys::Backspace} + Typed("x"), "x"},
    {"EscapeRemovesAll", {}, Typed("abc") + std::vector{Keys::Escape} + Typed("xy"), "xy"},
    {"CtrlAIsEscape", {}, Typed("abc") + std::vector{Keys::Ctrl('A')}, ""},
    {"ControlCodesAreIgnored", {}, Typed("a") + std::vector{Keys::Ctrl('Z'), Keys::Tab, Keys::Ctrl('B'), Keys::Ctrl('C')} + Typed("b"), "ab"},
    {"ExtendedKeysAreIgnoredWithTheirScanCodes", {}, Typed("a") + std::vector{Keys::Home, Keys::Left, Keys::F10} + Typed("b"), "ab"},
    {"CodesAbove127AreText", {}, Typed("\xE4\xFF\x80"), "\xE4\xFF\x80"},
    {"At126CharactersFurtherOnesAreIgnored", {}, Typed(std::string(130, 'w')), std::string(126, 'w')},
    {"CtrlDCopiesOneCharacterOfTheLineBefore", Typed("hello"),
     std::vector{Keys::Ctrl('D'), Keys::Ctrl('D')}, "he"},
    {"CtrlFCopiesTheRest", Typed("hello"), std::vector{Keys::Ctrl('F')}, "hello"},
    {"CopyingStartsAtTheCurrentPosition", Typed("hello"), Typed("xy") + std::vector{Keys::Ctrl('F')}, "xyllo"},
    {"CopyingAfterBackspace", Typed("hello"),
     std::vector{Keys::Ctrl('F'), Keys::Backspace, Keys::Backspace, Keys::Ctrl('D')}, "hell"},
    {"CtrlDPastTheLineBeforeDoesNothing", Typed("hi"),
     Typed("abc") + std::vector{Keys::Ctrl('D'), Keys::Ctrl('F')}, "abc"},
    {"NothingToCopyWithoutALineBefore", {}, std::vector{Keys::Ctrl('F'), Keys::Ctrl('D')}, ""},
    {"TheLineBeforeWasAnEmptyLine", Typed("gone") + std::vector{Keys::Escape}, std::vector{Keys::Ctrl('F')}, ""},
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ConsoleLine : public Console, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ConsoleLine, ReturnsTheEditedLineAndShowsIt)
{
    const LineCase& c = GetParam();
    bool before = !c.before.empty();
    // Both lines are typed in advance, so the earlier one and its Enter must go in first. Its echo
    // must fit on one row, since the second prompt is expected on row 2.
    if (before)
        Type(c.before + std::vector{Keys::Enter});
    Type(c.keys + std::vector{Keys::Enter});
    static std::string result;
    static bool readBefore;
    readBefore = before;
    ASSERT_EQ(RunStarted([] {
                  // One byte more than the capacity, for the terminating zero that is checked
                  // below.
                  char text[LineCapacity + 1];
                  SetWindow(1, 1, 80, 25);
                  if (readBefore) {
                      WriteString("> ");
                      ReadLine(text);
                  }
                  WriteString("> ");
                  uint16_t length = ReadLine(text);
                  // Copies by the returned length, so the length and the terminator are checked
                  // independently.
                  result.assign(text, length);
                  EXPECT_EQ(text[length], 0);
              }).kind,
              sim::RunOutcome::Kind::Returned);
    EXPECT_EQ(result, c.result);

    // The echo: the prompt, the line, blanks where removed characters were.
    int row = before ? 2 : 1;
    // Two rows are needed for the longest line: the prompt and 126 characters take 128 cells.
    std::string shown = Text(row, 1, 80) + Text(row + 1, 1, 80);
    std::string expected = "> " + c.result;
    // Padding to both full rows makes a removed character that is still visible fail the
    // comparison.
    expected.resize(160, ' ');
    EXPECT_EQ(shown, expected);
    // Enter ends the line: the cursor is at the start of the next row.
    int rows = (2 + int(c.result.size())) / 80 + 1;
    // A ten-character line takes (2 + 10) / 80 + 1 = 1 row, the longest one (2 + 126) / 80 + 1 =
    // 2.
    EXPECT_EQ(HardwareCursor(), std::make_pair(1, row + rows));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleLine, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- resting while no key is there ----------------------------------------

struct RestCase {
    const char* name;
    bool multitasker;  // under one that answers INT 2Fh AX=1680h, else plain DOS
    bool lineInput;    // ReadLine's wait, else WaitForKey's
};

const RestCase RestCases[] = {
    {"KeyWaitHalts", false, false},
    {"LineInputHalts", false, true},
    {"KeyWaitReleasesTheSlice", true, false},
    {"LineInputReleasesTheSlice", true, true},
};

class ConsoleRest : public Console, public ::testing::WithParamInterface<RestCase> {};

// While no key is there, each empty poll gives the rest of its time away,
// so a wait polls about once a timer tick, not thousands of times; the key
// that ends the wait wakes the PC at once, in the middle of a tick.
TEST_P(ConsoleRest, WaitGivesItsTimeAwayAndTheKeyEndsItAtOnce)
{
    const RestCase& c = GetParam();
    if (c.multitasker)
        pc.dos.StartMultitasker();
    // The PC timer divides 1193182 Hz by 65536, so a tick lasts about 54.9 ms.
    const uint64_t tick = 65536 * sim::Second / 1193182;
    const int ticks = 36;  // about 2 s
    // The key arrives half a tick after a tick, so a wait that woke on timer ticks alone would
    // notice it some 27 ms late.
    const uint64_t keyAt = pc.bios.NextTick() + ticks * tick + tick / 2;
    pc.keyboard.PressAt(keyAt, Keys::Enter);
    // Drops earlier interrupts so that the count below covers this run alone.
    pc.trace.Clear();
    static uint64_t ended;
    static bool lineInput;
    lineInput = c.lineInput;
    ASSERT_EQ(RunStarted([] {
                  if (lineInput) {
                      char text[LineCapacity + 1];
                      EXPECT_EQ(ReadLine(text), 0);
                  } else {
                      WaitForKey();
                      EXPECT_EQ(ReadKey(), CharEnter);
                  }
                  // Read inside the body, right after the wait, so that the end of the program
                  // adds no time.
                  ended = sim::Current().clock.Now();
              }).kind,
              sim::RunOutcome::Kind::Returned);

    uint64_t emptyPolls = 0;
    for (const auto& call : pc.trace.interrupts)
        if (call.number == KeyboardInterrupt && call.before.AX == KeyboardPeek && (call.after.Flags & ZeroFlag))
            ++emptyPolls;
    // At least one poll in each tick shows that the wait keeps looking; at most two more than the
    // ticks shows that it rests after each empty poll.
    EXPECT_GE(emptyPolls, uint64_t(ticks));
    EXPECT_LE(emptyPolls, uint64_t(ticks + 2)) << "the wait polled on without a rest";
    // Every empty poll must be paired with one rest: a halt under plain DOS, a released time slice
    // under the multitasker, and never the other kind.
    EXPECT_EQ(pc.cpu.Halts(), c.multitasker ? 0 : emptyPolls);
    EXPECT_EQ(pc.dos.TimeSlicesReleased(), c.multitasker ? emptyPolls : 0);
    EXPECT_LT(ended - keyAt, sim::Millisecond) << "the key waited for the timer's tick";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleRest, ::testing::ValuesIn(RestCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Console, BackspaceErasesAcrossAWrappedRow)
{
    // The window is five columns wide, so 'f' and 'g' go to its second row. The first two
    // backspaces remove them, and the third must step back over the wrap to erase 'e' in the last
    // column above.
    Type(Typed("abcdefg") + std::vector{Keys::Backspace, Keys::Backspace, Keys::Backspace, Keys::Enter});
    RunStarted([] {
        SetWindow(10, 5, 14, 7);
        char text[LineCapacity + 1];
        EXPECT_EQ(ReadLine(text), 4);
    });
    EXPECT_EQ(Text(5, 10, 14), "abcd ");
    EXPECT_EQ(Text(6, 10, 14), "     ");
    // Enter leaves from the first row, where the line ends after the erasing, so the cursor is on
    // screen row 6 and not 7.
    EXPECT_EQ(HardwareCursor(), std::make_pair(10, 6));
}

TEST_F(Console, EchoIsInTheCurrentAttribute)
{
    Type(Typed("ab") + std::vector{Keys::Enter});
    RunStarted([] {
        SetForeground(LightGreen);
        SetBackground(Black);
        char text[LineCapacity + 1];
        ReadLine(text);
    });
    EXPECT_EQ(Cell(1, 1), 0x0A00 | 'a');
    EXPECT_EQ(Cell(2, 1), 0x0A00 | 'b');
}

// ---- waiting --------------------------------------------------------------

TEST_F(Console, WaitTakesTheTimeAsked)
{
    // Runs from the shortest wait to the largest that uint16_t can hold.
    for (uint16_t milliseconds : {1, 50, 1000, 65535}) {
        static uint16_t asked;
        asked = milliseconds;
        static uint64_t start, end;
        RunStarted([] {
            start = sim::Current().clock.Now();
            WaitMilliseconds(asked);
            end = sim::Current().clock.Now();
        });
        // The tolerance is the same 0.1 ms for every length, so an error that adds up over a long
        // wait fails too.
        EXPECT_NEAR(double(end - start), double(milliseconds) * sim::Millisecond, 0.1 * sim::Millisecond)
            << milliseconds << " ms";
    }
}

// ---- Ctrl-Break and the end of the program ------------------------------

TEST_F(Console, BreakEndsTheNextKeyReadAndEmptiesTheKeyboard)
{
    // Typed while the program runs, before it reads a key.
    for (Key key : {Key{'a', 0x1E}, Key{'b', 0x30}, Keys::CtrlBreak, Key{'c', 0x2E}})
        pc.keyboard.PressAt(sim::Millisecond, key);
    sim::RunOutcome outcome = RunStarted([] {
        WriteString("text");
        WaitMilliseconds(10);  // the keys arrive meanwhile
        ReadKey();
        WriteString("not reached");
    });
    // A break ends the program with exit code 255, which tells it apart from a body that simply
    // returned.
    EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
    EXPECT_EQ(Text(1, 1, 8), "text^C  ");
    EXPECT_EQ(HardwareCursor(), std::make_pair(1, 2));
    // Keys typed before the break and the one after it are all discarded, so none is left for the
    // next program.
    EXPECT_EQ(pc.keyboard.Buffered(), 0u);
    EXPECT_EQ(PeekByte(BiosDataSegment, BdaBreakFlag) & BreakPressedBit, 0)
        << "the BIOS's note of the break is left for DOS to act on again";
    EXPECT_FALSE(pc.cpu.BreakWatchOn());
}

TEST_F(Console, BreakEndsTheNextWrite)
{
    pc.keyboard.PressAt(sim::Millisecond, Keys::CtrlBreak);
    sim::RunOutcome outcome = RunStarted([] {
        WriteString("one");
        WaitMilliseconds(10);
        // The break arrived during the wait; this write must end the program before it puts out
        // its first character.
        WriteString("two");
    });
    EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
    EXPECT_EQ(Text(1, 1, 8), "one^C   ");
    EXPECT_EQ(pc.keyboard.Buffered(), 0u);
    EXPECT_FALSE(pc.cpu.BreakWatchOn());
}

TEST_F(Console, BreakWhileWaitingForAKeyInALineInput)
{
    Type(Typed("ab") + std::vector{Keys::CtrlBreak});
    sim::RunOutcome outcome = RunStarted([] {
        char text[LineCapacity + 1];
        ReadLine(text);
    });
    // What was echoed so far stays, and the caret C follows it directly, without an Enter.
    EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
    EXPECT_EQ(Text(1, 1, 6), "ab^C  ");
    EXPECT_EQ(HardwareCursor(), std::make_pair(1, 2));
}

// A break raised with no key in the buffer (another program's break
// interrupt, DOS's Ctrl-C) ends the line input at once, not at the next key.
TEST_F(Console, BreakRaisedWithoutAKeyEndsALineInputAtOnce)
{
    Type(Typed("ab"));
    // The next key comes 5 s after the break.
    bool raised = false;
    pc.keyboard.SetSource([&](sim::Keyboard& keyboard) {
        // The source may be called repeatedly; the flag limits it to one break and one later key.
        if (raised)
            return;
        raised = true;
        pc.cpu.BreakInterrupt();
        keyboard.PressAt(pc.clock.Now() + 5000 * sim::Millisecond, Key{'x', 0x2D});
    });
    sim::RunOutcome outcome = RunStarted([] {
        char text[LineCapacity + 1];
        ReadLine(text);
    });
    EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
    // An input that noticed the break only at the next key would also exit with 255, so the clock
    // has to tell the two apart.
    EXPECT_LT(pc.clock.Now(), 1000 * sim::Millisecond) << "the input waited for another key";
    EXPECT_EQ(Text(1, 1, 6), "ab^C  ");
}

TEST_F(Console, BreakCleanupRunsBeforeTheCaretC)
{
    pc.keyboard.PressAt(sim::Millisecond, Keys::CtrlBreak);
    sim::RunOutcome outcome = RunStarted([] {
        // The cleanup writes to the console itself, so this also shows that the break being
        // handled does not cut off a write made from within it.
        SetBreakCleanup([] { WriteString("undo "); });
        WaitMilliseconds(10);
        ReadKey();
    });
    EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
    EXPECT_EQ(Text(1, 1, 8), "undo ^C ");
}

TEST_F(Console, BreakEndsALoopThatPollsForAKey)
{
    pc.keyboard.PressAt(200 * sim::Millisecond, Keys::CtrlBreak);
    sim::RunOutcome outcome = RunStarted([] {
        // No ordinary key ever comes, so the loop ends only because KeyAvailable reacts to the
        // break. Either it ends the program itself or it reports a key and leaves that to ReadKey;
        // the test accepts both.
        while (!KeyAvailable())
            WaitMilliseconds(50);
        ReadKey();
    });
    EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
    EXPECT_EQ(Text(1, 1, 2), "^C");
}

TEST_F(Console, BreakRaisedWithoutAKeyEndsALoopThatPollsForAKey)
{
    // As when DOS's Ctrl-C interrupt, or a break interrupt raised by another
    // program, sets the flag: nothing lands in the keyboard buffer.
    sim::RunOutcome outcome = RunStarted([] {
        for (int polls = 0; !KeyAvailable(); ++polls) {
            // The break comes after three empty polls, about 150 ms in, so the loop is well under
            // way. With an empty buffer, the flag alone has to end it.
            if (polls == 3)
                sim::Current().cpu.BreakInterrupt();
            WaitMilliseconds(50);
        }
        ReadKey();
    });
    EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
    EXPECT_EQ(Text(1, 1, 2), "^C");
}

}  // namespace
