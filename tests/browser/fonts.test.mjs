// Fonts in and out of the page in every format, held to fontconv on this
// machine: each download of the sample font is fontconv's output with the
// PC's font for codes 0 to 32, a font in another format goes on the floppy
// as the font file that fontconv makes and glyphedit loads it, a refused
// file leaves the floppy as it was, and each font's preview shows its
// pixels. Environment as pc_page.mjs, and FONTCONV (fontconv of the host
// build).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { ByteLine, DosFile, OpenBooted } from "./pc_page.mjs";

const Output = process.env.TEST_OUTPUT || "build/test-output";
const Sample = DosFile("SAMPLE.FNT");
const GlyphA = font => font.subarray((65 - 33) * 16, (66 - 33) * 16);
const Text = text => new TextEncoder().encode(text);
const Escaped = text => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// The sample font with one pixel of A's third row changed, so that each
// upload's font is told from the others and from the PC's own.
function Variant(pixel) {
    const font = Sample.slice();
    font[(65 - 33) * 16 + 2] ^= 0x80 >> pixel;
    return font;
}

// A folder of the run where fontconv works on files named as the page
// names them.
function HostFolder(pc) {
    const folder = path.join(pc.folder, "host");
    fs.mkdirSync(folder, { recursive: true });
    return {
        Write: (name, bytes) => fs.writeFileSync(path.join(folder, name), bytes),
        Read: name => new Uint8Array(fs.readFileSync(path.join(folder, name))),
        Fontconv(...args) {
            const run = spawnSync(process.env.FONTCONV, args, { cwd: folder, encoding: "utf8" });
            assert.equal(run.status, 0, `fontconv ${args.join(" ")}: ${run.stderr}`);
        },
    };
}

// The font the PC holds now, as 256 glyphs of 16 bytes: plane 2 of its VGA,
// a glyph at each code times 32.
async function PcFont(pc) {
    return new Uint8Array(await pc.page.evaluate(() => {
        const plane2 = window.Emulator.v86.cpu.devices.vga.plane2;
        return Array.from({ length: 4096 }, (_, i) => plane2[(i >> 4) * 32 + (i & 15)]);
    }));
}

async function PutChosen(pc) {
    await pc.Click("#upload");
    await pc.WaitForPut();
    return pc.Status();
}

async function ChooseAfresh(pc, localName, bytes) {
    await pc.page.$eval("#upload-name", e => { e.value = ""; });
    return pc.Choose(localName, bytes);
}

test("the sample font downloads in every format as fontconv writes it, codes 0 to 32 from the PC's font", async () => {
    const pc = await OpenBooted();
    try {
        const choices = await pc.page.$$eval('#files tr[data-name="SAMPLE.FNT"] select.format option',
                                             options => options.map(o => [o.textContent, o.value]));
        // The choices are the converter's table's, the font file first.
        const offered = (await pc.page.evaluate(async () => (await (await import("./converter.js")).Tables()).formats))
            .filter(format => format.label);
        assert.deepEqual(choices, offered.map(format => [format.label, format.download]));
        const extensions = choices.map(([, extension]) => extension);
        assert.equal(extensions[0], "fnt");
        const host = HostFolder(pc);
        host.Write("SAMPLE.FNT", Sample);
        host.Write("PC.f16", await PcFont(pc));
        assert.deepEqual(await pc.DownloadAs("SAMPLE.FNT", "fnt", "SAMPLE.FNT"), Sample);
        for (const extension of extensions.slice(1)) {
            const saved = `sample.${extension}`;
            const downloaded = await pc.DownloadAs("SAMPLE.FNT", extension, saved);
            host.Fontconv("--base", "PC.f16", "SAMPLE.FNT", saved);
            assert.deepEqual(downloaded, host.Read(saved), saved);
            const status = await pc.Status();
            assert.match(status, new RegExp(`^SAMPLE\\.FNT downloaded as ${Escaped(saved)} \\(${downloaded.length} bytes\\)\\.`));
            // Pascal's constant and the DOS program hold codes 33 to 255 only,
            // as the font file does.
            if (extension === "pas" || extension === "com")
                assert.doesNotMatch(status, /Codes/);
            else
                assert.match(status, /Codes 0 to 32 from the PC's font\.$/, saved);
        }
        // The DOS program, put on the floppy and run at the prompt, puts the
        // sample font into the PC's adapter and stays resident.
        assert.match(await pc.Upload("sample.com", host.Read("sample.com"), "SAMPFONT.COM"), /is on the floppy/);
        await pc.TypeOnPc("SAMPFONT /R\n");
        await pc.WaitForText("Font resident in 239 paragraphs (3824 bytes).");
        assert.deepEqual([...(await PcFont(pc)).subarray(33 * 16)], [...Sample], "the program's font is not in the adapter");
        assert.match(await pc.page.$eval("#converter-times", e => e.textContent),
                     /^The converter loaded in \d+ ms; its first conversion took \d+ ms\.$/);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

// The code page chosen above the list: the downloads and the fonts put on
// the floppy are fontconv's with --codepage, and the choice is there again
// after a reload.
test("the code page chosen applies to downloads and to fonts put on the floppy, and the browser keeps it", async () => {
    const pc = await OpenBooted();
    try {
        const pages = await pc.page.$$eval("#codepage option", options => options.map(o => o.value));
        // The default, then every code page that the converter takes.
        const known = await pc.page.evaluate(async () => (await (await import("./converter.js")).Tables()).codePages);
        assert.deepEqual(pages, ["0", ...known.map(String)]);
        assert.ok(known.includes(866) && known.includes(850), known.join(" "));
        const host = HostFolder(pc);
        host.Write("SAMPLE.FNT", Sample);
        host.Write("PC.f16", await PcFont(pc));
        // The first choice is fontconv's without --codepage: a code-page
        // file's own code page, which 437 would refuse.
        const greek = new Uint8Array(fs.readFileSync("/usr/share/consolefonts/737.cp"));
        host.Write("737.cp", greek);
        await ChooseAfresh(pc, "737.cp", greek);
        assert.match(await PutChosen(pc), /^737\.cp, a DOS code-page font file, is on the floppy as 737\.FNT\./);
        host.Fontconv("--base", "PC.f16", "737.cp", "737.FNT");
        assert.deepEqual(await pc.Download("737.FNT"), host.Read("737.FNT"));
        await pc.page.select("#codepage", "866");
        for (const extension of ["psf.gz", "bdf", "ttf", "hex"]) {
            const saved = `sample.${extension}`;
            const downloaded = await pc.DownloadAs("SAMPLE.FNT", extension, saved);
            host.Fontconv("--base", "PC.f16", "--codepage", "866", "SAMPLE.FNT", saved);
            assert.deepEqual(downloaded, host.Read(saved), saved);
            host.Fontconv("--base", "PC.f16", "SAMPLE.FNT", `437-${saved}`);
            assert.notDeepEqual(downloaded, host.Read(`437-${saved}`), `${saved} is code page 437's`);
        }
        // A Cyrillic console font of Debian's with a Unicode table: in code
        // page 866 its letters land at their codes, which code page 437 has
        // not got.
        const cyrillic = new Uint8Array(fs.readFileSync("/usr/share/consolefonts/Cyr_a8x16.psf.gz"));
        host.Write("cyr.psf.gz", cyrillic);
        await ChooseAfresh(pc, "cyr.psf.gz", cyrillic);
        assert.match(await PutChosen(pc), /^cyr\.psf\.gz, a PSF font, is on the floppy as CYR\.FNT\./);
        host.Fontconv("--base", "PC.f16", "--codepage", "866", "cyr.psf.gz", "CYR.FNT");
        const arrived = await pc.Download("CYR.FNT");
        assert.deepEqual(arrived, host.Read("CYR.FNT"));
        host.Fontconv("--base", "PC.f16", "cyr.psf.gz", "437.FNT");
        assert.notDeepEqual(arrived, host.Read("437.FNT"), "the upload is code page 437's");

        await pc.Reload();
        assert.equal(await pc.page.$eval("#codepage", s => s.value), "866", "the choice was not kept");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a PSF, a BDF, a PNG sheet and a text drawing go on the floppy as the font file fontconv makes, and glyphedit loads each", async () => {
    const pc = await OpenBooted();
    try {
        const host = HostFolder(pc);
        host.Write("PC.f16", await PcFont(pc));
        const uploads = [
            ["mypsf.psf.gz", "MYPSF.FNT", "a PSF font"],
            ["mybdf.bdf", "MYBDF.FNT", "a BDF font"],
            ["mypng.png", "MYPNG.FNT", "a PNG glyph sheet"],
            // .txt is also an ordinary file's: a drawing of a font is a font
            // because the converter reads it as one.
            ["mydraw.txt", "MYDRAW.FNT", "a text drawing of a font"],
        ];
        for (const [index, [local, floppy, words]] of uploads.entries()) {
            host.Write(`variant${index}.fnt`, Variant(index));
            host.Fontconv("--base", "PC.f16", `variant${index}.fnt`, local);
            const chosen = await ChooseAfresh(pc, local, host.Read(local));
            assert.equal(chosen.name, floppy, local);
            assert.equal(chosen.status, `${local}, ${words}, goes on the floppy as ${floppy}.`);
            assert.equal(await PutChosen(pc), `${local}, ${words}, is on the floppy as ${floppy}.`);
            host.Fontconv(local, floppy);
            const arrived = await pc.Download(floppy);
            assert.deepEqual(arrived, host.Read(floppy), floppy);
            assert.deepEqual(arrived, Variant(index), floppy);
        }
        // Ordinary files of the same extensions go on the floppy as they are.
        for (const [local, floppy, bytes] of [["notes.txt", "NOTES.TXT", Text("Read me first.\r\n")],
                                              ["prog.pas", "PROG.PAS", Text("begin writeln('hi') end.\r\n")],
                                              ["prog.com", "PROG.COM", Uint8Array.of(0xB8, 0x00, 0x4C, 0xCD, 0x21)]]) {
            const chosen = await ChooseAfresh(pc, local, bytes);
            assert.equal(chosen.name, floppy);
            assert.equal(await PutChosen(pc), `${floppy} is on the floppy (${bytes.length} bytes).`);
            assert.deepEqual(await pc.Download(floppy), bytes);
        }
        for (const [index, [, floppy]] of uploads.entries()) {
            await pc.Act(floppy, "load");
            await pc.WaitForText(ByteLine(GlyphA(Variant(index))));
            await pc.Press("Escape");
            await pc.WaitForPrompt();
        }
        assert.deepEqual(pc.dialogs, []);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a file that the converter refuses gets its one line, and the floppy stays as it was", async () => {
    const pc = await OpenBooted();
    try {
        const host = HostFolder(pc);
        host.Write("SAMPLE.FNT", Sample);
        host.Fontconv("SAMPLE.FNT", "vga.ttf");
        const before = await pc.Floppy();
        for (const [local, bytes, floppy] of [
            ["broken.psf", Text("not a font at all\n"), "BROKEN.FNT"],
            ["cut.bdf.gz", Text("no gzip stream"), "CUT.FNT"],
            // A screenshot is a PNG, but no glyph sheet.
            ["title.png", new Uint8Array(fs.readFileSync(new URL("../../docs/glyphedit-title.png", import.meta.url))), "TITLE.FNT"],
            // TrueType is written only.
            ["vga.ttf", host.Read("vga.ttf"), "VGA.FNT"],
        ]) {
            const chosen = await ChooseAfresh(pc, local, bytes);
            assert.equal(chosen.name, floppy, local);
            const status = await PutChosen(pc);
            assert.match(status, new RegExp(`^${Escaped(local)}: .+ Nothing was put on the floppy`), local);
            assert.ok(await pc.page.$eval("#status", e => e.classList.contains("problem")), local);
            assert.deepEqual(await pc.Floppy(), before, `the floppy changed with ${local}`);
        }
        assert.deepEqual(pc.dialogs, []);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

// The preview of NAME made from FONT: the glyphs of codes 33 to 255 on its
// sheet are the font's (a pixel is set where the sheet is white).
async function WaitForPreview(pc, name, font, ms = 20000) {
    const expected = [...font];
    await pc.page.waitForFunction((name, expected) => {
        const card = document.querySelector(`#previews .preview[data-name="${name}"]`);
        const sheet = card?.querySelector(".sheet");
        if (card?.dataset.state !== "ready" || !sheet.complete || sheet.naturalWidth !== 128)
            return false;
        const canvas = new OffscreenCanvas(128, 256);
        const context = canvas.getContext("2d");
        context.drawImage(sheet, 0, 0);
        const pixels = context.getImageData(0, 0, 128, 256).data;
        for (let code = 33; code < 256; ++code)
            for (let row = 0; row < 16; ++row) {
                let line = 0;
                for (let column = 0; column < 8; ++column) {
                    const at = ((code >> 4) * 16 + row) * 128 + (code & 15) * 8 + column;
                    line |= (pixels[at * 4] >= 128 ? 0x80 : 0) >> column;
                }
                if (line !== expected[(code - 33) * 16 + row])
                    return false;
            }
        return true;
    }, { timeout: ms, polling: 250 }, name, expected);
}

// Code page 437's codes of the sample text's characters beyond ASCII.
const CodePage437 = { "░": 0xB0, "▒": 0xB1, "▓": 0xB2, "█": 0xDB, "╔": 0xC9, "═": 0xCD, "╗": 0xBB };

// The pixels of a rendering of the sample text (an image, or the canvas)
// that differ from the glyphs on the sheet of NAME's preview: a pixel is
// set where its gray level is at least half.
function WrongPixels(pc, name, picture, at = { x: 0, y: 0 }) {
    return pc.page.evaluate(async (name, codes, picture, at) => {
        const card = document.querySelector(`#previews .preview[data-name="${name}"]`);
        const sheet = card.querySelector(".sheet");
        const Pixels = (source, width, height, x = 0, y = 0) => {
            const canvas = new OffscreenCanvas(width, height);
            const context = canvas.getContext("2d");
            context.drawImage(source, -x, -y);
            return context.getImageData(0, 0, width, height).data;
        };
        const sheetPixels = Pixels(sheet, 128, 256);
        const text = [...document.getElementById("sample-text").value];
        let source = card.querySelector(".sample-2x");
        if (picture) {
            source = new Image();
            source.src = `data:image/png;base64,${picture}`;
            await source.decode();
        }
        const drawn = Pixels(source, text.length * 8, 16, at.x, at.y);
        const wrong = [];
        text.forEach((c, i) => {
            const code = codes[c] ?? c.charCodeAt(0);
            for (let row = 0; row < 16; ++row)
                for (let column = 0; column < 8; ++column) {
                    const want = sheetPixels[(((code >> 4) * 16 + row) * 128 + (code & 15) * 8 + column) * 4] >= 128;
                    const got = drawn[(row * text.length * 8 + i * 8 + column) * 4] >= 128;
                    if (want !== got && wrong.length < 10)
                        wrong.push(`"${c}" pixel ${column}, ${row}`);
                }
        });
        return wrong;
    }, name, CodePage437, picture, at);
}

test("each font's preview: the converter's sheet, the sample text at 16 px in the sheet's pixels, and a font just saved in glyphedit", async () => {
    const pc = await OpenBooted();
    try {
        await WaitForPreview(pc, "SAMPLE.FNT", Sample);
        const host = HostFolder(pc);
        host.Write("SAMPLE.FNT", Sample);
        host.Write("PC.f16", await PcFont(pc));
        host.Fontconv("--base", "PC.f16", "SAMPLE.FNT", "sample.png");
        const sheet = await pc.page.$eval('#previews .preview[data-name="SAMPLE.FNT"] .sheet', async img =>
            [...new Uint8Array(await (await fetch(img.src)).arrayBuffer())]);
        assert.deepEqual(new Uint8Array(sheet), host.Read("sample.png"));

        const sample = await pc.page.$eval("#sample-text", e => e.value);
        assert.ok([...sample].some(c => c in CodePage437) && /[a-z]/.test(sample), sample);
        assert.ok([...sample].every(c => c in CodePage437 || (c >= " " && c <= "~")), sample);
        assert.deepEqual(await WrongPixels(pc, "SAMPLE.FNT"), [], "the canvas");
        const shown = await pc.page.$eval('#previews .preview[data-name="SAMPLE.FNT"] .sample-2x', c => {
            const box = c.getBoundingClientRect();
            return { width: box.width, height: box.height, pixels: [c.width, c.height], rendering: getComputedStyle(c).imageRendering };
        });
        assert.deepEqual(shown, { width: shown.pixels[0] * 2, height: 32, pixels: [[...sample].length * 8, 16], rendering: "pixelated" });
        // The text itself in the web font, as the browser puts it on the page.
        const text = await pc.page.$('#previews .preview[data-name="SAMPLE.FNT"] .sample-16');
        const padding = await text.evaluate(e => ({ x: parseFloat(getComputedStyle(e).paddingLeft),
                                                    y: parseFloat(getComputedStyle(e).paddingTop) }));
        const picture = await text.screenshot({ encoding: "base64" });
        assert.deepEqual(await WrongPixels(pc, "SAMPLE.FNT", picture, padding), [], "the text at 16 px");

        // glyphedit saves a changed sample font as MYFONT.FNT, then changes it
        // again and saves it over the same name: the same size, other bytes.
        await pc.Act("SAMPLE.FNT", "load");
        await pc.WaitForText(ByteLine(GlyphA(Sample)));
        const first = Sample.slice();
        first[(65 - 33) * 16] ^= 0x80;
        const second = first.slice();
        second[(65 - 33) * 16] ^= 0x40;
        for (const [keys, font] of [[["Space"], first], [["ArrowRight", "Space"], second]]) {
            await pc.Press(...keys);
            await pc.WaitForText(ByteLine(GlyphA(font)));
            await pc.Press("s");
            await pc.WaitForText("Font name:");
            await pc.TypeOnPc("MYFONT.FNT\n");
            await pc.WaitForText("Font saved.");
            await WaitForPreview(pc, "MYFONT.FNT", font);
        }
        await pc.Press("Escape");
        await pc.WaitForPrompt();
        assert.deepEqual(await pc.page.$$eval("#previews .preview", cards => cards.map(c => c.dataset.name)),
                         ["MYFONT.FNT", "SAMPLE.FNT"]);
        assert.deepEqual(await WrongPixels(pc, "MYFONT.FNT"), [], "the canvas of MYFONT.FNT");

        // The picture of the documentation: the previews under their heading.
        fs.mkdirSync(Output, { recursive: true });
        await (await pc.page.$("#fonts")).screenshot({ path: path.join(Output, "web-preview.png") });
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});
