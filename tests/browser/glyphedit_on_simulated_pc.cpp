// The browser tests' check of one screen: glyphedit run on the simulated PC
// from the adapter state that STATEDMP dumped in the emulator, with the same
// keys, drawn by the screenshot renderer and compared with the emulator's
// canvas in DAC colours.
//
// Usage: glyphedit_on_simulated_pc START.BIN CANVAS.PNG KEY...
// A key is a name (space enter escape tab shift-tab home up down left right)
// or one character. Writes the simulated picture beside CANVAS.PNG
// (-simulated.png); exits with 0 when the pictures are the same.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "editor.h"
#include "fidelity.h"
#include "picture.h"
#include "runner.h"
#include "screenshot.h"
#include "snapshot.h"

namespace {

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s START.BIN CANVAS.PNG KEY...\n", argv[0]);
        return 2;
    }
    std::optional<Snapshot> start = ReadSnapshotFile(argv[1]);
    std::optional<Picture> canvas = ReadPng(argv[2]);
    if (!start || !canvas) {
        std::fprintf(stderr, "cannot read %s\n", !start ? argv[1] : argv[2]);
        return 2;
    }
    auto pc = std::make_unique<sim::Pc>();
    SetUpLike(*pc, *start);
    for (int i = 3; i < argc; ++i) {
        sim::Key key;
        if (!KeyNamed(argv[i], key)) {
            std::fprintf(stderr, "unknown key %s\n", argv[i]);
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
    // The emulator draws mode 3 as a VGA does, in 9-dot cells; an 8-dot
    // canvas would say that it keeps to the 8-dot clock.
    CellWidth width = canvas->Width == 720 ? CellWidth::NineDots : CellWidth::EightDots;
    Screenshot shot = RenderScreen(state, width);
    Picture simulated{shot.Width, shot.Height, std::move(shot.Rgb), ""};
    std::string simulatedPath = std::string(argv[2]) + "-simulated.png";
    WritePng(simulated, simulatedPath);
    std::vector<PixelMask> masks;
    if (!(state.CursorShape & 0x2000)) {
        int cell = width == CellWidth::NineDots ? 9 : 8;
        int first = std::min((state.CursorShape >> 8) & 0x1F, 15);
        masks.push_back({(state.CursorPosition & 0xFF) * cell, (state.CursorPosition >> 8) * 16 + first,
                         cell, 16 - first});
    }
    PictureDifference difference = ComparePictures(simulated, *canvas, masks);
    if (difference.Pixels) {
        std::printf("the canvas differs from the simulated PC (%s): %s\n", simulatedPath.c_str(),
                    difference.Describe().c_str());
        return 1;
    }
    std::printf("the canvas equals the simulated PC's screen (%d x %d)\n", simulated.Width, simulated.Height);
    return 0;
}
