// The converter's browser build (make wasm) held to fontconv: each command
// run through both, the browser build through web/converter.js under Node
// (tests/support/browser_fontconv.mjs), gives the same file byte for byte
// and the same line on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "fontformats/font_formats.h"
#include "tests/fontconv_bad_inputs.h"
#include "tests/fontconv_checker.h"
#include "tests/fontconv_cpi_files.h"
#include "tests/fontconv_test_font.h"

namespace fs = std::filesystem;
using namespace fonts;

namespace {

// What one run leaves behind for comparison. The file is empty as an optional when the run wrote
// none, which a refusal should give, and so stays distinct from a file of no bytes.
struct Outcome {
    int status;
    std::string err;
    std::optional<std::vector<uint8_t>> file;
};

class BrowserBuild : public CheckerFolder {
protected:
    // The base class has already made the folder when this body runs, so File() can be used here.
    // A .FNT lacks the glyphs of the lowest codes, so conversions to formats that hold all 256
    // take those from base.f16.
    BrowserBuild()
    {
        fs::copy_file(SAMPLE_FONT, File("SAMPLE.FNT"));
        WriteFileBytes(File("base.f16"), WriteRaw(TestFont()));
    }

    // The command comes by value because the arguments are appended to it. The second argument
    // must be the output's name, since that is the file looked for afterwards.
    Outcome RunOne(std::vector<std::string> command, const std::vector<std::string>& arguments)
    {
        // The log lies beside the test's folder, not in it, so no input or output name of a case
        // can collide with it.
        fs::path output = File(arguments[1]), log = folder.parent_path() / "log";
        // Whatever an earlier run left is removed first, so that a run which writes nothing is not
        // credited with an old file.
        fs::remove(output);
        fs::remove(log);
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess child(command, {"WASM_DIR=" WASM_DIR}, log.string());
        EXPECT_TRUE(child.WaitForExit(std::chrono::seconds(30))) << command[0];
        Outcome outcome{child.ExitStatus(), ReadFileText(log), std::nullopt};
        if (fs::exists(output))
            outcome.file = ReadFileBytes(output);
        // Both builds write to the same name, so the first one's file must be gone before the
        // second runs; its bytes are kept in the outcome.
        fs::remove(output);
        return outcome;
    }

    // fontconv and the browser build, in the test's folder, on the same
    // INPUT OUTPUT [OPTION VALUE]...; fontconv's outcome.
    Outcome ExpectSame(const std::vector<std::string>& arguments)
    {
        std::string text;
        for (const std::string& argument : arguments)
            text += " " + argument;
        // The helper is called from loops, so a failure has to say which command it belongs to.
        SCOPED_TRACE("fontconv" + text);
        std::error_code ignored;
        // The children inherit this directory, so both can be given bare names and quote the same
        // names in their messages. The change holds for the whole process, so the paths of the
        // programs must not be relative to the directory the tests were started in.
        fs::current_path(folder, ignored);
        Outcome host = RunOne({FONTCONV_PATH}, arguments);
        Outcome browser = RunOne({"node", BROWSER_FONTCONV}, arguments);
        // Only success or failure has to agree, not the number: a status of 2 from fontconv
        // matches any nonzero status of the browser build.
        EXPECT_EQ(browser.status == 0, host.status == 0) << browser.err;
        EXPECT_EQ(browser.err, host.err);
        EXPECT_EQ(browser.file.has_value(), host.file.has_value());
        if (browser.file && host.file) {
            // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes instead of both
            // files' bytes.
            EXPECT_TRUE(*browser.file == *host.file) << "the files differ: " << browser.file->size() << " and "
                                                     << host.file->size() << " bytes";
        }
        // Agreement alone would also hold if both builds failed alike, so callers check this
        // outcome for the result they expect.
        return host;
    }
};

}  // namespace

TEST_F(BrowserBuild, TheSampleFontInEveryFormatIsFontconvsFile)
{
    // The format follows from the output's name. Where no --name is given, several file names are
    // no identifiers as they stand: 8x16 begins with a digit, int is a C keyword and My-font has a
    // hyphen.
    const std::vector<std::vector<std::string>> cases = {
        {"SAMPLE.FNT", "out.fnt"},
        {"SAMPLE.FNT", "out.f16", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.bin", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.psf", "--base", "base.f16"},
        {"SAMPLE.FNT", "sample.psf.gz", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.psfu", "--base", "base.f16"},
        {"SAMPLE.FNT", "Sample-Font.bdf", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.bdf.gz", "--base", "base.f16", "--name", "Vga_Sample"},
        {"SAMPLE.FNT", "sheet.png", "--base", "base.f16"},
        {"SAMPLE.FNT", "big.png", "--base", "base.f16", "--scale", "3"},
        {"SAMPLE.FNT", "My-font.pas"},
        {"SAMPLE.FNT", "out.pas", "--name", "SampleFont"},
        {"SAMPLE.FNT", "8x16.c", "--base", "base.f16"},
        {"SAMPLE.FNT", "int.h", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.c", "--base", "base.f16", "--name", "vga_font"},
        {"SAMPLE.FNT", "sample.ttf", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.ttf", "--base", "base.f16", "--name", "Sample_Mono"},
        {"SAMPLE.FNT", "out.hex", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.draw", "--base", "base.f16"},
        {"SAMPLE.FNT", "out.txt.gz", "--base", "base.f16"},
        {"SAMPLE.FNT", "SAMPLE.COM"},
        {"SAMPLE.FNT", "sample.com", "--base", "base.f16"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        Outcome host = ExpectSame(arguments);
        EXPECT_EQ(host.status, 0) << host.err;
    }
    // A DOS program's name that DOS would not run: the same refusal.
    for (const char* name : {"MY-LONG-FONT.COM", "CON.COM"})
        EXPECT_EQ(ExpectSame({"SAMPLE.FNT", name}).status, 2);
}

TEST_F(BrowserBuild, EveryFormatThatFontconvReadsGivesTheSameFontFile)
{
    const FontSet font = TestFont();
    const std::pair<const char*, std::vector<uint8_t>> inputs[] = {
        {"font.fnt", WriteEditorFile(font)},
        {"font.f16", WriteRaw(font)},
        {"psf1.psf", WritePsf1(font, CodePageNumbered(437))},
        {"psf2.psfu", WritePsf2(font, CodePageNumbered(437))},
        {"console.psf.gz", Gzip(WritePsf2(font, CodePageNumbered(437)))},
        {"font.bdf", WriteBdf(font, "Font", CodePageNumbered(437))},
        {"koi8r.bdf", Bdf("koi", Koi8r, {0x41, 0xE1, 0x80, 0x9C})},
        {"sheet.png", WritePngSheet(font, 1)},
        {"big.png", WritePngSheet(font, 4)},
        {"font.c", WriteCArray(font, "Vga")},
        {"font.pas", WritePascal(font, "Vga")},
        {"font.hex", WriteHex(font, CodePageNumbered(437))},
        {"font.draw", WriteDraw(font, CodePageNumbered(437))},
    };
    for (const auto& [name, bytes] : inputs) {
        WriteFileBytes(File(name), bytes);
        // The .f16 holds all 256 glyphs, the .fnt only those from its first code on, so each input
        // goes through a whole font and a partial one.
        for (const char* output : {"out.fnt", "out.f16"}) {
            Outcome host = ExpectSame({name, output, "--base", "base.f16"});
            EXPECT_EQ(host.status, 0) << host.err;
        }
    }
}

TEST_F(BrowserBuild, RefusedInputsGetFontconvsLine)
{
    for (const BadInput& bad : BadInputs()) {
        if (bad.kind != Kind::File)
            continue;  // the command line's reading of files, which the page does not share
        WriteFileBytes(File(bad.name), bad.bytes);
        for (const char* output : {"out.fnt", "out.psf.gz"}) {
            Outcome host = ExpectSame({bad.name, output, "--base", "base.f16"});
            EXPECT_EQ(host.status, 1);
            // ExpectSame has already held the browser's line to this one, so finding the message
            // here proves it for both.
            EXPECT_NE(host.err.find(bad.message), std::string::npos) << host.err;
        }
    }
    // Names and options that fontconv refuses before it reads a font, and a
    // base that does not do.
    WriteFileBytes(File("short.f16"), std::vector<uint8_t>(100));
    // The bytes are a good raw font, so only the extension can be the reason for the refusal.
    WriteFileBytes(File("font.xyz"), WriteRaw(TestFont()));
    WriteFileBytes(File("font.ttf"), WriteTrueType(TestFont(), "Font", CodePageNumbered(437)));
    // Each entry breaks one rule: for example, 9lives starts with a digit, begin is a reserved
    // word of Pascal, and the last name is 134 characters long with its extension.
    const std::vector<std::vector<std::string>> refused = {
        {"font.xyz", "out.fnt"},
        {"SAMPLE.FNT", "out.xyz"},
        {"font.ttf", "out.fnt"},
        {"SAMPLE.FNT", "out.f16", "--base", "short.f16"},
        {"SAMPLE.FNT", "out.c", "--base", "base.f16", "--name", "9lives"},
        {"SAMPLE.FNT", "out.pas", "--name", "begin"},
        {"SAMPLE.FNT", "out.png", "--base", "base.f16", "--scale", "40"},
        {"SAMPLE.FNT", "out.psf", "--base", "base.f16", "--scale", "2"},
        {"SAMPLE.FNT", std::string(130, 'n') + ".bdf", "--base", "base.f16"},
    };
    for (const std::vector<std::string>& arguments : refused)
        EXPECT_NE(ExpectSame(arguments).status, 0);
}

TEST_F(BrowserBuild, CodePagesAndCodePageFilesGiveFontconvsFilesAndLines)
{
    // The 8 x 16 font comes first in page 850 but second in 866, so it has to be found by its
    // height, not its place.
    const std::vector<CpiPage> pages = {{850, {PatternFont(16, 1), PatternFont(8, 2)}},
                                        {866, {PatternFont(14, 3), PatternFont(16, 4)}}};
    WriteFileBytes(File("ega.cpi"), CpiFile(CpiForm::DrDos, pages));
    WriteFileBytes(File("nt.cpi"), CpiFile(CpiForm::WindowsNt, pages));
    // Throws, and so fails the test, where the console fonts are not installed at this path.
    fs::copy_file("/usr/share/consolefonts/737.cp", File("737.cp"));
    fs::copy_file("/usr/share/consolefonts/Cyr_a8x16.psf.gz", File("cyr.psf.gz"));
    const std::vector<std::vector<std::string>> cases = {
        {"ega.cpi", "866.ttf", "--codepage", "866"},
        {"nt.cpi", "850.bdf", "--codepage", "850"},
        {"ega.cpi", "out.f16"},
        {"nt.cpi", "out.f16", "--codepage", "437"},
        {"737.cp", "greek.psf"},
        {"737.cp", "greek.hex"},
        {"cyr.psf.gz", "cyr.f16", "--base", "base.f16", "--codepage", "866"},
        {"cyr.psf.gz", "cyr.fnt", "--base", "base.f16"},
        {"SAMPLE.FNT", "arabic.ttf", "--base", "base.f16", "--codepage", "864"},
        {"SAMPLE.FNT", "greek.draw", "--base", "base.f16", "--codepage", "869"},
        {"SAMPLE.FNT", "out.psf", "--base", "base.f16", "--codepage", "1252"},
    };
    // No status is asked for, because some cases are refusals: ega.cpi without --codepage holds
    // two pages to choose from, and nt.cpi has no page 437.
    for (const std::vector<std::string>& arguments : cases)
        ExpectSame(arguments);
}

TEST_F(BrowserBuild, BdfFontsInEveryCharacterSetAreReadAsFontconvReadsThem)
{
    // Sets of the X11 registry that the C library of the browser build does
    // not know or reads otherwise (ARMSCII-8, GEORGIAN-PS, IBM-CP775,
    // IBM-CP852, ISO646, JIS X0201, KOI8-RU, TCVN-5712, TIS620's FFh), those
    // that iconv reads by way of a state (TCVN, CP1258), some that both read
    // alike, one that none knows, and Unicode.
    const std::pair<const char*, const char*> sets[] = {
        {"KOI8", "R"}, {"KOI8", "RU"}, {"ISO8859", "5"}, {"ISO8859", "11"}, {"IBM", "CP437"}, {"IBM", "CP775"}, {"IBM", "CP852"}, {"IBM", "CP866"}, {"MICROSOFT", "CP1251"}, {"MICROSOFT", "CP1258"}, {"JISX0201.1976", "0"}, {"ISO646.1991", "IRV"}, {"ARMSCII", "8"}, {"GEORGIAN", "PS"}, {"TCVN", "5712"}, {"TIS620", "0"}, {"NOSUCHSET", "7"}, {"ISO10646", "1"}};
    // Every byte value is an encoding, and Bdf draws it as the glyph's row. A byte mapped
    // differently by one build therefore changes the output: KOI8-R's 80h belongs at code C4h, so
    // byte 196 * 16 + 8 = 3144 of the .f16 is 80h.
    std::vector<int> encodings(256);
    for (int encoding = 0; encoding < 256; ++encoding)
        encodings[size_t(encoding)] = encoding;
    for (const auto& [registry, encoding] : sets) {
        std::string name = std::string(registry) + "-" + encoding + ".bdf";
        // Bdf announces two properties and puts ENDPROPERTIES straight after them, so there must
        // be exactly two lines, each with its newline.
        WriteFileBytes(File(name), Bdf("x", std::string("CHARSET_REGISTRY \"") + registry + "\"\nCHARSET_ENCODING \"" + encoding + "\"\n", encodings));
        // The status is left open, since NOSUCHSET-7 is refused; there the two error lines are
        // what is compared.
        ExpectSame({name, "out.f16", "--base", "base.f16"});
    }
}
