// The same program on a PC we did not write (DOSBox, QEMU) and on the one we
// did (the simulated PC): key presses that both understand, the simulated PC
// set up as the other PC's adapter was, and its screen drawn the way that PC
// saves it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/keyboard.h"
#include "platform/sim/pc.h"
#include "tests/e2e/picture.h"
#include "tools/screenshot/screenshot.h"
#include "snapshot/snapshot.h"

// One key press as both PCs get it.
struct Press {
    std::string XKey;  // X key name, sent to the PC
    sim::Key Key;      // what INT 16h returns for it, queued on the simulated PC
};

namespace Presses {
inline const Press Space{"space", sim::Keys::Space};
inline const Press Enter{"Return", sim::Keys::Enter};
inline const Press Backspace{"BackSpace", sim::Keys::Backspace};
inline const Press Escape{"Escape", sim::Keys::Escape};
inline const Press Tab{"Tab", sim::Keys::Tab};
inline const Press ShiftTab{"shift+Tab", sim::Keys::ShiftTab};
inline const Press Home{"Home", sim::Keys::Home};
inline const Press Up{"Up", sim::Keys::Up};
inline const Press Down{"Down", sim::Keys::Down};
inline const Press Left{"Left", sim::Keys::Left};
inline const Press Right{"Right", sim::Keys::Right};
// Ctrl-Break: Ctrl+Pause, which the PC makes reach the program (a scenario
// that presses it says so); on the simulated PC its own Ctrl-Break.
inline const Press CtrlBreak{"ctrl+Pause", sim::Keys::CtrlBreak};
}  // namespace Presses

// Letters, digits and . _ - : \ as typed on a US keyboard.
Press Character(char c);
// Each character of text; TypedLine adds Enter.
std::vector<Press> Typed(const std::string& text);
std::vector<Press> TypedLine(const std::string& text);

// Puts a PC's adapter state, as dumped, into a freshly powered-on
// simulated PC: every plane-2 slot, the DAC, the palette registers, the text
// page, the cursor shape and position.
void SetUpLike(sim::Pc& pc, const Snapshot& state);

// The screen of a snapshot the way a PC saves it, in cells of 8 or 9 dots.
Picture Render(const Snapshot& state, CellWidth cells);

// The scan lines of the hardware cursor, which a PC draws blinking and a
// snapshot's picture leaves out; nothing while the cursor is switched off.
std::vector<PixelMask> CursorMask(const Snapshot& state, CellWidth cells);

// A show that writes the DAC with no regard for the retrace can be caught
// between two of its frames: a screen drawn while it writes shows the entries
// it has written in their new colours and the others in their old, the
// entries written in the order of the palette registers that name them, as a
// show of the attributes' colours writes them. Among the states between the
// closest frame of FRAMES (CLOSEST, from 0) and the frames on each side, the
// first that SHOWS accepts, with the frame that the show was leaving; nothing
// when none does.
struct PartlyWrittenFrame {
    size_t Frame;  // from 0: the frame that the show was leaving
    Snapshot State;
};
std::optional<PartlyWrittenFrame> FindPartlyWrittenFrame(const std::vector<Snapshot>& frames, size_t closest,
                                                         const std::function<bool(const Snapshot&)>& shows);
