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
constexpr Key Enter{0x0D, 0x1C}, Escape{0x1B, 0x01}, Backspace{0x08, 0x0E}, Tab{0x09, 0x0F},
    Space{0x20, 0x39}, ShiftTab{0x00, 0x0F}, Up{0x00, 0x48}, Down{0x00, 0x50}, Left{0x00, 0x4B},
    Right{0x00, 0x4D}, Home{0x00, 0x47}, End{0x00, 0x4F}, PageUp{0x00, 0x49}, PageDown{0x00, 0x51},
    Insert{0x00, 0x52}, Delete{0x00, 0x53}, F1{0x00, 0x3B}, F2{0x00, 0x3C}, F3{0x00, 0x3D},
    F4{0x00, 0x3E}, F5{0x00, 0x3F}, F6{0x00, 0x40}, F7{0x00, 0x41}, F8{0x00, 0x42}, F9{0x00, 0x43},
    F10{0x00, 0x44}, CtrlBreak{0x00, 0x00};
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
    size_t Buffered() const { return buffer_.size(); }

    // BIOS side, INT 16h.
    Key WaitForKey(const char* service);             // function 00h/10h
    std::optional<Key> PollKey(const char* service); // function 01h/11h, key stays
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
