// The browser tests' check of what the emulator's canvas showed: the same
// program run on the simulated PC from the adapter state that STATEDMP dumped
// in the emulator, drawn by the screenshot renderer and compared with the
// canvas in DAC colours.
//
// Usage: simulated_pc_check glyphedit START.BIN CANVAS.PNG KEY...
//        simulated_pc_check logoglow START.BIN CANVAS.PNG...
// glyphedit gets the keys (names: space enter escape tab shift-tab home up
// down left right, or one character) and its screen, once it waits for the
// next key, must equal the canvas; the simulated picture is written beside
// the canvas (-simulated.png). Each logoglow canvas must equal one of the
// first frames of the simulated show, or be drawn while the show wrote its
// colours from one frame to the next; the frame's number is printed. Exits
// with 0 when every canvas matched.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyphedit/editor.h"
#include "tests/e2e/fidelity.h"
#include "logoglow/logoglow.h"
#include "tests/e2e/picture.h"
#include "platform/sim/runner.h"
#include "tools/screenshot/screenshot.h"
#include "snapshot/snapshot.h"

namespace {

// The show's first 10 s, far more than a test waits before its pictures.
constexpr size_t ShowFrames = 200;

bool KeyNamed(const std::string& name, sim::Key& key)
{
    static const std::map<std::string, sim::Key> named = {
        {"space", sim::Keys::Space}, {"enter", sim::Keys::Enter}, {"escape", sim::Keys::Escape}, {"tab", sim::Keys::Tab}, {"shift-tab", sim::Keys::ShiftTab}, {"home", sim::Keys::Home}, {"up", sim::Keys::Up}, {"down", sim::Keys::Down}, {"left", sim::Keys::Left}, {"right", sim::Keys::Right}};
    if (auto it = named.find(name); it != named.end()) {
        key = it->second;
        return true;
    }
    if (name.size() != 1)
        return false;
    key = sim::Keys::ForCharacter(uint8_t(name[0]));
    return true;
}

// The emulator draws mode 3 as a VGA does, in 9-dot cells; an 8-dot canvas
// would say that it keeps to the 8-dot clock.
Picture Drawn(const Snapshot& state, const Picture& like)
{
    Screenshot shot = RenderScreen(state, like.Width == 720 ? CellWidth::NineDots : CellWidth::EightDots);
    return Picture{shot.Width, shot.Height, std::move(shot.Rgb), "", {}};
}

std::vector<PixelMask> Cursor(const Snapshot& state, const Picture& like)
{
    if (state.CursorShape & 0x2000)
        return {};
    int cell = like.Width == 720 ? 9 : 8;
    int first = std::min((state.CursorShape >> 8) & 0x1F, 15);
    return {PixelMask{(state.CursorPosition & 0xFF) * cell, (state.CursorPosition >> 8) * 16 + first, cell, 16 - first}};
}

int CheckGlyphEdit(const Snapshot& start, const std::string& canvasPath, const Picture& canvas,
                   const std::vector<std::string>& keys)
{
    auto pc = std::make_unique<sim::Pc>();
    SetUpLike(*pc, start);
    for (const std::string& name : keys) {
        sim::Key key;
        if (!KeyNamed(name, key)) {
            std::fprintf(stderr, "unknown key %s\n", name.c_str());
            return 2;
        }
        pc->keyboard.Press(key);
    }
    sim::RunOutcome outcome = sim::RunProgram(*pc, GlyphEditMain);
    sim::MakeCurrent(nullptr);
    if (outcome.kind != sim::RunOutcome::Kind::WaitingForKey) {
        std::fprintf(stderr, "glyphedit on the simulated PC: %s\n", sim::Describe(outcome).c_str());
        return 1;
    }
    Snapshot state = pc->TakeSnapshot();
    Picture simulated = Drawn(state, canvas);
    std::string simulatedPath = canvasPath + "-simulated.png";
    WritePng(simulated, simulatedPath);
    PictureDifference difference = ComparePictures(simulated, canvas, Cursor(state, canvas));
    if (difference.Pixels) {
        std::printf("the canvas differs from the simulated PC (%s): %s\n", simulatedPath.c_str(),
                    difference.Describe().c_str());
        return 1;
    }
    std::printf("the canvas equals the simulated PC's screen (%d x %d)\n", simulated.Width, simulated.Height);
    return 0;
}

int CheckLogoGlow(const Snapshot& start, const std::vector<std::string>& canvasPaths)
{
    auto pc = std::make_unique<sim::Pc>();
    SetUpLike(*pc, start);
    std::vector<Snapshot> frames;
    pc->keyboard.SetSource([&](sim::Keyboard& keyboard) {
        Snapshot now = pc->TakeSnapshot();
        if (frames.empty() || !(frames.back() == now))
            frames.push_back(now);
        if (frames.size() == ShowFrames)
            keyboard.Press(sim::Keys::Space);
    });
    sim::RunOutcome outcome = sim::RunProgram(*pc, LogoGlowMain);
    sim::MakeCurrent(nullptr);
    if (!outcome.ExitedWith(0)) {
        std::fprintf(stderr, "logoglow on the simulated PC: %s\n", sim::Describe(outcome).c_str());
        return 1;
    }
    int result = 0;
    for (const std::string& path : canvasPaths) {
        std::optional<Picture> canvas = ReadPng(path);
        if (!canvas) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
        auto difference = [&](const Snapshot& state) {
            return ComparePictures(Drawn(state, *canvas), *canvas, Cursor(state, *canvas));
        };
        size_t match = 0, closestFrame = 0;
        PictureDifference closest;
        closest.Pixels = -1;
        for (size_t f = 0; f < frames.size() && !match; ++f) {
            PictureDifference d = difference(frames[f]);
            if (d.Pixels == 0)
                match = f + 1;
            else if (closest.Pixels < 0 || d.Pixels < closest.Pixels) {
                closest = d;
                closestFrame = f;
            }
        }
        // A canvas drawn while the show wrote its colours counts as the frame
        // that the show was leaving.
        if (!match)
            if (auto caught = FindPartlyWrittenFrame(
                    frames, closestFrame, [&](const Snapshot& state) { return difference(state).Pixels == 0; }))
                match = caught->Frame + 1;
        if (match)
            std::printf("%s: frame %zu\n", path.c_str(), match);
        else {
            std::printf("%s: no frame of the simulated show; the closest: %s\n", path.c_str(), closest.Describe().c_str());
            result = 1;
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string program = argc > 1 ? argv[1] : "";
    if (argc < 4 || (program != "glyphedit" && program != "logoglow")) {
        std::fprintf(stderr, "usage: %s glyphedit START.BIN CANVAS.PNG KEY...\n"
                             "       %s logoglow START.BIN CANVAS.PNG...\n",
                     argv[0], argv[0]);
        return 2;
    }
    std::optional<Snapshot> start = ReadSnapshotFile(argv[2]);
    if (!start) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    std::vector<std::string> rest(argv + 4, argv + argc);
    if (program == "logoglow") {
        rest.insert(rest.begin(), argv[3]);
        return CheckLogoGlow(*start, rest);
    }
    std::optional<Picture> canvas = ReadPng(argv[3]);
    if (!canvas) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 2;
    }
    return CheckGlyphEdit(*start, argv[3], *canvas, rest);
}
