// Whole-palette transfer and the fades: the step logic over plain arrays, and
// on the simulated PC the retrace waits, the interrupt flag, the variant
// choice and the palettes that reach the DAC.
#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/input_status.h"
#include "vga/palette.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

using PaletteBytes = std::array<uint8_t, PaletteSize>;

// Every value 0..63 several times over, in an order unlike the DAC's own.
PaletteBytes Ramp()
{
    PaletteBytes p{};
    // 7 and 64 have no common factor, so each 64 components in a row hold every value 0 to 63
    // once, 12 times over in the 768. Component 9 is 63 and component 10 is 70 % 64 = 6.
    for (uint16_t i = 0; i < PaletteSize; ++i)
        p[i] = uint8_t((i * 7) % 64);
    return p;
}

TEST(FadeStep, DownStepsLowerEveryComponentToZeroAndNoFurther)
{
    const PaletteBytes start = Ramp();
    PaletteBytes p = start;
    // The largest value, 63, is at zero after 63 steps. The 64th step shows that a zero stays zero
    // and does not wrap to 255.
    for (int step = 1; step <= 64; ++step) {
        FadeOutStep(p.data());
        for (uint16_t i = 0; i < PaletteSize; ++i)
            ASSERT_EQ(p[i], std::max(start[i] - step, 0)) << "step " << step << ", component " << i;
    }
}

TEST(FadeStep, UpStepsClimbToTheTargetAndStayThere)
{
    const PaletteBytes target = Ramp();
    PaletteBytes p{};
    // Each component climbs by one until it meets its own target: a target of 10 is reached at
    // step 10 and must then hold through step 63.
    for (int step = 1; step <= 63; ++step) {
        FadeInStep(p.data(), target.data());
        for (uint16_t i = 0; i < PaletteSize; ++i)
            ASSERT_EQ(p[i], std::min<int>(target[i], step)) << "step " << step << ", component " << i;
    }
    EXPECT_EQ(p, target);
}

TEST(FadeStep, UpStepLeavesComponentsThatAlreadyMatch)
{
    PaletteBytes target{};
    target.fill(40);
    PaletteBytes p{};
    p[0] = 40;
    p[1] = 39;
    p[2] = 0;
    FadeInStep(p.data(), target.data());
    EXPECT_EQ(p[0], 40);
    EXPECT_EQ(p[1], 40);
    EXPECT_EQ(p[2], 1);
}

class PaletteTest : public PcTest {
protected:
    void LoadDac(const PaletteBytes& p)
    {
        // Entry e takes its red, green and blue from components 3e to 3e + 2, so entry 63 starts
        // at component 189.
        for (int e = 0; e < 256; ++e)
            pc.dac.Set(uint8_t(e), {p[e * 3], p[e * 3 + 1], p[e * 3 + 2]});
    }

    // The palettes sent to the DAC, one per write of the DAC write index.
    std::vector<std::vector<uint8_t>> WrittenPalettes() const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& a : pc.trace.ports) {
            if (a.direction != Direction::Out)
                continue;
            // A write of the index opens a new palette and the data bytes after it go to that one.
            // Data written before the first index write is dropped, and the reads were skipped
            // above.
            if (a.port == DacWriteIndexPort)
                out.emplace_back();
            else if (a.port == DacDataPort && !out.empty())
                out.back().push_back(uint8_t(a.value));
        }
        return out;
    }

    static std::vector<uint8_t> Bytes(const PaletteBytes& p) { return {p.begin(), p.end()}; }
};

TEST_F(PaletteTest, InitPaletteChoosesTheWriterByProcessorAndSavesTheDac)
{
    struct Case {
        CpuModel model;
        bool is286;
        void (*writer)(const uint8_t*);
        Width width;
    };
    for (Case c : {Case{CpuModel::I80286OrLater, true, WritePaletteString, Width::String},
                   Case{CpuModel::I8086, false, WritePaletteLoop, Width::Byte}}) {
        SCOPED_TRACE(c.is286 ? "80286 or later" : "8086");
        ClearProgramState();
        pc.cpu.SetModel(c.model);
        // The DAC must hold the ramp before InitPalette runs, because the copy in SavedPalette is
        // compared with it below.
        LoadDac(Ramp());
        EXPECT_EQ(Is286OrLater(), c.is286);
        InitPalette();
        EXPECT_EQ(WritePalette, c.writer);
        EXPECT_EQ(Bytes(Ramp()), std::vector<uint8_t>(SavedPalette, SavedPalette + PaletteSize));

        // Start-up accesses are dropped here, so the widths checked below are those of the fade
        // alone.
        pc.trace.Clear();
        FadeOut();
        for (const auto& a : pc.trace.ports)
            if (a.port == DacDataPort) {
                ASSERT_EQ(a.width, c.width) << "the fades write through the chosen variant";
            }
    }
}

TEST_F(PaletteTest, BothVariantsSendTheSame768BytesInOrder)
{
    const PaletteBytes p = Ramp();
    for (auto writer : {WritePaletteString, WritePaletteLoop}) {
        // Black before each writer, so that the second one cannot pass on the colours that the
        // first one left in the DAC.
        LoadDac({});
        pc.trace.Clear();
        writer(p.data());
        // One index write of 0 is enough: the DAC moves on to the next entry by itself after every
        // third data byte.
        EXPECT_EQ(pc.trace.BytesOut(DacWriteIndexPort), std::vector<uint8_t>{0});
        EXPECT_EQ(pc.trace.BytesOut(DacDataPort), Bytes(p));
        EXPECT_EQ(pc.dac.Palette(), p);
    }
}

// Each transfer: a read of 3DAh with bit 3 clear, then one with it set, the
// index write inside that retrace, and interrupts off from the index write to
// the 768th data byte and on everywhere else.
void ExpectTransfersStartAtRetraceWithInterruptsOffForExactlyTheTransfer(const Trace& trace, int transfers)
{
    const auto& ports = trace.ports;
    int seen = 0;
    // Set by a read with the retrace bit clear, and kept until a transfer uses it up. Together
    // with inRetrace it proves that the wait saw the start of a retrace and not just its middle.
    bool sawRetraceEnd = false;
    bool inRetrace = false;
    for (size_t i = 0; i < ports.size(); ++i) {
        const PortAccess& a = ports[i];
        if (a.port == InputStatus1Port && a.direction == Direction::In) {
            ASSERT_TRUE(a.interruptsEnabled) << "the retrace wait runs with interrupts on";
            inRetrace = a.value & VerticalRetraceBit;
            if (!inRetrace)
                sawRetraceEnd = true;
            continue;
        }
        ASSERT_EQ(a.port, DacWriteIndexPort) << "access " << i;
        ASSERT_TRUE(sawRetraceEnd && inRetrace) << "transfer " << seen << " did not wait for a new retrace";
        // The last status read came before the index write, so the time of the write itself is
        // checked too.
        ASSERT_TRUE(InputStatus::InRetrace(a.time)) << "transfer " << seen;
        ASSERT_FALSE(a.interruptsEnabled) << "index write of transfer " << seen;
        // The 768 data bytes lie at i + 1 to i + 768. This check must come before the loop, which
        // indexes the trace without a test of its own.
        ASSERT_LT(i + PaletteSize, ports.size()) << "transfer " << seen << " is short";
        for (size_t k = 1; k <= PaletteSize; ++k) {
            ASSERT_EQ(ports[i + k].port, DacDataPort);
            ASSERT_FALSE(ports[i + k].interruptsEnabled) << "data byte " << k << " of transfer " << seen;
        }
        // Moves to the last data byte; the loop's own increment then goes on to the access after
        // it.
        i += PaletteSize;
        // The last transfer may have no access after it. For that one the caller looks at the
        // processor's interrupt flag.
        if (i + 1 < ports.size()) {
            ASSERT_TRUE(ports[i + 1].interruptsEnabled) << "interrupts back on after transfer " << seen;
        }
        ++seen;
        // Both are cleared, so the next transfer has to show a wait of its own.
        sawRetraceEnd = inRetrace = false;
    }
    EXPECT_EQ(seen, transfers);
}

TEST_F(PaletteTest, EveryTransferStartsAtANewRetraceWithInterruptsOffOnlyDuringIt)
{
    for (CpuModel model : {CpuModel::I80286OrLater, CpuModel::I8086}) {
        SCOPED_TRACE(model == CpuModel::I8086 ? "8086" : "80286 or later");
        ClearProgramState();
        pc.cpu.SetModel(model);
        InitPalette();
        pc.trace.Clear();
        FadeOut();
        FadeIn();
        // FadeIn first reads the DAC to learn where it starts. Those reads are taken out, because
        // the walk over the trace accepts nothing but status reads and whole transfers.
        std::erase_if(pc.trace.ports, [](const PortAccess& a) { return a.port == DacReadIndexPort ||
                                                                       (a.port == DacDataPort && a.direction == Direction::In); });
        // FadeOut makes 64 transfers and FadeIn 63, so 127 in all.
        ExpectTransfersStartAtRetraceWithInterruptsOffForExactlyTheTransfer(pc.trace, 64 + 63);
        EXPECT_TRUE(pc.cpu.InterruptsEnabled());
    }
}

TEST_F(PaletteTest, AWriteCalledDuringARetraceWaitsForTheNextOne)
{
    uint64_t running = InputStatus::NextRetraceStart(pc.clock.Now());
    // 10 microseconds into the retrace the status bit is already set, so a writer that waited only
    // for a set bit would start at once.
    pc.WaitUntil(running + 10 * Microsecond);
    ASSERT_TRUE(InputStatus::InRetrace(pc.clock.Now()));
    pc.trace.Clear();
    WritePaletteString(Ramp().data());
    auto index = std::find_if(pc.trace.ports.begin(), pc.trace.ports.end(),
                              [](const PortAccess& a) { return a.port == DacWriteIndexPort; });
    ASSERT_NE(index, pc.trace.ports.end());
    EXPECT_GE(index->time, running + FrameTime) << "not in the retrace already under way";
    EXPECT_TRUE(InputStatus::InRetrace(index->time));
}

TEST_F(PaletteTest, FadeOutWrites64PalettesFromSavedPaletteDownToBlack)
{
    InitPalette();
    PaletteBytes saved;
    // A copy taken before the fade, to work out the expected palettes and to show at the end that
    // SavedPalette still holds the same bytes.
    std::copy(SavedPalette, SavedPalette + PaletteSize, saved.begin());
    ASSERT_NE(std::find(saved.begin(), saved.end(), 63), saved.end()) << "power-on colours include 63";
    LoadDac(Ramp());  // changed since start-up: not where the fade starts
    pc.trace.Clear();
    FadeOut();

    auto written = WrittenPalettes();
    ASSERT_EQ(written.size(), 64u);
    // The first palette written is already one step down, so a 63 goes out as 62. Palette 63 is
    // the first that is black throughout, and palette 64 repeats it.
    for (int step = 1; step <= 64; ++step) {
        std::vector<uint8_t> expected(PaletteSize);
        for (uint16_t i = 0; i < PaletteSize; ++i)
            expected[i] = uint8_t(std::max(saved[i] - step, 0));
        ASSERT_EQ(written[step - 1], expected) << "step " << step;
    }
    EXPECT_EQ(pc.dac.Palette(), PaletteBytes{});
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), SavedPalette)) << "SavedPalette is not changed";
}

TEST_F(PaletteTest, FadeInAfterFadeOutWrites63PalettesEndingOnSavedPalette)
{
    InitPalette();
    FadeOut();
    pc.trace.Clear();
    FadeIn();

    auto written = WrittenPalettes();
    ASSERT_EQ(written.size(), 63u);
    auto white = std::find(SavedPalette, SavedPalette + PaletteSize, 63) - SavedPalette;
    // Without a 63 the search returns the end, a difference of PaletteSize, which would index past
    // the palettes below.
    ASSERT_LT(white, PaletteSize);
    // Element 61 is step 62, since the vector counts from 0.
    EXPECT_EQ(written[61][white], 62) << "a component saved as 63 still climbs at step 62";
    EXPECT_EQ(written[62], std::vector<uint8_t>(SavedPalette, SavedPalette + PaletteSize));
    EXPECT_TRUE(std::equal(SavedPalette, SavedPalette + PaletteSize, pc.dac.Palette().begin()));
}

TEST_F(PaletteTest, FadeInStartsFromWhatTheDacHolds)
{
    InitPalette();
    PaletteBytes now{};
    now[0] = SavedPalette[0];  // already there: stays
    now[3 * 63] = 50;          // entry 63 (white): its red climbs from 50
    LoadDac(now);
    pc.trace.Clear();
    FadeIn();
    auto written = WrittenPalettes();
    // The number of steps is fixed: 63 palettes go out even when some components have a shorter
    // way to go.
    ASSERT_EQ(written.size(), 63u);
    ASSERT_EQ(SavedPalette[3 * 63], 63);
    EXPECT_EQ(written[0][0], SavedPalette[0]);
    // From 50 the first step gives 51 and the 13th, at index 12, gives 63; after that the
    // component must stay there.
    EXPECT_EQ(written[0][3 * 63], 51);
    EXPECT_EQ(written[12][3 * 63], 63);
    EXPECT_TRUE(std::equal(SavedPalette, SavedPalette + PaletteSize, pc.dac.Palette().begin()));
}

TEST_F(PaletteTest, AllBlackSavedPaletteFadesThroughBlackOnly)
{
    // Loaded before InitPalette, so that SavedPalette itself becomes black. Both fades then still
    // write their full number of palettes, 64 and 63.
    LoadDac({});
    InitPalette();
    pc.trace.Clear();
    FadeOut();
    FadeIn();
    auto written = WrittenPalettes();
    ASSERT_EQ(written.size(), 64u + 63u);
    for (size_t n = 0; n < written.size(); ++n)
        ASSERT_EQ(written[n], std::vector<uint8_t>(PaletteSize, 0)) << "palette " << n;
}

}  // namespace
