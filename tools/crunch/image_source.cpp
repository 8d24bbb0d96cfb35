#include "tools/crunch/image_source.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "fontformats/code_page_437.h"

namespace {

constexpr char32_t FullBlock = 0x2588;

struct Layers {
    std::vector<std::u32string> Text, Foreground, Background;
    std::optional<std::size_t> Rows;
};

// Carries the source's name into its messages. At takes row and column counted from 0 and adds 1;
// Line prints its number as given. Both throw, and callers rely on that: the code after a call
// assumes the check has passed.
class Fault {
public:
    explicit Fault(std::string name) : name_(std::move(name)) {}
    [[noreturn]] void At(std::size_t row, std::size_t column, const std::string& what) const
    {
        throw std::runtime_error(name_ + ": row " + std::to_string(row + 1) + ", column " +
                                 std::to_string(column + 1) + ": " + what);
    }
    [[noreturn]] void Line(std::size_t line, const std::string& what) const
    {
        throw std::runtime_error(name_ + ":" + std::to_string(line) + ": " + what);
    }

private:
    std::string name_;
};

std::u32string DecodeUtf8(const std::string& line, const Fault& fault, std::size_t lineNumber)
{
    std::u32string out;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = uint8_t(line[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x06 ? 1
                                  : (lead >> 4) == 0x0E   ? 2
                                  : (lead >> 3) == 0x1E   ? 3
                                                          : -1;
        // The sequence must end within the line; this has to be known before the loop below
        // indexes line[i + k].
        if (extra < 0 || i + extra >= line.size())
            fault.Line(lineNumber, "not UTF-8");
        // The mask keeps the payload bits of the lead byte. For E2 96 88, extra is 2: 0xE2 & 0x0F
        // = 2, then 2 << 6 | 0x16 = 0x96, then 0x96 << 6 | 0x08 = 0x2588, the full block.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = uint8_t(line[i + k]);
            if ((next & 0xC0) != 0x80)
                fault.Line(lineNumber, "not UTF-8");
            c = c << 6 | (next & 0x3F);
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

Layers SplitLayers(const std::string& source, const Fault& fault)
{
    Layers layers;
    std::vector<std::u32string>* current = nullptr;
    std::istringstream in(source);
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        // ReadImageSource opens the file in binary mode, so a carriage return can still be here
        // and would count as a character of the row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("::", 0) == 0) {
            std::istringstream directive(line.substr(2));
            std::string word;
            directive >> word;
            if (word == "text")
                current = &layers.Text;
            else if (word == "foreground")
                current = &layers.Foreground;
            else if (word == "background")
                current = &layers.Background;
            else if (word == "rows") {
                std::size_t rows = 0;
                if (!(directive >> rows))
                    fault.Line(number, "rows needs a number");
                // This leaves current alone, so lines after it still belong to the layer opened
                // before.
                layers.Rows = rows;
            } else
                fault.Line(number, "unknown directive \"" + word + "\"");
            continue;
        }
        // Lines before the first layer directive are dropped undecoded, so they need not be UTF-8.
        if (current)
            current->push_back(DecodeUtf8(line, fault, number));
    }
    return layers;
}

// The length of a layer line that counts towards its row.
std::size_t Reach(const std::u32string& line, bool dotIsEmpty)
{
    std::size_t n = line.size();
    while (n > 0 && (line[n - 1] == U' ' || (dotIsEmpty && line[n - 1] == U'.')))
        --n;
    return n;
}

char32_t At(const std::vector<std::u32string>& layer, std::size_t row, std::size_t column)
{
    // Short lines and absent layers read as blanks, so the layers need not be equally long.
    if (row >= layer.size() || column >= layer[row].size())
        return U' ';
    return layer[row][column];
}

int HexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    return -1;
}

// A colour component left open takes the value of the cell written before it;
// open ones before the first given value take that first value.
void ResolveOpen(std::vector<std::vector<int>>& component)
{
    // The first pass finds the first given value in reading order; with none at all, 0 is used.
    // The values -1 -1 7 -1 2 become 7 7 7 7 2, and the carry runs on from one row into the next.
    int carried = -1;
    for (auto& row : component)
        for (int value : row)
            if (value >= 0 && carried < 0)
                carried = value;
    if (carried < 0)
        carried = 0;
    for (auto& row : component)
        for (int& value : row) {
            if (value < 0)
                value = carried;
            carried = value;
        }
}

}  // namespace

std::vector<ImageRow> ParseImageSource(const std::string& source, const std::string& name)
{
    const Fault fault(name);
    const Layers layers = SplitLayers(source, fault);
    // The width is not capped at 80 here; CrunchScreen turns down a row that is too long.
    auto rowWidth = [&](std::size_t r) {
        auto reach = [r](const std::vector<std::u32string>& layer, bool dotIsEmpty) {
            return r < layer.size() ? Reach(layer[r], dotIsEmpty) : 0;
        };
        return std::max({reach(layers.Text, false), reach(layers.Foreground, true), reach(layers.Background, true)});
    };
    std::size_t rows = std::max({layers.Text.size(), layers.Foreground.size(), layers.Background.size()});
    // Trailing rows without a cell are dropped, while empty rows further up keep their place; a
    // rows directive can add empty ones back.
    while (rows > 0 && rowWidth(rows - 1) == 0)
        --rows;
    if (layers.Rows) {
        if (*layers.Rows < rows)
            fault.Line(0, "rows " + std::to_string(*layers.Rows) + " is fewer than the layers fill");
        rows = *layers.Rows;
    }

    std::vector<std::vector<uint8_t>> characters(rows);
    std::vector<std::vector<int>> foreground(rows), background(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t width = rowWidth(r);
        for (std::size_t x = 0; x < width; ++x) {
            const char32_t glyph = At(layers.Text, r, x);
            const auto code = CodePage437FromUnicode(glyph);
            if (!code)
                fault.At(
                    r, x, "no code page 437 character for U+" + [&] {
                        std::ostringstream hex;
                        hex << std::hex << std::uppercase << uint32_t(glyph);
                        return hex.str();
                    }());
            characters[r].push_back(*code);

            const char32_t f = At(layers.Foreground, r, x);
            int fore = HexDigit(f);
            if (fore < 0) {
                if (f != U' ' && f != U'.')
                    fault.At(r, x, "foreground is not a hex digit");
                if (*code != 32)
                    fault.At(r, x, "a visible character needs a foreground");
            }
            foreground[r].push_back(fore);

            const char32_t b = At(layers.Background, r, x);
            int back = -1;
            // Unlike in the foreground, a blank here is a definite 0 and is carried on as such;
            // only a dot stays open.
            if (b == U' ')
                back = 0;
            else if (b >= U'0' && b <= U'7')
                back = int(b - U'0');
            else if (b != U'.')
                fault.At(r, x, "background is not a digit from 0 to 7");
            else if (glyph != FullBlock)
                fault.At(r, x, "only a full block may leave its background open");
            background[r].push_back(back);
        }
    }
    ResolveOpen(foreground);
    ResolveOpen(background);

    std::vector<ImageRow> image(rows);
    // No -1 is left by now, so the shift sees 0 to 7 and bit 7 stays clear: background 1 and
    // foreground 14 give 0x1E.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t x = 0; x < characters[r].size(); ++x)
            image[r].push_back({characters[r][x], uint8_t(background[r][x] << 4 | foreground[r][x])});
    return image;
}

std::vector<ImageRow> ReadImageSource(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream all;
    all << in.rdbuf();
    return ParseImageSource(all.str(), path);
}
