// render_snapshot SNAPSHOT PNG [--eight-dots]: a screenshot of a snapshot file,
// 720 x 400 with 9-dot cells, or 640 x 400 with 8-dot cells.
#include <iostream>
#include <string>

#include "tools/screenshot/screenshot.h"

int main(int argc, char** argv)
{
    const bool eight = argc == 4 && std::string(argv[3]) == "--eight-dots";
    if (argc != 3 && !eight) {
        std::cerr << "usage: render_snapshot SNAPSHOT PNG [--eight-dots]\n";
        return 2;
    }
    const auto snapshot = ReadSnapshotFile(argv[1]);
    if (!snapshot) {
        std::cerr << "render_snapshot: " << argv[1] << ": not a snapshot file\n";
        return 1;
    }
    if (!WritePng(RenderScreen(*snapshot, eight ? CellWidth::EightDots : CellWidth::NineDots), argv[2])) {
        std::cerr << "render_snapshot: " << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
