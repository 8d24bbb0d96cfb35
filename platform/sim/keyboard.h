// The keyboard: key presses that a test queues, and the BIOS type-ahead
// buffer they arrive in. A queued key without a time arrives when the program
// looks at the keyboard and the buffer is empty, as if the user had typed it
// just then; a key with a time arrives when the clock gets there, whatever
// the program is doing. Ctrl-Break does what the AT BIOS does on that key:
// it sets bit 7 of the break flag at 0040:0071h, calls the break interrupt
// (1Bh) and puts 0000h in the buffer.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace sim {

class Pc;

// One key press as INT 16h function 00h returns it: AL, AH.
struct Key {
    uint8_t code;  // AL: the character, or 0 for an extended key
    uint8_t scan;  // AH: the scan code
    uint16_t Word() const { return uint16_t(scan << 8 | code); }
    bool operator==(const Key&) const = default;
};

namespace Keys {
constexpr Key Enter{CharEnter, ScanEnter}, Escape{CharEscape, ScanEscape},
    Backspace{CharBackspace, ScanBackspace}, Tab{CharTab, ScanTab}, Space{CharSpace, ScanSpace},
    ShiftTab{0, ScanTab}, Up{0, ScanUp}, Down{0, ScanDown}, Left{0, ScanLeft}, Right{0, ScanRight},
    Home{0, ScanHome}, End{0, ScanEnd}, PageUp{0, ScanPageUp}, PageDown{0, ScanPageDown},
    Insert{0, ScanInsert}, Delete{0, ScanDelete}, F1{0, ScanF1}, F2{0, ScanF1 + 1}, F3{0, ScanF1 + 2},
    F4{0, ScanF1 + 3}, F5{0, ScanF1 + 4}, F6{0, ScanF1 + 5}, F7{0, ScanF1 + 6}, F8{0, ScanF1 + 7},
    F9{0, ScanF1 + 8}, F10{0, ScanF1 + 9}, CtrlBreak{0, 0};
// Ctrl and a letter 'A'..'Z': the control code with the letter's scan code.
Key Ctrl(char letter);
// The key that types this character on a US keyboard (control codes as
// Ctrl-letter, Enter, Tab, Backspace, Esc; codes above 127 as Alt-numpad
// input, scan code 0).
Key ForCharacter(uint8_t character);
}  // namespace Keys

class Keyboard {
public:
    explicit Keyboard(Pc& pc) : pc_(pc) {}

    void Press(Key key);
    void PressAt(uint64_t time, Key key);  // arrives when the clock reaches time (ns)
    void Type(std::string_view text);      // one Press per character
    void PressCtrlBreak() { Press(Keys::CtrlBreak); }

    // Empty polls in a row that a program may make while no key can come
    // before the run ends as waiting for a key (a loop that animates until a
    // key is pressed gets this many rounds).
    void SetIdlePollLimit(uint32_t polls) { idlePollLimit_ = polls; }
    // A test that answers the program's key waits: called when the program
    // waits or polls on an empty keyboard; it may queue keys. With a source
    // attached an empty keyboard never ends the run.
    void SetSource(std::function<void(Keyboard&)> source) { source_ = std::move(source); }

    size_t Queued() const { return queue_.size(); }
    // The next key to come is one without a time (it comes when looked for).
    bool UntimedKeyQueued() const { return !queue_.empty() && !queue_.front().time; }
    // When the next key with a time arrives; none when the next is untimed or none is queued.
    std::optional<uint64_t> NextKeyTime() const
    {
        return queue_.empty() ? std::nullopt : queue_.front().time;
    }
    size_t Buffered() const { return buffer_.size(); }

    // BIOS side, INT 16h.
    Key WaitForKey(const char* service);              // function 00h/10h
    std::optional<Key> PollKey(const char* service);  // function 01h/11h, key stays
    // Called whenever the clock moved: keys whose time has come arrive.
    void DeliverDue();

private:
    struct Pending {
        Key key;
        std::optional<uint64_t> time;
    };
    static constexpr size_t BufferCapacity = 15;  // the BIOS ring of 16 words keeps one free

    void Arrive(Key key);
    bool ArriveNextUntimed();
    void AskSource();

    Pc& pc_;
    std::deque<Pending> queue_;
    std::deque<Key> buffer_;
    std::function<void(Keyboard&)> source_;
    uint32_t idlePollLimit_ = 100;
    uint32_t idlePolls_ = 0;
};

}  // namespace sim
