// The GoogleTest fixture for tests of program code on the simulated PC: each
// test gets a fresh Pc in mode 3, made current, with the program state
// cleared. Derive a fixture per unit:
//
//   class GlyphAccess : public sim::PcTest {};
//   TEST_F(GlyphAccess, WriteChangesOnlyTheSlot) {
//       WriteGlyph(65, glyph);                        // program code, on pc
//       EXPECT_EQ(pc.video.PlaneAt(2)[65 * 32], ...);
//       EXPECT_EQ(pc.TakeSnapshot().Character(1, 1), ...);
//       pc.keyboard.Type("S"); pc.keyboard.Press(sim::Keys::Escape);
//       sim::RunOutcome o = Run(SomeLoop);            // exit, key wait or error
//       EXPECT_EQ(o.kind, sim::RunOutcome::Kind::WaitingForKey) << Describe(o);
//   }
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/sim/pc.h"
#include "platform/sim/runner.h"
#include "platform/sim/sim_error.h"

namespace sim {

class PcTest : public ::testing::Test {
protected:
    PcTest()
    {
        ClearProgramState();
        MakeCurrent(&pc);
    }
    ~PcTest() override
    {
        MakeCurrent(nullptr);
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

    // An empty folder, made on first use and removed after the test, that
    // is the DOS current directory of this Pc.
    const std::filesystem::path& DiskFolder()
    {
        if (folder_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char& c : name)
                if (c == '/')
                    c = '_';
            folder_ = std::filesystem::temp_directory_path() /
                      ("simdisk-" + std::to_string(::getpid()) + "-" + name);
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
            pc.dos.SetFolder(folder_);
        }
        return folder_;
    }

    // A file of the disk folder, whole; empty when there is none.
    std::string DiskFile(const std::string& name)
    {
        std::ifstream in(DiskFolder() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A file put into the disk folder. A read-only one has no write bits,
    // which the simulated DOS takes for the read-only attribute.
    void PutDiskFile(const std::string& name, const std::string& content, bool readOnly = false)
    {
        std::filesystem::path path = DiskFolder() / name;
        std::ofstream(path, std::ios::binary) << content;
        if (readOnly)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
    }

    // Runs a piece of program code on this Pc (state not cleared again).
    RunOutcome Run(void (*code)()) { return RunCode(code); }

    Pc pc;

private:
    std::filesystem::path folder_;
};

}  // namespace sim
