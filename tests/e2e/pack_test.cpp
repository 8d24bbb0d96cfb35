// The packer against the start code's unpacker, in DOSBox. Each image is
// IMGDUMP.COM with data appended, packed by the host packer: run from drive
// C:, the unpacked program writes what it finds from 0100h on to a file,
// whose front must be the image byte for byte. Then the start code's two
// refusals: a processor older than a 386 (through a test build of the start
// whose processor test fails on any processor) and too little memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/dosbox.h"
#include "tools/pack/pack.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t ProgramStart = 0x100;
constexpr uint32_t Stack = 0x1000;  // what the linker script keeps for a program's stack

Bytes ReadBuildFile(const fs::path& relative)
{
    fs::path path = fs::path(DOS_OBJ_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + " is missing; build the DOS programs with make dos");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes Start()
{
    return ReadBuildFile("platform/dos/PACKSTRT.BIN");
}

// IMGDUMP's .bss (two bytes of the break watch, cleared by its start-up)
// lies right behind its image, so the appended data starts past 16 zeros.
Bytes DumperWith(const Bytes& data)
{
    Bytes image = ReadBuildFile("tests/dos/IMGDUMP.COM");
    image.resize(image.size() + 16, 0);
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

uint32_t MemoryEnd(const Bytes& image)
{
    return ProgramStart + uint32_t(image.size()) + Stack;
}

Bytes Random(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& b : bytes)
        b = uint8_t(random());
    return bytes;
}

// Literal runs and matches of every length around the format's steps (15,
// 15 + 255), at distances from 1 (a match that overlaps what it makes) to
// the start of the data.
Bytes Mixed(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    const size_t lengths[] = {1, 3, 4, 14, 15, 16, 18, 19, 20, 269, 270, 271, 274, 275, 600};
    Bytes bytes;
    while (bytes.size() < count) {
        size_t literals = lengths[random() % std::size(lengths)];
        for (size_t i = 0; i < literals; ++i)
            bytes.push_back(uint8_t(random()));
        size_t length = lengths[random() % std::size(lengths)];
        size_t distance = 1 + random() % std::min<size_t>(bytes.size(), random() % 2 ? 4 : 65535);
        for (size_t i = 0; i < length; ++i)
            bytes.push_back(bytes[bytes.size() - distance]);
    }
    bytes.resize(count);
    return bytes;
}

// Bytes E8, which the packer takes for calls and turns into addresses, in
// runs of one to six with other bytes between; then four zeros, which no
// call before them reaches past, and the given end.
Bytes CallBytes(size_t count, uint32_t seed, const Bytes& end)
{
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < count) {
        bytes.insert(bytes.end(), 1 + random() % 6, 0xE8);
        for (size_t others = random() % 6; others > 0; --others)
            bytes.push_back(uint8_t(random()));
    }
    bytes.resize(count);
    bytes.insert(bytes.end(), 4, 0);
    bytes.insert(bytes.end(), end.begin(), end.end());
    return bytes;
}

// The most random data behind IMGDUMP that still packs: random data does
// not compress, so the image and its copy each take half the segment.
Bytes LargestRandomImage(const Bytes& start)
{
    Bytes data = Random(0xFF00, 7);
    size_t fits = 0, fails = data.size();
    while (fails - fits > 1) {
        size_t middle = (fits + fails) / 2;
        Bytes image = DumperWith(Bytes(data.begin(), data.begin() + middle));
        try {
            PackProgram(start, image, MemoryEnd(image));
            fits = middle;
        } catch (const std::runtime_error&) {
            fails = middle;
        }
    }
    return DumperWith(Bytes(data.begin(), data.begin() + fits));
}

struct PackedRun {
    std::string Program;  // "P1.COM"
    std::string ExitFile;
    std::string OutputFile;
    std::string ImageFile;
};

// Batch lines that run a packed program, keep its exit code, its output and
// the image that it wrote under names of their own.
std::vector<std::string> RunLines(const Machine& box, const std::string& stem, std::vector<PackedRun>& runs)
{
    PackedRun run{stem + ".COM", stem + "E.TXT", stem + "O.TXT", stem + "I.BIN"};
    std::vector<std::string> lines = box.RunAndRecordExitCode(stem + " > " + run.OutputFile, run.ExitFile);
    lines.push_back("REN IMAGE.BIN " + run.ImageFile);
    runs.push_back(run);
    return lines;
}

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Where the image and what the program found first differ, or "same".
std::string FirstDifference(const Bytes& image, const Bytes& found)
{
    if (found.size() < image.size())
        return "only " + std::to_string(found.size()) + " bytes found";
    for (size_t i = 0; i < image.size(); ++i)
        if (image[i] != found[i])
            return "first difference at offset " + std::to_string(ProgramStart + i);
    return "same";
}

uint16_t NeedParagraphs(const Bytes& start, const Bytes& packed)
{
    size_t at = start.size() - 4;  // the second of the three layout words
    return uint16_t(packed[at] | packed[at + 1] << 8);
}

}  // namespace

TEST(Packer, ImagesOfEveryKindUnpackByteForByte)
{
    Bytes start = Start();
    struct Case {
        std::string Name;
        Bytes Image;
    };
    const Bytes glyphedit = ReadBuildFile("glyphedit/GLYPHEDT.COM");
    const Bytes logoglow = ReadBuildFile("logoglow/LOGOGLOW.COM");
    std::vector<Case> cases = {
        {"IMGDUMP alone", DumperWith({})},
        {"random 4000", DumperWith(Random(4000, 1))},
        {"zeros 30000", DumperWith(Bytes(30000, 0))},
        {"mixed 20000", DumperWith(Mixed(20000, 2))},
        {"E8 bytes, the last one with four bytes behind it", DumperWith(CallBytes(3000, 5, {0xE8, 1, 2, 3, 4}))},
        {"E8 bytes, the last four with fewer behind them", DumperWith(CallBytes(3000, 6, {0xE8, 0xE8, 0xE8, 0xE8}))},
        {"the images of GLYPHEDT and LOGOGLOW", DumperWith([&] {
             Bytes both = glyphedit;
             both.insert(both.end(), logoglow.begin(), logoglow.end());
             return both;
         }())},
        {"the largest random image that packs", LargestRandomImage(start)},
        {"the largest image that leaves its stack",
         [] {
             Bytes data = Mixed(2000, 3);
             data.resize(0x10000 - Stack - ProgramStart - DumperWith({}).size(), 0);
             return DumperWith(data);
         }()},
    };

    DosBox box("pack_images");
    std::vector<std::string> lines;
    std::vector<PackedRun> runs;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string stem = "P" + std::to_string(i + 1);
        box.WriteDriveFile(stem + ".COM", PackProgram(start, cases[i].Image, MemoryEnd(cases[i].Image)));
        for (const auto& line : RunLines(box, stem, runs))
            lines.push_back(line);
    }
    box.Start(lines);
    box.WaitForEnd();

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name + " (" + std::to_string(cases[i].Image.size()) + " bytes)");
        EXPECT_EQ(box.ExitCode(runs[i].ExitFile), 0);
        EXPECT_EQ(Text(box.ReadDriveFile(runs[i].OutputFile)), "");
        ASSERT_TRUE(box.DriveFileExists(runs[i].ImageFile)) << "the program wrote no image";
        EXPECT_EQ(FirstDifference(cases[i].Image, box.ReadDriveFile(runs[i].ImageFile)), "same");
    }
}

TEST(Packer, OldProcessorGetsOneLineAndExitCodeOne)
{
    Bytes image = DumperWith(Random(2000, 4));
    DosBox box("pack_processor");
    box.WriteDriveFile("OLD.COM", PackProgram(ReadBuildFile("tests/dos/PACKOLD.BIN"), image, MemoryEnd(image)));
    box.WriteDriveFile("NEW.COM", PackProgram(Start(), image, MemoryEnd(image)));
    std::vector<PackedRun> runs;
    std::vector<std::string> lines = RunLines(box, "OLD", runs);
    for (const auto& line : RunLines(box, "NEW", runs))
        lines.push_back(line);
    box.Start(lines);
    box.WaitForEnd();

    EXPECT_EQ(box.ExitCode(runs[0].ExitFile), 1);
    EXPECT_EQ(Text(box.ReadDriveFile(runs[0].OutputFile)), "This program needs a 386 or later processor.\r\n");
    EXPECT_FALSE(box.DriveFileExists(runs[0].ImageFile)) << "the program ran after the refusal";

    EXPECT_EQ(box.ExitCode(runs[1].ExitFile), 0) << "the real start refuses the 386 of DOSBox";
    EXPECT_EQ(Text(box.ReadDriveFile(runs[1].OutputFile)), "");
    ASSERT_TRUE(box.DriveFileExists(runs[1].ImageFile));
    EXPECT_EQ(FirstDifference(image, box.ReadDriveFile(runs[1].ImageFile)), "same");
}

// MEMLEFT leaves the next program a block of about the paragraphs it is
// given, less DOS's copy of the environment (a few paragraphs): the program
// runs with some to spare and is refused with some too few.
TEST(Packer, TooLittleMemoryGetsOneLineAndExitCodeOne)
{
    Bytes start = Start();
    Bytes image = DumperWith(Random(20000, 5));
    Bytes packed = PackProgram(start, image, MemoryEnd(image));
    uint16_t need = NeedParagraphs(start, packed);
    DosBox box("pack_memory");
    box.Install("MEMLEFT.COM");
    box.WriteDriveFile("ENOUGH.COM", packed);
    box.WriteDriveFile("SHORT.COM", packed);
    std::vector<PackedRun> runs;
    std::vector<std::string> lines = {"MEMLEFT " + std::to_string(need + 64)};
    for (const auto& line : RunLines(box, "ENOUGH", runs))
        lines.push_back(line);
    lines.push_back("MEMLEFT " + std::to_string(need - 32));
    for (const auto& line : RunLines(box, "SHORT", runs))
        lines.push_back(line);
    box.Start(lines);
    box.WaitForEnd();

    EXPECT_EQ(box.ExitCode(runs[0].ExitFile), 0);
    ASSERT_TRUE(box.DriveFileExists(runs[0].ImageFile));
    EXPECT_EQ(FirstDifference(image, box.ReadDriveFile(runs[0].ImageFile)), "same");

    EXPECT_EQ(box.ExitCode(runs[1].ExitFile), 1);
    EXPECT_EQ(Text(box.ReadDriveFile(runs[1].OutputFile)), "Not enough memory for this program.\r\n");
    EXPECT_FALSE(box.DriveFileExists(runs[1].ImageFile)) << "the program ran after the refusal";
}
