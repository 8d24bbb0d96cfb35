/*
 * Runs one program twice and compares the results: once on the PC that MakeMachine gives, driven
 * by a batch file and key presses, and again on the simulated PC. Files and floppy are added
 * first, then Start writes the batch, Send and Shoot alternate, and Finish ends the run and reads
 * the two state dumps. Each screenshot stores all the keys sent up to it, so
 * ExpectSameOnSimulatedPc can replay every screen from the program's start. The replays begin from
 * the adapter state in the first dump; the last replay is also compared with the second dump, the
 * files and the output.
 */
#include "tests/e2e/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <thread>

#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

// What the harness itself puts on drive C: or has written there.
const std::set<std::string> HarnessFiles = {"RUN.BAT", "STATEDMP.COM", "WAITKEY.COM", "BREAKKEY.COM",
                                            "START.BIN", "END.BIN", "EXIT.TXT", "WAIT.TXT",
                                            "FLOPPY.IMG"};

// A file takes whole clusters, so free space can only be a multiple of this: 2048 bytes can be
// left free, 1000 cannot.
constexpr uint64_t FloppyCluster = 1024;  // of a 360 KB FAT12 floppy

// Frames of an animation to compare a moving screenshot with: ten seconds
// of a show of 20 frames a second, where the screenshot comes at the start.
constexpr size_t MovingFrames = 200;

// A text page that is the same this far apart is not being drawn.
constexpr auto TextStillGap = std::chrono::milliseconds(150);

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadHostFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What remains are the files given with AddFile and those the program wrote. The program's own
// name is left out because it lies on the PC's drive C: but is not put into the simulated PC's
// folder.
std::set<std::string> ProgramFiles(const fs::path& folder, const std::string& program)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (!HarnessFiles.count(name) && name != program)
            names.insert(name);
    }
    return names;
}

// The files of a folder by name, in upper case as DOS shows them.
std::map<std::string, std::vector<uint8_t>> FolderFiles(const fs::path& folder)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // The lambda takes unsigned char because toupper is undefined for negative values, which a
        // plain char can hold for codes above 127.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        files[name] = ReadHostFile(entry.path());
    }
    return files;
}

// Where two byte blocks first differ, for messages.
std::string FirstDifference(const uint8_t* a, const uint8_t* b, size_t size)
{
    // Both blocks must hold at least size bytes; nothing here checks it.
    for (size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return "first at byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " +
                   std::to_string(b[i]);
    return "none";
}

}  // namespace

// Plane 2 has 32 bytes for each character, and a glyph of 16 lines fills the first 16 of them.
// Code 65 gives bytes 2080 to 2095. The code is not checked, so it must lie within the font.
std::vector<uint8_t> GlyphOf(const Snapshot& state, int code)
{
    auto at = state.Font.begin() + code * 32;
    return std::vector<uint8_t>(at, at + 16);
}

Scenario::Scenario(const std::string& name, ProgramUnderTest program)
    : name_(name), program_(std::move(program)), pc_(MakeMachine(name))
{
}

// Only remembers the file. Start writes it to the PC's drive and each replay writes it afresh from
// these bytes, so a change that the program makes in one run does not reach the next. A file added
// after Start would be in the replays only.
void Scenario::AddFile(const std::string& name, const std::vector<uint8_t>& bytes, bool readOnly)
{
    files_.push_back({name, bytes, readOnly});
}

// The image itself is made in Start, which throws if freeBytes is not a whole number of clusters
// or is more than the files leave.
void Scenario::AddFloppy(const std::map<std::string, std::vector<uint8_t>>& files, uint64_t freeBytes)
{
    floppy_ = files;
    floppyFree_ = freeBytes;
}

// The files of a floppy image, copied out by mcopy into a folder of the run.
static std::map<std::string, std::vector<uint8_t>> ImageFiles(const fs::path& image, const fs::path& work)
{
    fs::path out = work / "floppy-out";
    // The folder is used again by each call, so it is emptied first; otherwise a file deleted from
    // the floppy since the last call would still be listed.
    fs::remove_all(out);
    fs::create_directories(out);
    std::string log = (work / "mtools.log").string();
    if (RunCommand({"mcopy", "-n", "-i", image.string(), "::*", out.string() + "/"}, {}, log, WaitBound) != 0)
        throw std::runtime_error("mcopy could not read the floppy (log: " + log + ")");
    return FolderFiles(out);
}

// The bytes free on a floppy image, as mdir counts them.
static uint64_t ImageFreeBytes(const fs::path& image, const std::string& log)
{
    std::string listing = RunCommandOutput({"mdir", "-i", image.string(), "::"}, {}, log, WaitBound);
    size_t end = listing.rfind("bytes free");
    if (end == std::string::npos)
        throw std::runtime_error("mdir gave no free space (log: " + log + ")");
    // If no line break comes before the match, rfind gives npos, and start + 1 wraps to 0: the
    // scan then begins at the top of the listing.
    size_t start = listing.rfind('\n', end);
    uint64_t bytes = 0;
    // mdir groups the digits with blanks, so all but digits are skipped: "1 213 952 bytes free"
    // gives 1213952.
    for (size_t i = start + 1; i < end; ++i)
        if (std::isdigit(static_cast<unsigned char>(listing[i])))
            bytes = bytes * 10 + uint64_t(listing[i] - '0');
    return bytes;
}

// Files and free space are read from the image now, because the simulated PC gets its floppy as a
// folder with a number of free bytes. Start copies the image, so the PC is not handed the caller's
// file.
void Scenario::AddFloppyImage(const fs::path& image)
{
    floppyImage_ = image;
    floppy_ = ImageFiles(image, pc_->Folder());
    floppyFree_ = ImageFreeBytes(image, (pc_->Folder() / "mtools.log").string());
}

// Asks the machine for the image, which need not be the file given to InsertFloppy: QEMU's is
// second.img in its folder.
std::map<std::string, std::vector<uint8_t>> Scenario::FloppyFiles() const
{
    return ImageFiles(pc_->FloppyImage(), pc_->Folder());
}

// mkfs.fat makes the empty floppy, mcopy puts the files on it, and the filler
// takes all the clusters but the ones to be left free.
static void MakeFloppy(const fs::path& image, const fs::path& work, std::map<std::string, std::vector<uint8_t>>& files,
                       uint64_t freeBytes)
{
    std::string log = (work / "mtools.log").string();
    auto run = [&](const std::vector<std::string>& command) {
        if (RunCommand(command, {}, log, WaitBound) != 0)
            throw std::runtime_error(command[0] + " failed making the floppy (log: " + log + ")");
    };
    auto freeOnFloppy = [&] { return ImageFreeBytes(image, log); };
    // mkfs.fat -C refuses to write over a file that exists.
    fs::remove(image);
    run({"mkfs.fat", "-C", image.string(), "360"});
    fs::path staged = work / "floppy-in";
    fs::create_directories(staged);
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before mcopy reads it.
        std::ofstream(staged / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        run({"mcopy", "-i", image.string(), (staged / name).string(), "::" + name});
    };
    for (const auto& [name, bytes] : files)
        put(name, bytes);
    uint64_t free = freeOnFloppy();
    if (freeBytes % FloppyCluster != 0 || free < freeBytes)
        throw std::invalid_argument("the floppy cannot be left with " + std::to_string(freeBytes) + " bytes free");
    // With 307200 bytes free and 2048 wanted, the filler is 305152 bytes. It goes into the
    // caller's map, which is the scenario's own, so that the simulated floppy holds it too and the
    // later comparison of the floppies finds it on both sides.
    files["FILLER.BIN"] = std::vector<uint8_t>(free - freeBytes, 0);
    put("FILLER.BIN", files["FILLER.BIN"]);
    if (freeOnFloppy() != freeBytes)
        throw std::runtime_error("the floppy has not " + std::to_string(freeBytes) + " bytes free (log: " + log + ")");
}

void Scenario::Start()
{
    if (!program_.FromFloppy)
        pc_->Install(program_.File);
    pc_->Install("STATEDMP.COM");
    pc_->Install("WAITKEY.COM");
    for (const auto& f : files_) {
        pc_->WriteDriveFile(f.Name, f.Bytes);
        if (f.ReadOnly)
            pc_->MakeReadOnly(f.Name);
    }
    std::vector<std::string> batch;
    if (floppy_) {
        fs::path image = pc_->Folder() / "FLOPPY.IMG";
        if (floppyImage_)
            fs::copy_file(*floppyImage_, image, fs::copy_options::overwrite_existing);
        else
            MakeFloppy(image, pc_->Folder(), *floppy_, floppyFree_);
        pc_->InsertFloppy(image);
    }
    // This assigns the whole batch, so it has to come before the first push_back.
    if (program_.PressesCtrlBreak)
        batch = pc_->BreakKeySetup();
    // This dump is the state that each replay on the simulated PC starts from.
    batch.push_back("STATEDMP START.BIN");
    if (!program_.Before.empty())
        batch.push_back(program_.Before);
    // GLYPHEDT.COM run from drive B: with the argument X.FNT and output to OUT.TXT becomes
    // "B:\GLYPHEDT X.FNT > OUT.TXT". A name without a dot stays whole, since substr takes npos as
    // the full length.
    std::string command = program_.File.substr(0, program_.File.find('.'));
    if (program_.FromFloppy)
        command = std::string(1, pc_->FloppyDrive()) + ":\\" + command;
    if (!program_.Arguments.empty())
        command += " " + program_.Arguments;
    if (!program_.Output.empty())
        command += " > " + program_.Output;
    // The exit code is recorded straight after the program, before STATEDMP runs and leaves an
    // exit code of its own.
    for (const auto& line : pc_->RunAndRecordExitCode(command, "EXIT.TXT"))
        batch.push_back(line);
    // The state is dumped before WAITKEY, so the keys that end the wait cannot alter it. WAITKEY
    // then holds the last screen until Finish has its screenshot.
    batch.push_back("STATEDMP END.BIN");
    for (const auto& line : pc_->RunAndRecordExitCode("WAITKEY", "WAIT.TXT"))
        batch.push_back(line);
    pc_->Start(batch);
}

void Scenario::Send(const std::vector<struct Press>& presses)
{
    std::vector<std::string> names;
    for (const auto& p : presses) {
        names.push_back(p.XKey);
        // keys_ is never cleared: it grows over the whole run, and each screenshot copies it as it
        // stands.
        keys_.push_back(p.Key);
    }
    pc_->Keys(names);
}

const Picture& Scenario::Shoot(const std::string& name)
{
    // Before the first screenshot the screen is the cleared, black one.
    Picture black = pc_->Black();
    const Picture& last = shots_.empty() ? black : shots_.back().Seen;
    Picture seen = pc_->WaitSettled(&last);
    // last may refer to an element of shots_, so it must not be used after this push_back, which
    // may move the elements.
    shots_.push_back({name, keys_, std::move(seen), false, {}, 0});
    return shots_.back().Seen;
}

const Picture& Scenario::ShootMoving(const std::string& name, std::chrono::milliseconds pause)
{
    std::this_thread::sleep_for(pause);
    Picture black = pc_->Black();
    const Picture& last = shots_.empty() ? black : shots_.back().Seen;
    // The screen moves through its colours only: on a PC whose text page can
    // be read, a picture counts once the page stood still around it, so
    // that it is not one of a screen still being drawn.
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    for (;;) {
        auto before = pc_->TextPage();
        Picture seen = pc_->WaitFor([&](const Picture& p) { return !p.SameScreen(last); }, "a change");
        std::this_thread::sleep_for(TextStillGap);
        // A PC whose text page cannot be read gives an empty optional both times. The two are
        // equal, so the first changed picture is taken.
        if (pc_->TextPage() == before) {
            shots_.push_back({name, keys_, std::move(seen), true, {}, 0});
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the text page did not stand still for '" + name + "' (run folder: " +
                                     pc_->Folder().string() + ")");
    }
    return shots_.back().Seen;
}

// The state is filled in by ExpectSameOnSimulatedPc; before that it is a default Snapshot. If two
// screenshots share a name, the first is found.
const Snapshot& Scenario::SimulatedAt(const std::string& shotName) const
{
    for (const auto& shot : shots_)
        if (shot.Name == shotName)
            return shot.Simulated;
    throw std::invalid_argument("no screenshot named " + shotName);
}

void Scenario::Finish(const std::string& lastShotName, const std::vector<struct Press>& waitKeys)
{
    // Once WAITKEY waits, the program has ended: its last screen is whole.
    pc_->WaitForWaitKey();
    Shoot(lastShotName);
    std::vector<std::string> names;
    for (const auto& p : waitKeys)
        names.push_back(p.XKey);
    // These keys are for WAITKEY, not the program, so they stay out of keys_ and are not replayed.
    pc_->Keys(names);
    // The dumps are read only after the end, since a machine may hand its files back only then, as
    // QEMU does with its floppy.
    pc_->WaitForEnd();
    before_ = ReadSnapshotFile((pc_->Drive() / "START.BIN").string());
    after_ = ReadSnapshotFile((pc_->Drive() / "END.BIN").string());
    if (!before_ || !after_)
        throw std::runtime_error("a state dump is missing or short (run folder: " + pc_->Folder().string() + ")");
    finished_ = true;
}

// Needs before_, so Finish must have run. All the keys are queued before the program starts. With
// frames given, the states seen at each call of the key source are collected as well.
Scenario::SimRun Scenario::RunOnSimulatedPc(const std::vector<sim::Key>& keys, const std::string& folderName,
                                            std::vector<Snapshot>* frames)
{
    SimRun run;
    run.Folder = pc_->Folder() / folderName;
    fs::remove_all(run.Folder);
    fs::create_directories(run.Folder);
    for (const auto& f : files_) {
        std::ofstream(run.Folder / f.Name, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.Bytes.data()), std::streamsize(f.Bytes.size()));
        if (f.ReadOnly)
            fs::permissions(run.Folder / f.Name,
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    }
    auto pc = std::make_unique<sim::Pc>();
    SetUpLike(*pc, *before_);
    pc->dos.SetFolder(run.Folder);
    if (floppy_) {
        fs::path floppy = pc_->Folder() / (folderName + "-floppy");
        fs::remove_all(floppy);
        fs::create_directories(floppy);
        for (const auto& [name, bytes] : *floppy_)
            std::ofstream(floppy / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        pc->dos.AddDrive(pc_->FloppyDrive(), floppy, floppyFree_);
        run.Floppy = floppy;
    }
    if (!program_.Output.empty())
        pc->dos.RedirectStandardOutput();
    for (const auto& key : keys)
        pc->keyboard.Press(key);
    if (frames)
        pc->keyboard.SetSource([&](sim::Keyboard& keyboard) {
            Snapshot now = pc->TakeSnapshot();
            // A state equal to the one before is not stored again, so MovingFrames counts changes
            // of the screen and not calls.
            if (frames->empty() || !(frames->back() == now))
                frames->push_back(now);
            if (frames->size() == MovingFrames)
                keyboard.Press(sim::Keys::Space);
        });
    // DOS passes the arguments with the blank that follows the program's name, so "X.FNT" is
    // handed over as " X.FNT".
    run.Outcome = sim::RunProgram(*pc, program_.Entry, program_.Arguments.empty() ? "" : " " + program_.Arguments);
    sim::MakeCurrent(nullptr);
    run.State = pc->TakeSnapshot();
    run.Output = pc->dos.StandardOutput();
    return run;
}

void Scenario::ExpectSameOnSimulatedPc()
{
    ASSERT_TRUE(finished_) << "Finish the run on the PC first";
    SimRun last;
    for (size_t i = 0; i < shots_.size(); ++i) {
        Shot& shot = shots_[i];
        bool final = i + 1 == shots_.size();
        std::vector<Snapshot> frames;
        SimRun run = RunOnSimulatedPc(shot.KeysBefore, "sim-" + std::to_string(i), shot.Moving ? &frames : nullptr);
        // The last screenshot is the one from Finish, taken after the program ended, so its replay
        // must exit, and with the PC's exit code. An earlier still screen must leave the program
        // waiting for a key; for a moving one the outcome is not checked.
        if (final) {
            EXPECT_TRUE(run.Outcome.ExitedWith(uint8_t(ExitCode())))
                << "simulated PC after the last key: " << sim::Describe(run.Outcome);
        } else if (!shot.Moving) {
            EXPECT_EQ(run.Outcome.kind, sim::RunOutcome::Kind::WaitingForKey)
                << "simulated PC at '" << shot.Name << "': " << sim::Describe(run.Outcome);
        }
        // A still screen has one candidate, the state in which the replay stopped, so the search
        // below serves both kinds.
        if (!shot.Moving)
            frames.push_back(run.State);

        if (frames.empty()) {
            ADD_FAILURE() << "screen '" << shot.Name << "': the simulated PC showed no frame";
            continue;
        }
        // The cursor and the pixels that this PC is known to draw wrongly are masked. The masks
        // depend on the state, so they are built anew for each frame.
        auto difference = [&](const Snapshot& state) {
            std::vector<PixelMask> masks = CursorMask(state, pc_->Cells());
            for (const PixelMask& wrong : pc_->KnownWrongPixels(state))
                masks.push_back(wrong);
            return ComparePictures(Render(state, pc_->Cells()), shot.Seen, masks);
        };
        // The closest frame: the one with the fewest differing pixels.
        PictureDifference best;
        size_t bestFrame = 0;
        for (size_t f = 0; f < frames.size(); ++f) {
            PictureDifference d = difference(frames[f]);
            if (f == 0 || d.Pixels < best.Pixels) {
                best = d;
                bestFrame = f;
            }
            if (d.Pixels == 0)
                break;
        }
        shot.Simulated = frames[bestFrame];
        // A moving screen that is no frame of the show may be one drawn while
        // the show wrote its colours: it counts as the frame that the show
        // was leaving.
        if (shot.Moving && best.Pixels != 0)
            if (auto caught = FindPartlyWrittenFrame(
                    frames, bestFrame, [&](const Snapshot& state) { return difference(state).Pixels == 0; })) {
                best = {};
                bestFrame = caught->Frame;
                shot.Simulated = caught->State;
            }
        // Frames are numbered from 1 here, while bestFrame is an index from 0.
        shot.Frame = bestFrame + 1;
        if (best.Pixels != 0) {
            std::string path = shot.Seen.Path + ".simulated.png";
            WritePng(Render(frames[bestFrame], pc_->Cells()), path);
            pc_->KeepFolder();
            ADD_FAILURE() << "screen '" << shot.Name << "': " << pc_->Name() << " and the simulated PC differ, " << best.Describe()
                          << (shot.Moving ? " in the closest of " + std::to_string(frames.size()) +
                                                " frames, frame " + std::to_string(bestFrame + 1)
                                          : "")
                          << "\n  " << pc_->Name() << ": " << shot.Seen.Path << "\n  simulated: " << path;
        }
        // The last replay had all the keys of the run, so its state, folder and output are the
        // ones to hold against the PC's.
        if (final)
            last = std::move(run);
    }

    // What the program left behind: the adapter state at its end, its
    // files and its output.
    const Snapshot& theirs = *after_;
    const std::string on = pc_->Name() + ": ";
    const Snapshot& ours = last.State;
    // The sizes are 80 x 25 cells of 2 bytes, 256 glyphs of 32 bytes, and 256 colours of 3 bytes.
    EXPECT_TRUE(theirs.Text == ours.Text) << on << "text page, " << FirstDifference(theirs.Text.data(), ours.Text.data(), 4000);
    EXPECT_TRUE(theirs.Font == ours.Font) << on << "plane 2, " << FirstDifference(theirs.Font.data(), ours.Font.data(), 8192);
    EXPECT_TRUE(theirs.Dac == ours.Dac) << on << "DAC, " << FirstDifference(theirs.Dac.data(), ours.Dac.data(), 768);
    EXPECT_TRUE(theirs.PaletteRegisters == ours.PaletteRegisters) << on << "palette registers";
    EXPECT_EQ(theirs.CursorShape, ours.CursorShape) << on << "cursor shape";
    EXPECT_EQ(theirs.CursorLines, ours.CursorLines) << on << "cursor lines in the CRT controller";
    EXPECT_EQ(theirs.CursorPosition, ours.CursorPosition) << on << "cursor position";

    auto theirFiles = ProgramFiles(pc_->Drive(), program_.File);
    auto ourFiles = ProgramFiles(last.Folder, program_.File);
    if (!program_.Output.empty()) {
        // On the PC the output went into a file on the drive, but the simulated PC keeps it in
        // memory. The name would be on one side only, so it is taken out and the bytes are
        // compared here.
        theirFiles.erase(program_.Output);
        EXPECT_TRUE(pc_->ReadDriveFile(program_.Output) ==
                    std::vector<uint8_t>(last.Output.begin(), last.Output.end()))
            << on << "standard output differs";
    }
    EXPECT_EQ(theirFiles, ourFiles) << on << "the files on the disk";
    if (floppy_) {
        EXPECT_TRUE(FloppyFiles() == FolderFiles(last.Floppy)) << on << "the files on the floppy differ";
    }
    for (const auto& name : theirFiles) {
        // A file on one side only has already failed the comparison of names, so contents are
        // compared just for files that both have.
        if (ourFiles.count(name)) {
            EXPECT_TRUE(pc_->ReadDriveFile(name) == ReadHostFile(last.Folder / name)) << on << name << " differs";
        }
    }
}
