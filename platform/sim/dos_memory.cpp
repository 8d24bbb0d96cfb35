// The simulated DOS's memory: the blocks it hands out, first fit, and the
// programs' prefixes and environments, from the start of a program to its
// end, also the one that stays resident.
#include "platform/sim/dos.h"

#include <algorithm>

#include "platform/sim/pc.h"
#include "platform/sim/sim_error.h"

namespace sim {

// The shell's own memory comes first; code run straight on the PC, not as a
// program that a test starts, runs in the shell's place.
void Dos::PowerOn()
{
    blocks_ = {{ArenaStart, uint16_t(ArenaEnd - ArenaStart), 0}};
    running_.clear();
    StartProgram("", ShellParagraphs);
}

void Dos::MergeFreeBlocks()
{
    for (size_t i = 0; i + 1 < blocks_.size();) {
        if (blocks_[i].Owner == 0 && blocks_[i + 1].Owner == 0) {
            blocks_[i].Paragraphs = uint16_t(blocks_[i].Paragraphs + blocks_[i + 1].Paragraphs);
            blocks_.erase(blocks_.begin() + long(i + 1));
        } else {
            ++i;
        }
    }
}

// First fit, as DOS allocates by default; 0 paragraphs takes the largest
// free block whole, as DOS gives it to a program it loads.
std::optional<uint16_t> Dos::Allocate(uint16_t paragraphs, uint16_t owner)
{
    auto chosen = blocks_.end();
    for (auto b = blocks_.begin(); b != blocks_.end(); ++b) {
        if (b->Owner != 0)
            continue;
        if (paragraphs == 0 ? chosen == blocks_.end() || b->Paragraphs > chosen->Paragraphs
                            : b->Paragraphs >= paragraphs && chosen == blocks_.end())
            chosen = b;
    }
    if (chosen == blocks_.end())
        return std::nullopt;
    if (paragraphs != 0 && chosen->Paragraphs > paragraphs) {
        MemoryBlock rest{uint16_t(chosen->Segment + paragraphs), uint16_t(chosen->Paragraphs - paragraphs), 0};
        chosen->Paragraphs = paragraphs;
        chosen = blocks_.insert(chosen + 1, rest) - 1;
    }
    chosen->Owner = owner;
    return chosen->Segment;
}

void Dos::StartProgram(const std::string& commandTail, uint16_t paragraphs)
{
    if (commandTail.size() > 126)
        Fail("a command tail of " + std::to_string(commandTail.size()) + " characters; DOS takes 126");
    // The environment comes first and the program gets what is left, so the
    // owner, the program's segment, is known only once both are placed.
    constexpr uint16_t Placing = 0xFFFF;
    auto environment = Allocate(EnvironmentParagraphs, Placing);
    auto program = environment ? Allocate(paragraphs, Placing) : std::nullopt;
    if (!program)
        Fail("no free memory to start a program in");
    for (auto& b : blocks_)
        if (b.Owner == Placing)
            b.Owner = *program;
    psp_ = *program;
    running_.push_back(psp_);
    auto& memory = pc_.Conventional();
    uint32_t prefix = uint32_t(psp_) * 16;
    std::fill_n(memory.begin() + prefix, 256, 0);
    memory[prefix] = 0xCD;  // INT 20h, the old way to end
    memory[prefix + 1] = 0x20;
    memory[prefix + PrefixEnvironment] = uint8_t(*environment);
    memory[prefix + PrefixEnvironment + 1] = uint8_t(*environment >> 8);
    memory[prefix + CommandTail] = uint8_t(commandTail.size());
    std::copy(commandTail.begin(), commandTail.end(), memory.begin() + prefix + CommandTail + 1);
    memory[prefix + CommandTail + 1 + commandTail.size()] = '\r';
    const std::string variables("COMSPEC=C:\\COMMAND.COM\0\0", 24);
    std::copy(variables.begin(), variables.end(), memory.begin() + uint32_t(*environment) * 16);
}

void Dos::EndProgram(std::optional<uint16_t> residentParagraphs)
{
    if (running_.size() <= 1)
        return;  // the shell goes on
    for (auto b = blocks_.begin(); b != blocks_.end(); ++b) {
        if (b->Owner != psp_)
            continue;
        if (!residentParagraphs) {
            b->Owner = 0;
        } else if (b->Segment == psp_ && b->Paragraphs > *residentParagraphs) {
            MemoryBlock rest{uint16_t(b->Segment + *residentParagraphs), uint16_t(b->Paragraphs - *residentParagraphs), 0};
            b->Paragraphs = *residentParagraphs;
            blocks_.insert(b + 1, rest);
            break;
        }
    }
    MergeFreeBlocks();
    running_.pop_back();
    psp_ = running_.back();
}

uint16_t Dos::FreeMemory(uint16_t segment)
{
    for (auto& b : blocks_)
        if (b.Segment == segment && b.Owner != 0) {
            b.Owner = 0;
            MergeFreeBlocks();
            return 0;
        }
    return DosInvalidMemoryBlock;
}

}  // namespace sim
