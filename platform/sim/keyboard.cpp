/*
 * Passes key presses from queue_, where a test lines them up, to buffer_, from which the program
 * reads. Keys leave queue_ only at the front, so an untimed key holds back the timed ones behind
 * it, even those already due. WaitForKey and PollKey deliver due keys, then admit one untimed key
 * if the buffer is empty, then turn to the source; without a source, a wait that no key can end
 * throws WaitingForKey.
 */
#include "platform/sim/keyboard.h"

#include <string>

#include "platform/bios_services.h"
#include "platform/sim/pc.h"
#include "platform/sim/sim_error.h"

namespace sim {

namespace Keys {

// US layout: the scan code of the key that carries each printable character.
constexpr uint8_t ScanOfPrintable[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 0-9:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // @A-O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // P-Z[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // `a-o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // p-z{|}~
};

Key Ctrl(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        Fail(std::string("no Ctrl key for '") + letter + "'");
    // 'C' gives code 3 and table entry 67 - 32 = 35, scan code 2Eh.
    return Key{uint8_t(letter - 'A' + 1), ScanOfPrintable[letter - ' ']};
}

Key ForCharacter(uint8_t c)
{
    // These go first because Enter, Tab and Backspace share codes with Ctrl-M, Ctrl-I and Ctrl-H,
    // which have other scan codes.
    switch (c) {
    case CharEnter: return Enter;
    case CharEscape: return Escape;
    case CharBackspace: return Backspace;
    case CharTab: return Tab;
    }
    if (c >= 1 && c <= 26)
        return Ctrl(char('A' + c - 1));
    if (c >= 32 && c < 127)
        return Key{c, ScanOfPrintable[c - 32]};
    if (c >= 128)
        return Key{c, 0};
    // Left over are 0, 28 to 31 and 127.
    Fail("no key types character " + Hex(c, 2));
}

}  // namespace Keys

void Keyboard::Press(Key key) { queue_.push_back({key, std::nullopt}); }

void Keyboard::PressAt(uint64_t time, Key key) { queue_.push_back({key, time}); }

void Keyboard::Type(std::string_view text)
{
    for (char c : text)
        Press(Keys::ForCharacter(uint8_t(c)));
}

void Keyboard::Arrive(Key key)
{
    if (key == Keys::CtrlBreak) {
        pc_.Conventional()[BiosDataSegment * 16 + BdaBreakFlag] |= BreakPressedBit;
        pc_.cpu.BreakInterrupt();
    }
    // Ctrl-Break has already had its effect by now, even if its word finds no room.
    if (buffer_.size() == BufferCapacity)
        return;  // the BIOS beeps and forgets the key
    buffer_.push_back(key);
}

void Keyboard::DeliverDue()
{
    while (!queue_.empty() && queue_.front().time && *queue_.front().time <= pc_.clock.Now()) {
        Key key = queue_.front().key;
        // Removed before Arrive, since a break handler that spends time re-enters DeliverDue and
        // would meet the same key again.
        queue_.pop_front();
        Arrive(key);
    }
}

bool Keyboard::ArriveNextUntimed()
{
    if (queue_.empty() || queue_.front().time)
        return false;
    Key key = queue_.front().key;
    queue_.pop_front();
    Arrive(key);
    return true;
}

void Keyboard::AskSource()
{
    source_(*this);
    DeliverDue();
    ArriveNextUntimed();
}

Key Keyboard::WaitForKey(const char* service)
{
    for (;;) {
        DeliverDue();
        if (buffer_.empty())
            ArriveNextUntimed();
        if (!buffer_.empty()) {
            Key key = buffer_.front();
            buffer_.pop_front();
            idlePolls_ = 0;
            return key;
        }
        // An untimed front key would have filled the buffer above, so this one has a time.
        if (!queue_.empty()) {
            pc_.WaitUntil(*queue_.front().time);
        } else if (source_) {
            AskSource();
            // Lets the clock advance when the source gave nothing, so the time limit can still end
            // the loop.
            if (buffer_.empty())
                pc_.Spend(10 * Millisecond);
        } else {
            throw WaitingForKey(service);
        }
    }
}

std::optional<Key> Keyboard::PollKey(const char* service)
{
    DeliverDue();
    if (buffer_.empty())
        ArriveNextUntimed();
    if (buffer_.empty() && source_)
        AskSource();
    if (!buffer_.empty()) {
        idlePolls_ = 0;
        return buffer_.front();
    }
    if (source_)
        return std::nullopt;
    // With the limit at 100, the 101st empty poll in a row is the first to throw or skip ahead;
    // the count restarts once a key is found.
    if (++idlePolls_ > idlePollLimit_) {
        if (queue_.empty())
            throw WaitingForKey(service);
        // Nothing but waiting for the next timed key: skip the idle rounds.
        pc_.WaitUntil(*queue_.front().time);
        DeliverDue();
    }
    return std::nullopt;
}

}  // namespace sim
