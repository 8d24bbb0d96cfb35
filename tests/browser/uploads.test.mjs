// Putting a file from the user's disk on the floppy, as a visitor in a hurry
// or by mistake does it: Put clicked at once after choosing, while the name
// still waits for the converter; a file over one of the user's own, asked
// with the size that goes on the floppy; a .FNT that is no font file.
// Environment as page.test.mjs, and FONTCONV (fontconv of the host build).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { OpenBooted, Pause } from "./pc_page.mjs";

const FontBytes = 3568;
const Text = text => new TextEncoder().encode(text);

// Every glyph a box with its code in the middle lines.
const Boxes = new Uint8Array(FontBytes);
for (let code = 33; code <= 255; ++code)
    Boxes.set([0xFF, 0x81, 0x81, code, code, 0x81, 0x81, 0xFF], (code - 33) * 16);

test("Put on the floppy at once after choosing a file, while the converter still loads to work out its name", async () => {
    // The converter's code held back, as a slow network or a first compile
    // keeps it: note.txt's name waits for it (.txt may be a font drawing).
    const pc = await OpenBooted({ hold: url => url.endsWith("/converter.wasm.gz") });
    try {
        const input = await pc.page.$("#upload-file");
        const file = path.join(pc.folder, "note.txt");
        fs.writeFileSync(file, "a note\r\n");
        await input.uploadFile(file);
        await pc.Click("#upload");
        await pc.WaitForStatus("Working out a name for note.txt");
        for (const end = Date.now() + 10000; pc.held.length === 0 && Date.now() < end;)
            await Pause(50);
        assert.equal(pc.held.length, 1, "the converter's code was not asked for");
        pc.LetGo();
        await pc.WaitForFile("NOTE.TXT");
        await pc.WaitForPut();
        assert.equal(await pc.Status(), "NOTE.TXT is on the floppy (8 bytes).");
        assert.deepEqual(await pc.Download("NOTE.TXT"), Text("a note\r\n"));
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("the question before replacing a file gives the size that goes on the floppy, after the conversion; an empty .FNT is refused", async () => {
    const pc = await OpenBooted();
    try {
        assert.match(await pc.Upload("boxes.fnt", Boxes, "BOXES.FNT"), /BOXES\.FNT is on the floppy/);
        const before = await pc.Floppy();
        // A PSF that the converter refuses: no question, nothing written.
        const broken = new Uint8Array(2243).fill(0x55);
        const status = await pc.Upload("broken.psf", broken, "BOXES.FNT");
        assert.match(status, /^broken\.psf: .+ Nothing was put on the floppy/);
        assert.deepEqual(pc.dialogs, []);
        // An empty .FNT, and one of another size, are no font files.
        for (const [local, bytes, why] of [["empty.fnt", new Uint8Array(0), /^empty\.fnt is empty, and a font file has 3568: /],
                                           ["short.fnt", new Uint8Array(100), /^short\.fnt has 100 bytes, and a font file has 3568: /]]) {
            const said = await pc.Upload(local, bytes, local.toUpperCase());
            assert.match(said, why, local);
            assert.match(said, /Nothing was put on the floppy/, local);
        }
        assert.deepEqual(pc.dialogs, []);
        assert.deepEqual(await pc.Floppy(), before);
        // A sound PSF asks, with the size of the font file it became.
        const fnt = path.join(pc.folder, "other.fnt"), psf = path.join(pc.folder, "other.psf");
        fs.writeFileSync(fnt, Boxes.map(b => b ^ 0x3C));
        assert.equal(spawnSync(process.env.FONTCONV, [fnt, psf]).status, 0);
        const psfBytes = new Uint8Array(fs.readFileSync(psf));
        assert.notEqual(psfBytes.length, FontBytes);
        pc.answers.push(true);
        assert.match(await pc.Upload("other.psf", psfBytes, "BOXES.FNT"), /^other\.psf, a PSF font, is on the floppy as BOXES\.FNT\./);
        assert.equal(pc.dialogs.length, 1);
        assert.equal(pc.dialogs[0].message,
                     "BOXES.FNT is already on the floppy (3568 bytes). Replace it with other.psf as a font file (3568 bytes)?");
        assert.deepEqual(await pc.Download("BOXES.FNT"), Boxes.map(b => b ^ 0x3C));
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});
