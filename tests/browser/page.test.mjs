// The page in a real browser: it boots FreeDOS, starts both programs from its
// buttons, hands out the files that glyphedit writes and puts the user's
// files on the floppy. Environment as pc_page.mjs, and DOS_PROGRAMS (the DOS
// build's folder: the sample font, and STATEDMP, the state dump program) and
// SIMULATED_PC (simulated_pc_check).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { execFileSync, spawn } from "node:child_process";
import { ByteLine, DosFile, OpenBooted, OpenPage, Pause } from "./pc_page.mjs";

const FontBytes = 3568;
const SnapshotBytes = 12983;
// A snapshot file holds the text page (4000 bytes), then plane 2 in slots
// of 32 bytes, one a character code.
const Glyph = (snapshot, code) => [...snapshot.subarray(4000 + code * 32, 4000 + code * 32 + 16)];
const FontOf = snapshot => Uint8Array.from({ length: FontBytes }, (_, i) => snapshot[4000 + (33 + (i >> 4)) * 32 + (i & 15)]);

// STATEDMP put on the floppy through the page and run at the prompt: the
// adapter's state in the file form of the host tools.
async function DumpState(pc, name) {
    if (!(await pc.Files()).some(f => f.name === "STATEDMP.COM"))
        assert.match(await pc.Upload("STATEDMP.COM", DosFile("STATEDMP.COM")), /is on the floppy/);
    await pc.TypeOnPc(`STATEDMP ${name}\n`);
    await pc.WaitForFile(name);
    await pc.WaitForPrompt();
    const bytes = await pc.Download(name);
    assert.equal(bytes.length, SnapshotBytes);
    return bytes;
}

async function StartGlyphedit(pc) {
    await pc.Click("#start-glyphedit");
    await pc.WaitForText("press any key");
    await pc.Press("Space");
    await pc.WaitForText("[Character Being Edited]");
}

test("the page boots FreeDOS without a console error or an outside request", async () => {
    const pc = await OpenBooted();
    try {
        const rows = await pc.Rows();
        assert.ok(rows.some(r => r.includes("GLYPHEDT   the font editor")), rows.join("\n"));
        assert.equal(await pc.page.evaluate(() => document.activeElement.id), "screen");
        const names = (await pc.Files()).map(f => f.name);
        for (const name of ["GLYPHEDT.COM", "LOGOGLOW.COM", "SAMPLE.FNT", "README.TXT", "FILE_ID.DIZ", "AUTOEXEC.BAT"])
            assert.ok(names.includes(name), `${name} is not in the list: ${names}`);
        assert.deepEqual(await pc.Download("SAMPLE.FNT"), DosFile("SAMPLE.FNT"));
        assert.ok(!names.includes("KERNEL.SYS"), "the list shows the hidden kernel file");
        const canvas = await pc.page.$eval("#screen canvas", c => [c.width, c.height, c.clientWidth, c.clientHeight]);
        assert.deepEqual(canvas, [720, 400, 720, 540], "the canvas is not 720 x 400 shown at 4:3");
        assert.deepEqual(pc.problems, []);
        console.log(`page ready after ${pc.loadTime} ms`);
    } finally {
        await pc.Close();
    }
});

test("glyphedit from its button edits A, saves it, and the download is the adapter's font", async () => {
    const pc = await OpenBooted();
    try {
        const before = await DumpState(pc, "START.BIN");
        const startA = Glyph(before, 65);
        await StartGlyphedit(pc);
        // Pixels (1,1) and (3,1) of the top line, then (3,2) below.
        await pc.Press("Space", "ArrowRight", "ArrowRight", "Space", "ArrowDown", "Space");
        const editedA = [...startA];
        editedA[0] ^= 0x80 | 0x20;
        editedA[1] ^= 0x20;
        await pc.WaitForText(ByteLine(editedA));

        // The same screen on the simulated PC, from the state dumped above.
        const shot = path.join(pc.folder, "glyphedit-edited.png");
        await pc.SettledCanvas(shot);
        fs.writeFileSync(path.join(pc.folder, "START.BIN"), before);
        const compared = execFileSync(process.env.SIMULATED_PC,
            ["glyphedit", path.join(pc.folder, "START.BIN"), shot, "space", "space", "right", "right", "space", "down", "space"],
            { encoding: "utf8" });
        assert.match(compared, /equals the simulated PC/);

        await pc.Press("s");
        await pc.WaitForText("Font name:");
        await pc.TypeOnPc("MYFONT.FNT\n");
        await pc.WaitForText("Font saved.");
        await pc.Press("Escape");
        await pc.WaitForPrompt();
        const after = await DumpState(pc, "END.BIN");

        await pc.WaitForFile("MYFONT.FNT");
        const font = await pc.Download("MYFONT.FNT");
        assert.equal(font.length, FontBytes);
        assert.deepEqual([...font.subarray((65 - 33) * 16, (66 - 33) * 16)], editedA);
        assert.deepEqual(font, FontOf(after), "the file is not the font in the adapter");
        // The snapshot ends with the CRT controller's cursor end and start lines.
        assert.deepEqual([...after.subarray(-2)], [...before.subarray(-2)], "the cursor's scan lines changed");
        assert.equal((await pc.Files()).find(f => f.name === "MYFONT.FNT").size, FontBytes);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("logoglow from its button changes its colours as the simulated show does", async () => {
    const pc = await OpenBooted();
    try {
        const before = await DumpState(pc, "START.BIN");
        fs.writeFileSync(path.join(pc.folder, "START.BIN"), before);
        await pc.Click("#start-logoglow");
        await pc.WaitForScreen(rows => !rows.some(r => r.includes("A:\\>")) && rows.join("").trim() !== "", "the logo");
        await Pause(1000);
        const shots = [];
        for (let i = 1; i <= 4; ++i) {
            shots.push(path.join(pc.folder, `logoglow-${i}.png`));
            await pc.Canvas(shots.at(-1));
            await Pause(400);
        }
        const pictures = shots.map(file => fs.readFileSync(file));
        assert.ok(pictures.some(p => !p.equals(pictures[0])), "the logo's colours did not move");
        const compared = execFileSync(process.env.SIMULATED_PC, ["logoglow", path.join(pc.folder, "START.BIN"), ...shots],
                                      { encoding: "utf8" });
        console.log(compared.trim());
        await pc.Press("Space");
        await pc.WaitForText("Yep yep yep");
        await pc.WaitForPrompt();
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("the release's sample font and a font put on the floppy from the user's disk load in glyphedit", async () => {
    const pc = await OpenBooted();
    try {
        // From the prompt: the button starts glyphedit with the font.
        const sample = DosFile("SAMPLE.FNT");
        await pc.Act("SAMPLE.FNT", "load");
        await pc.WaitForText(ByteLine([...sample.subarray(32 * 16, 33 * 16)]));
        await pc.WaitForStatus("Started glyphedit with SAMPLE.FNT.");

        // In the editor: the button loads the font there. Every glyph a box
        // with its code in the middle lines; A is then a pattern no font has.
        const boxes = new Uint8Array(FontBytes);
        for (let code = 33; code <= 255; ++code)
            boxes.set([0xFF, 0x81, 0x81, code, code, 0x81, 0x81, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0], (code - 33) * 16);
        assert.match(await pc.Upload("my box font.fnt", boxes, "BOXES.FNT"), /BOXES\.FNT is on the floppy/);
        await pc.WaitForFile("BOXES.FNT");
        await pc.Act("BOXES.FNT", "load");
        await pc.WaitForText(ByteLine([...boxes.subarray(32 * 16, 33 * 16)]));
        await pc.WaitForText("Font loaded.");

        // In a dialog of glyphedit the button types nothing into it.
        const files = await pc.Files();
        await pc.Press("s");
        await pc.WaitForText("Save Font");
        await pc.Act("SAMPLE.FNT", "load");
        assert.match(await pc.Status(), /in a dialog/);
        await pc.Press("Enter");
        await pc.WaitForText("File not saved.");
        await Pause(1500);
        assert.deepEqual(await pc.Files(), files);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("the page refuses a name that DOS could not use and keeps the floppy as it was", async () => {
    const pc = await OpenBooted();
    try {
        const files = await pc.Files();
        for (const [name, message] of [["MY FONT.FNT", /not a DOS file name/], ["NUL.FNT", /DOS device/],
                                        ["TOOLONGNAME.FNT", /not a DOS file name/], ["COMMAND.COMX", /not a DOS file name/]]) {
            const status = await pc.Upload("x.fnt", new Uint8Array(FontBytes), name);
            assert.match(status, message, name);
        }
        assert.deepEqual(await pc.Files(), files);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("the line under the screen says what is so: a command typed at the prompt, a program that ended, a download", async () => {
    const pc = await OpenBooted();
    try {
        // "ver" typed, not entered: the page types nothing after it.
        await pc.TypeOnPc("ver");
        await pc.WaitForScreen(rows => rows.some(r => /^A:\\>ver\s*$/.test(r)), "ver at the prompt");
        for (const button of ["#start-logoglow", "#start-glyphedit"]) {
            await pc.Click(button);
            assert.equal(await pc.Status(), '"ver" is typed at the prompt: enter it or clear it first.', button);
        }
        await pc.Act("SAMPLE.FNT", "load");
        assert.match(await pc.Status(), /"ver" is typed at the prompt/);
        assert.ok((await pc.Rows()).some(r => /^A:\\>ver\s*$/.test(r)), "the page typed after ver");
        await pc.Press("Backspace", "Backspace", "Backspace");
        await pc.WaitForPrompt();

        // A program that ended is no longer said to run.
        for (const [button, leave, ended] of [["#start-glyphedit", "Escape", "glyphedit"], ["#start-logoglow", "Space", "logoglow"]]) {
            await pc.Click(button);
            assert.match(await pc.Status(), new RegExp(`^Started ${ended}: `));
            // The program's own screen: its command line gone, so that the key
            // that ends it is not typed after the command.
            await pc.WaitForScreen(rows => !rows.some(r => r.includes("A:\\>")) && rows.join("").trim() !== "", `${ended} running`);
            if (ended === "glyphedit") {
                await pc.WaitForText("press any key");
                await pc.Press("Space");
                await pc.WaitForText("[Character Being Edited]");
            }
            await pc.Press(leave);
            await pc.WaitForStatus(`${ended} has ended: FreeDOS is at the A:\\> prompt.`, 20000).catch(async error => {
                const [column, row] = await pc.page.evaluate(() => window.Emulator.read_memory(0x450, 2));
                throw new Error(`${error.message}; the line: ${await pc.Status()}; cursor ${column}, ${row}:\n${(await pc.Rows()).join("\n")}`);
            });
        }
        await pc.Act("SAMPLE.FNT", "load");
        await pc.WaitForStatus("Started glyphedit with SAMPLE.FNT.");
        await pc.Press("Escape");
        await pc.WaitForStatus("glyphedit has ended");

        assert.deepEqual(await pc.Download("SAMPLE.FNT"), DosFile("SAMPLE.FNT"));
        assert.equal(await pc.Status(), "SAMPLE.FNT downloaded (3568 bytes).");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a browser without WebAssembly is told so plainly", async () => {
    const pc = await OpenPage({ withoutWebAssembly: true });
    try {
        await pc.WaitForStatus("cannot start");
        assert.equal(await pc.page.$eval("#no-wasm", e => e.hidden), false);
        assert.match(await pc.page.$eval("#no-wasm", e => e.textContent), /no WebAssembly/);
    } finally {
        await pc.Close();
    }
});

// A plain static server of FOLDER, which knows no type but the common ones
// (Python's): its address.
async function PlainServer(folder) {
    const child = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
                        { stdio: ["ignore", "pipe", "pipe"] });
    const port = await new Promise((resolve, reject) => {
        let said = "";
        child.stdout.on("data", d => {
            said += d;
            const found = /port (\d+)/.exec(said);
            if (found)
                resolve(Number(found[1]));
        });
        child.once("exit", code => reject(new Error(`python3 -m http.server exited (${code})`)));
    });
    return { child, address: `http://127.0.0.1:${port}/` };
}

test("the footer shows the version and links the licence of everything the page serves, shown as text from any server", async () => {
    const pc = await OpenPage();
    const plain = await PlainServer(process.env.WEB_DIR);
    try {
        const version = fs.readFileSync(new URL("../../VERSION", import.meta.url), "utf8").split("\n")[0];
        const footer = await pc.page.$eval("#about", e => e.textContent.replace(/\s+/g, " "));
        assert.ok(footer.includes(`glyphedit ${version}:`), footer);
        for (const source of ["www.freedos.org", "www.seabios.org", "github.com/copy/v86", "sources.debian.org"])
            assert.ok(footer.includes(source), `the footer does not say where the sources are: ${source}`);
        const links = await pc.page.$$eval("#about a", as => as.map(a => [a.textContent.replace(/\s+/g, " "), a.href]));
        const expected = {
            "MIT licence": /^MIT License\n\nCopyright \(c\) 2026 the glyphedit project\n/,
            "GNU GPL v2": /GNU GENERAL PUBLIC LICENSE\s+Version 2, June 1991/,
            "GNU LGPL v3": /GNU LESSER GENERAL PUBLIC LICENSE\s+Version 3, 29 June 2007/,
            "GNU GPL v3": /GNU GENERAL PUBLIC LICENSE\s+Version 3, 29 June 2007/,
            "BSD licence": /Redistribution and use in source and binary forms/,
            "zlib licence": /\(C\) 1995-2022 Jean-loup Gailly and Mark Adler/,
            "libpng licence": /COPYRIGHT NOTICE, DISCLAIMER, and LICENSE/,
            "Debian's emscripten package": /^Format: https:\/\/www.debian.org\/doc\/packaging-manuals\/copyright-format\/1.0\/\nUpstream-Name: emscripten/,
        };
        // v86 and lz4 are both under a BSD licence.
        assert.deepEqual([...new Set(links.map(([name]) => name))].sort(), Object.keys(expected).sort());
        // Each link opened in a tab of its own, from the page's server and
        // from the plain one: the browser shows the text (a download would
        // abort the navigation).
        const tab = await pc.context.newPage();
        for (const [name, href] of links)
            for (const server of [pc.address, plain.address]) {
                const url = href.replace(pc.address, server);
                const response = await tab.goto(url);
                assert.match(response.headers()["content-type"], /^text\/plain/, url);
                const shown = await tab.evaluate(() => [document.contentType, document.body.innerText]);
                assert.equal(shown[0], "text/plain", url);
                assert.match(shown[1], expected[name], url);
            }
        assert.deepEqual(pc.problems, []);
    } finally {
        plain.child.kill();
        await pc.Close();
    }
});
