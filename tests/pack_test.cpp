// pack_com at build time: a program that does not fit into its segment with
// the copy that it is unpacked from and the stack is refused with a reason,
// and no packed file is written. (The packed files themselves are run in
// DOSBox by tests/e2e/pack_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Random(size_t count)
{
    std::mt19937 random(1);
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes)
        b = uint8_t(random());
    return bytes;
}

}  // namespace

TEST(PackCom, RefusesWhatDoesNotFitAndWritesNothing)
{
    struct Case {
        std::string Name;
        size_t ImageSize;
        std::string MemoryEnd;
        std::string Reason;  // "" when the program fits
    };
    // Random bytes do not compress: the image and its packed copy each need
    // their own half of the segment.
    const Case cases[] = {
        {"random image of 30000 bytes", 30000, "0x8000", ""},
        {"random image of 34000 bytes", 34000, "0x9000", "more than the 65536 of a segment"},
        {"data and stack past the segment", 1000, "0x10001", "is not between its image's end and 65536"},
        {"memory end inside the image", 1000, "0x200", "is not between its image's end and 65536"},
    };
    fs::path folder = fs::temp_directory_path() / ("pack_com-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteFile(folder / "START.BIN", std::vector<uint8_t>(240, 0x90));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(folder / "IMAGE.COM", Random(c.ImageSize));
        fs::path packed = folder / "PACKED.COM";
        fs::remove(packed);
        fs::path log = folder / "log.txt";
        fs::remove(log);
        int status = RunCommand({PACK_COM, (folder / "START.BIN").string(), (folder / "IMAGE.COM").string(),
                                 c.MemoryEnd, packed.string()},
                                {}, log.string(), 10s);
        if (c.Reason.empty()) {
            EXPECT_EQ(status, 0) << ReadText(log);
            EXPECT_TRUE(fs::exists(packed));
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(ReadText(log).find("pack_com: " + (folder / "IMAGE.COM").string() + ": "), std::string::npos)
                << ReadText(log);
            EXPECT_NE(ReadText(log).find(c.Reason), std::string::npos) << ReadText(log);
            EXPECT_FALSE(fs::exists(packed)) << "a refused program was written";
            EXPECT_FALSE(fs::exists(folder / "PACKED.COM.part"));
        }
    }
    fs::remove_all(folder);
}
