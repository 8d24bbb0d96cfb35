// The files that a font file load refuses, as a table shared by the tests of
// LOADFONT and of glyphedit's command line: what is on the disk under the
// name, and the one line that standard output must then hold.
#pragma once

#include <string>
#include <vector>

struct RefusedFontFile {
    std::string Name;     // as typed after the program's name
    std::string Content;  // put on the disk under Name, unless Kind says otherwise
    enum { File,
           Nothing,
           Directory,
           Device } Kind;
    std::string Line;  // the refusal, without its line end
};

inline std::vector<RefusedFontFile> RefusedFontFiles()
{
    return {
        {"SHORT.FNT", std::string(3567, '\x55'), RefusedFontFile::File,
         "SHORT.FNT is not a font file: 3567 bytes, not 3568."},
        {"LONG.FNT", std::string(3569, '\x55'), RefusedFontFile::File,
         "LONG.FNT is not a font file: 3569 bytes, not 3568."},
        {"RAW.F16", std::string(4096, '\x55'), RefusedFontFile::File,
         "RAW.F16 is not a font file: 4096 bytes, not 3568 (a raw 256-glyph dump? fontconv --from raw makes a font "
         "file of it)."},
        // Patterns that match SHORT.FNT, which DOSBox would open.
        {"*.FNT", "", RefusedFontFile::Nothing, "*.FNT: no such file."},
        {"SHOR?.FNT", "", RefusedFontFile::Nothing, "SHOR?.FNT: no such file."},
        {"EMPTY.FNT", "", RefusedFontFile::File, "EMPTY.FNT is not a font file: 0 bytes, not 3568."},
        {"BIG.F16", std::string(70000, '\x55'), RefusedFontFile::File,
         "BIG.F16 is not a font file: 70000 bytes, not 3568."},
        {"MISSING.FNT", "", RefusedFontFile::Nothing, "MISSING.FNT: no such file."},
        {"NODIR\\A.FNT", "", RefusedFontFile::Nothing, "NODIR\\A.FNT: no such file."},
        {"FONTS", "", RefusedFontFile::Directory, "FONTS is a directory, not a font file."},
        {"NUL", "", RefusedFontFile::Device, "NUL is a device, not a font file."},
        {"con.fnt", "", RefusedFontFile::Device, "con.fnt is a device, not a font file."},
    };
}
