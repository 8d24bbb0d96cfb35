// The figures of the docs that the build can change, held to the build: each
// stands in a table of its page, found by the row's first cell and the
// column's heading, and every number in that cell must be the build's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "loadfont/font_hook.h"
#include "screens/images.h"
#include "tests/support/process.h"
#include "tests/source_tree.h"

namespace {

namespace fs = std::filesystem;

// What the build gives for one cell, or why it cannot say.
struct Measured {
    std::vector<uint64_t> numbers;
    std::string source;   // where the numbers come from, for the failure line
    std::string missing;  // a product that is not there, when not empty
};

struct Figure {
    const char* page;
    const char* row;     // the row's first cell, as written
    const char* column;  // the column's heading, as written
    std::function<Measured()> measure;
};

std::function<Measured()> FileSize(const fs::path& path)
{
    return [path] {
        if (!fs::is_regular_file(path)) return Measured{{}, path.string(), path.string()};
        return Measured{{uint64_t(fs::file_size(path))}, path.string() + "'s size", ""};
    };
}

std::function<Measured()> Number(uint64_t value, const char* source)
{
    return [value, source] { return Measured{{value}, source, ""}; };
}

// The font program that fontconv writes of the sample font, as a user makes it.
Measured SampleFontProgram()
{
    const fs::path font = fs::path(DOS_PROGRAMS) / "SAMPLE.FNT";
    for (const fs::path& needed : {fs::path(FONTCONV), font})
        if (!fs::is_regular_file(needed)) return Measured{{}, "", needed.string()};
    const fs::path folder = fs::temp_directory_path() / ("doc_figures_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path program = folder / "SAMPLE.COM";
    int status = RunCommand({FONTCONV, font.string(), program.string()}, {}, (folder / "fontconv.log").string(),
                            std::chrono::seconds(60));
    Measured measured{{}, "fontconv SAMPLE.FNT SAMPLE.COM", ""};
    if (status == 0 && fs::is_regular_file(program)) measured.numbers.push_back(fs::file_size(program));
    fs::remove_all(folder);
    return measured;
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// The cell of the table row whose first cell is `row`, in the column headed
// `column` of the same table; false when the page has none.
bool FindCell(const std::string& text, const std::string& row, const std::string& column, std::string& cell)
{
    std::istringstream lines(text);
    std::vector<std::string> heading;
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("|", 0) != 0) {
            inTable = false;
            continue;
        }
        std::vector<std::string> cells = Cells(line);
        if (!inTable) {
            heading = cells;
            inTable = true;
            continue;
        }
        if (cells.empty() || cells[0] != row) continue;
        for (size_t i = 0; i < heading.size() && i < cells.size(); ++i) {
            if (heading[i] == column) {
                cell = cells[i];
                return true;
            }
        }
    }
    return false;
}

// Every number in a cell, with or without thousands' commas.
std::vector<uint64_t> Numbers(const std::string& cell)
{
    std::vector<uint64_t> numbers;
    const std::regex number(R"(\d{1,3}(,\d{3})+|\d+)");
    for (std::sregex_iterator match(cell.begin(), cell.end(), number), end; match != end; ++match) {
        std::string digits = match->str();
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
        numbers.push_back(std::stoull(digits));
    }
    return numbers;
}

std::string Join(const std::vector<uint64_t>& numbers)
{
    std::string text;
    for (uint64_t n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text.empty() ? "nothing" : text;
}

// A cell holds the build's numbers exactly, or within 1% when it says
// "about" (for a file whose bytes move with the commit's date).
bool Holds(const std::string& cell, const std::vector<uint64_t>& built)
{
    std::vector<uint64_t> written = Numbers(cell);
    if (written.size() != built.size()) return false;
    const bool about = cell.rfind("about ", 0) == 0;
    for (size_t i = 0; i < written.size(); ++i) {
        uint64_t difference = written[i] > built[i] ? written[i] - built[i] : built[i] - written[i];
        if (about ? difference * 100 > built[i] : difference != 0) return false;
    }
    return true;
}

void Check(const std::vector<Figure>& figures)
{
    std::set<std::string> missing;  // each named once
    for (const Figure& figure : figures) {
        std::string cell;
        if (!FindCell(ReadText(SourceTop / figure.page), figure.row, figure.column, cell)) {
            ADD_FAILURE() << figure.page << " has no table row \"" << figure.row << "\" with a column \""
                          << figure.column << "\"";
            continue;
        }
        Measured measured = figure.measure();
        if (!measured.missing.empty()) {
            if (missing.insert(measured.missing).second)
                ADD_FAILURE() << measured.missing << " is missing: make test builds it before the tests ("
                              << figure.page << ", \"" << figure.row << "\")";
            continue;
        }
        EXPECT_TRUE(Holds(cell, measured.numbers))
            << figure.page << ": \"" << figure.row << "\", " << figure.column << " says " << cell
            << "; the build gives " << Join(measured.numbers) << " (" << measured.source << ")";
    }
}

const fs::path Dos = DOS_PROGRAMS;
const fs::path DosObjects = DOS_OBJ_DIR;
const fs::path Wasm = WASM_DIR;
const fs::path Web = WEB_DIR;

// The programs of the DOS build, packed and unpacked, and their parts.
TEST(DocFigures, DosBuildSizesAreTheBuilds)
{
    const char* page = "docs/dos-build.md";
    const uint16_t resident = FontHookParagraphs();
    Check({
        {page, "`GLYPHEDT.COM`", "Packed", FileSize(Dos / "GLYPHEDT.COM")},
        {page, "`GLYPHEDT.COM`", "Unpacked", FileSize(DosObjects / "glyphedit/GLYPHEDT.COM")},
        {page, "`LOGOGLOW.COM`", "Packed", FileSize(Dos / "LOGOGLOW.COM")},
        {page, "`LOGOGLOW.COM`", "Unpacked", FileSize(DosObjects / "logoglow/LOGOGLOW.COM")},
        {page, "`LOADFONT.COM`", "Packed", FileSize(Dos / "LOADFONT.COM")},
        {page, "`LOADFONT.COM`", "Unpacked", FileSize(DosObjects / "loadfont/LOADFONT.COM")},
        {page, "`SAMPLE.COM`", "Packed", SampleFontProgram},
        {page, "`SAMPLE.COM`", "Unpacked", FileSize(FONT_PROGRAM_IMAGE)},
        {page, "the start code of every packed program", "Bytes", FileSize(FONT_PROGRAM_START)},
        {page, "the title screen, crunched", "Bytes", Number(TitleImageLength, "TitleImageLength")},
        {page, "the editor screen, crunched", "Bytes", Number(EditorImageLength, "EditorImageLength")},
        {page, "the logo, crunched", "Bytes", Number(LogoImageLength, "LogoImageLength")},
        {page, "the resident copy of `/R`", "Bytes",
         [resident] {
             return Measured{{uint64_t(resident) * 16, resident}, "FontHookParagraphs() * 16, FontHookParagraphs()", ""};
         }},
    });
}

// The page's large files as built, and the converter's.
TEST(DocFigures, BrowserFileSizesAreTheBuilds)
{
    Check({
        {"docs/browser-page.md", "`v86/v86.wasm.gz`", "Bytes", FileSize(Web / "v86/v86.wasm.gz")},
        {"docs/browser-page.md", "`floppy.img.gz`", "Bytes", FileSize(Web / "floppy.img.gz")},
        {"docs/browser-page.md", "`v86/libv86.js.gz`", "Bytes", FileSize(Web / "v86/libv86.js.gz")},
        {"docs/browser-page.md", "`bios/seabios.bin.gz`", "Bytes", FileSize(Web / "bios/seabios.bin.gz")},
        {"docs/browser-page.md", "`bios/vgabios.bin.gz`", "Bytes", FileSize(Web / "bios/vgabios.bin.gz")},
        {"docs/fontconv.md", "`converter.wasm`", "Bytes", FileSize(Wasm / "converter.wasm")},
        {"docs/fontconv.md", "`converter.wasm`", "Served", FileSize(Web / "converter.wasm.gz")},
        {"docs/fontconv.md", "`converter.mjs`", "Bytes", FileSize(Wasm / "converter.mjs")},
    });
}

}  // namespace
