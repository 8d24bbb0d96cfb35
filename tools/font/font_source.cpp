#include "tools/font/font_source.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

struct Point {
    int X, Y;
};

struct Stroke {
    bool Thin = false;
    std::vector<Point> Points;
};

std::string Trim(const std::string& text)
{
    size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos)
        return "";
    size_t to = text.find_last_not_of(" \t\r");
    return text.substr(from, to - from + 1);
}

[[noreturn]] void Fail(int line, const std::string& what)
{
    throw FontSourceError("line " + std::to_string(line) + ": " + what);
}

int Number(int line, const std::string& text, int low, int high, const std::string& what)
{
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // strtol reads an empty string as 0 and leaves *end at 0, so empty text needs its own test. An
    // overflowing value is clamped to the limits of long and so fails the range check.
    if (text.empty() || *end != 0 || value < low || value > high)
        Fail(line, what + " '" + text + "' is not a number from " + std::to_string(low) + " to " +
                       std::to_string(high));
    return int(value);
}

std::vector<Stroke> ParseStrokes(int line, const std::string& text)
{
    std::vector<Stroke> strokes;
    std::stringstream polylines(text);
    std::string polyline;
    while (std::getline(polylines, polyline, '|')) {
        polyline = Trim(polyline);
        Stroke stroke;
        if (!polyline.empty() && polyline[0] == '!') {
            stroke.Thin = true;
            polyline = polyline.substr(1);
        }
        std::stringstream points(polyline);
        std::string point;
        while (points >> point) {
            size_t comma = point.find(',');
            if (comma == std::string::npos)
                Fail(line, "point '" + point + "' is not x,y");
            stroke.Points.push_back({Number(line, point.substr(0, comma), 0, 7, "x"),
                                     Number(line, point.substr(comma + 1), 0, FontFileGlyphLines - 1, "y")});
        }
        if (stroke.Points.empty())
            Fail(line, "a polyline without points");
        strokes.push_back(stroke);
    }
    return strokes;
}

void Plot(Glyph& glyph, int x, int y, bool thin)
{
    // Bit 7 is column 0: x = 3 sets 0x10, and a thick stroke adds 0x08. At x = 7 the second pixel
    // would fall outside the cell.
    glyph[y] |= uint8_t(0x80 >> x);
    if (!thin && x < 7)
        glyph[y] |= uint8_t(0x80 >> (x + 1));
}

// Each segment point by point, the longer axis stepping by one.
Glyph Draw(const std::vector<Stroke>& strokes)
{
    Glyph glyph{};
    for (const auto& stroke : strokes) {
        Plot(glyph, stroke.Points[0].X, stroke.Points[0].Y, stroke.Thin);
        for (size_t i = 1; i < stroke.Points.size(); ++i) {
            Point a = stroke.Points[i - 1], b = stroke.Points[i];
            // Two equal points give 0 steps; the loop is then skipped, and with it a division by
            // zero.
            int steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
            for (int s = 1; s <= steps; ++s) {
                // Rounded to the nearest pixel, halves away from the start.
                int x = a.X + ((b.X - a.X) * 2 * s + (b.X >= a.X ? steps : -steps)) / (2 * steps);
                // Division truncates towards zero, so the added half takes the sign of the
                // direction. From 0,0 to 3,2 steps is 3, and y becomes (4 + 3) / 6 = 1, (8 + 3) /
                // 6 = 1, (12 + 3) / 6 = 2.
                int y = a.Y + ((b.Y - a.Y) * 2 * s + (b.Y >= a.Y ? steps : -steps)) / (2 * steps);
                Plot(glyph, x, y, stroke.Thin);
            }
        }
    }
    return glyph;
}

// The code of a key: the character, or #CODE.
std::optional<int> CodeOf(const std::string& key)
{
    if (key.size() == 1 && key[0] > 32 && key[0] < 127)
        return int(uint8_t(key[0]));
    if (key.size() > 1 && key[0] == '#') {
        char* end = nullptr;
        long value = std::strtol(key.c_str() + 1, &end, 10);
        if (*end == 0 && value >= FontFileFirstCode && value <= FontFileLastCode)
            return int(value);
    }
    return std::nullopt;
}

}  // namespace

Font BuildFont(const std::string& source)
{
    std::map<std::string, Glyph> shapes;
    std::map<int, Glyph> glyphs;
    std::istringstream lines(source);
    std::string text;
    int line = 0;
    while (std::getline(lines, text)) {
        ++line;
        text = Trim(text);
        if (text.empty() || text.rfind("//", 0) == 0)
            continue;
        // The key is the text before the first blank, ':' or '=' that follows
        // its first character (a key may itself be ':' or '=').
        size_t end = text.find_first_of(" \t:=", 1);
        if (end == std::string::npos)
            Fail(line, "no ':' or '=' after the key");
        std::string key = text.substr(0, end);
        std::string rest = Trim(text.substr(end));
        bool isShape = key == "shape";
        if (isShape) {
            size_t colon = rest.find(':');
            if (colon == std::string::npos)
                Fail(line, "a shape without ':'");
            key = Trim(rest.substr(0, colon));
            rest = rest.substr(colon);
            if (key.empty() || shapes.count(key))
                Fail(line, "shape '" + key + "' has no name or is named twice");
        }
        Glyph glyph{};
        if (rest.empty() || (rest[0] != ':' && rest[0] != '='))
            Fail(line, "no ':' or '=' after '" + key + "'");
        if (rest[0] == ':') {
            glyph = Draw(ParseStrokes(line, rest.substr(1)));
        } else {
            std::stringstream parts(rest.substr(1));
            std::string part;
            while (std::getline(parts, part, '+')) {
                part = Trim(part);
                const Glyph* laid = nullptr;
                if (shapes.count(part))
                    laid = &shapes[part];
                else if (auto code = CodeOf(part); code && glyphs.count(*code))
                    laid = &glyphs[*code];
                else
                    Fail(line, "'" + part + "' is neither a shape nor a glyph drawn above");
                for (int y = 0; y < FontFileGlyphLines; ++y)
                    glyph[y] |= (*laid)[y];
            }
        }
        if (isShape) {
            shapes[key] = glyph;
            continue;
        }
        auto code = CodeOf(key);
        if (!code)
            Fail(line, "'" + key + "' is no character from 33 to 126 and no #CODE from 33 to 255");
        if (glyphs.count(*code) || IsGeneratedCode(*code))
            Fail(line, "code " + std::to_string(*code) + " is drawn twice or is one of the generated ones");
        glyphs[*code] = glyph;
    }

    Font font{};
    for (int code = FontFileFirstCode; code <= FontFileLastCode; ++code) {
        if (IsGeneratedCode(code))
            font[code - FontFileFirstCode] = GenerateLineAndBlockGlyph(code);
        else if (glyphs.count(code))
            font[code - FontFileFirstCode] = glyphs[code];
        else
            throw FontSourceError("code " + std::to_string(code) + " has no glyph");
    }
    return font;
}
