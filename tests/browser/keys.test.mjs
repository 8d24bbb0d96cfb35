// The keys that the page adds to the PC's: Ctrl-Break (a button, and Ctrl+Pause
// on the keyboard, which v86 alone does not map) and, on a touch screen, the
// row of glyphedit's keys. Environment as pc_page.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { OpenBooted } from "./pc_page.mjs";

// glyphedit's character line: "(b1,b2,...,b16)" for the current glyph.
const GlyphLine = rows => rows.map(r => r.match(/\((\d+(?:,\d+){15})\)/)).find(Boolean)?.[1].split(",").map(Number);

async function StartGlyphedit(pc, leaveTitle) {
    await pc.Click("#start-glyphedit");
    await pc.WaitForText("press any key");
    await leaveTitle();
    return GlyphLine(await pc.WaitForScreen(GlyphLine, "glyphedit's character line"));
}

async function EndsWithBreak(pc) {
    await pc.WaitForScreen(rows => rows.some(r => r.includes("^C")) && rows.some(r => r.startsWith("A:\\>")),
                           "^C and the prompt");
}

test("Ctrl+Pause on the keyboard ends glyphedit with ^C", async () => {
    const pc = await OpenBooted();
    try {
        assert.equal(await pc.page.$eval('#keys [data-key="Left"]', b => b.offsetParent), null,
                     "the editor's keys show without a touch screen");
        await StartGlyphedit(pc, () => pc.Press("Space"));
        await pc.page.focus("#screen");
        await pc.page.keyboard.down("Control");
        await pc.page.keyboard.press("Pause");
        await pc.page.keyboard.up("Control");
        await EndsWithBreak(pc);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("on a touch screen the row of keys drives glyphedit, and Ctrl-Break ends it in a dialog", async () => {
    const pc = await OpenBooted({ viewport: { width: 390, height: 844, hasTouch: true, isMobile: true } });
    try {
        const Tap = async (...keys) => {
            for (const key of keys) {
                await pc.page.tap(`#keys [data-key="${key}"]`);
                await new Promise(resolve => setTimeout(resolve, 100));
            }
        };
        const Shows = async (test, what) => GlyphLine(await pc.WaitForScreen(rows => test(GlyphLine(rows)), what));
        const start = await StartGlyphedit(pc, () => Tap("Space"));

        // The pixels of columns 1 and 2 in lines 1 and 2, set or cleared.
        await Tap("Space", "Right", "Space", "Down", "Space", "Left", "Space", "Up");
        const edited = [start[0] ^ 0xC0, start[1] ^ 0xC0, ...start.slice(2)];
        await Shows(line => String(line) === String(edited), `the edited glyph ${edited}`);
        await Tap("Home");
        await Shows(line => String(line) === String(start), "the glyph as it was");
        await Tap("Tab");
        await Shows(line => line && String(line) !== String(start), "the next character");
        await Tap("Shift-Tab");
        await Shows(line => String(line) === String(start), "the character before");

        await Tap("S");
        await pc.WaitForText("Font name:");
        await Tap("Enter");
        await pc.WaitForText("File not saved.");
        await Tap("L");
        await pc.WaitForText("Font name:");
        await Tap("Enter");
        await pc.WaitForText("File could not be opened.");
        await Tap("P");
        await pc.WaitForText("Constant Identifier:");
        await Tap("Ctrl-Break");
        await EndsWithBreak(pc);

        await StartGlyphedit(pc, () => Tap("Space"));
        await Tap("Esc");
        await pc.WaitForScreen(rows => /^A:\\>\s*$/.test(rows.findLast(r => r.trim() !== "")), "the prompt after Esc");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});
