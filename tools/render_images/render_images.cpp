// render_images FOLDER: draws each built-in image on a fresh simulated PC the
// way its program draws it (whole page cleared to blanks, then the image
// expanded at B800h:0000) and writes NAME.png (720 x 400, 9-dot cells) and
// NAME-640.png (640 x 400, 8-dot cells) into FOLDER, so that a person can
// look at the pictures without starting a program.
#include <iostream>
#include <string>

#include "screens/expand_screen.h"
#include "screens/images.h"
#include "logoglow/logoglow.h"
#include "platform/sim/pc.h"
#include "platform/sim/runner.h"
#include "tools/screenshot/screenshot.h"
#include "platform/vga_registers.h"

namespace {

struct Picture {
    const char* Name;
    const uint8_t* Stream;
    uint16_t Length;
    bool ShowColoursOn;
};

bool Render(const Picture& picture, const std::string& folder)
{
    sim::Pc pc;
    sim::MakeCurrent(&pc);
    FillWords(TextSegment, 0, 0x0720, 80 * 25);  // the console's clear: blanks in light grey on black
    ExpandScreen(picture.Stream, FarAddress{TextSegment, 0}, picture.Length);
    Snapshot snapshot = pc.TakeSnapshot();
    sim::MakeCurrent(nullptr);
    if (picture.ShowColoursOn)
        for (int k = 0; k < 16; ++k)
            for (int c = 0; c < 3; ++c)
                snapshot.Dac[std::size_t(snapshot.PaletteRegisters[k]) * 3 + c] = StartColours[k][c];

    const std::string base = folder + "/" + picture.Name;
    if (!WritePng(RenderScreen(snapshot, CellWidth::NineDots), base + ".png") ||
        !WritePng(RenderScreen(snapshot, CellWidth::EightDots), base + "-640.png")) {
        std::cerr << "render_images: " << base << ".png cannot be written\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: render_images FOLDER\n";
        return 2;
    }
    const Picture pictures[] = {
        {"title", TitleImage, TitleImageLength, false},
        {"editor", EditorImage, EditorImageLength, false},
        {"logo", LogoImage, LogoImageLength, true},
    };
    for (const Picture& picture : pictures) {
        if (!Render(picture, argv[1]))
            return 1;
        std::cout << picture.Name << ": " << picture.Length << " bytes\n";
    }
    return 0;
}
