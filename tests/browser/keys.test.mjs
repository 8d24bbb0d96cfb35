// The keys that the page adds to the PC's: Ctrl-Break (a button, and Ctrl+Pause
// on the keyboard, which v86 alone does not map), on a touch screen the row
// of glyphedit's keys and a field that types on the PC, the whole job on a
// phone; and the page by keyboard alone: the key that leaves the screen and
// every control in the page's order. Environment as pc_page.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { ByteLine, OpenBooted } from "./pc_page.mjs";

const Output = process.env.TEST_OUTPUT || "build/test-output";
const Phone = { width: 390, height: 844, hasTouch: true, isMobile: true };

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
    const pc = await OpenBooted({ viewport: Phone });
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

// What the focused element is, in words a failure can show.
const Focused = pc => pc.page.evaluate(() => {
    const e = document.activeElement;
    return e === document.body ? "body"
        : `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ""}${e.name ? `[name=${e.name}]` : ""}` +
          `${e.closest("tr[data-name]") ? ` of ${e.closest("tr").dataset.name}` : ""}${e.tagName === "A" ? ` ${e.getAttribute("href")}` : ""}`;
});

test("by keyboard alone: F9, said next to the screen, leaves it, and Tab reaches every control in the page's order", async () => {
    const pc = await OpenBooted({ viewport: { width: 1280, height: 800 } });
    try {
        assert.equal(await Focused(pc), "div#screen");
        assert.match(await pc.page.$eval("#screen + #hint", e => e.textContent), /F9 gives the keyboard back to the page/);
        // Tab and Shift+Tab are the PC's (glyphedit's next and previous
        // character) while the screen has the keyboard.
        await pc.page.keyboard.press("Tab");
        await pc.page.keyboard.down("Shift");
        await pc.page.keyboard.press("Tab");
        await pc.page.keyboard.up("Shift");
        assert.equal(await Focused(pc), "div#screen");
        const rows = await pc.Rows();
        await pc.page.keyboard.press("F9");
        assert.equal(await Focused(pc), "button#start-glyphedit");
        assert.deepEqual(await pc.Rows(), rows, "F9 reached the PC");

        // Every control after the screen, in the document's order, which no
        // tabindex changes.
        const controls = await pc.page.evaluate(() => {
            const all = [...document.querySelectorAll("a[href], button, input, select, summary, [tabindex]")];
            const after = all.filter(e => document.getElementById("screen").compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING);
            return { positive: all.filter(e => e.tabIndex > 0).length,
                     count: after.filter(e => !e.disabled && e.checkVisibility()).length };
        });
        assert.equal(controls.positive, 0, "a tabindex changes the order");
        const walk = [await Focused(pc)];
        for (let i = 1; i < controls.count; ++i) {
            await pc.page.keyboard.press("Tab");
            walk.push(await Focused(pc));
        }
        assert.equal(new Set(walk).size, controls.count, walk.join("\n"));
        for (const reached of ["button#start-logoglow", "button[name=download] of SAMPLE.FNT", "select of SAMPLE.FNT",
                               "button[name=load] of SAMPLE.FNT", "button[name=link] of SAMPLE.FNT", "summary",
                               "button#fresh-floppy", "input#upload-file", "input#upload-name", "button#upload",
                               "input#sample-text", "a LICENSE.txt"])
            assert.ok(walk.includes(reached), `Tab never reached ${reached}:\n${walk.join("\n")}`);
        assert.ok(walk.indexOf("button#start-logoglow") < walk.indexOf("input#upload-file") &&
                  walk.indexOf("input#upload-file") < walk.indexOf("input#sample-text") &&
                  walk.indexOf("input#sample-text") < walk.indexOf("a LICENSE.txt"), walk.join("\n"));

        // Shift+Tab from the first control is back on the screen, which
        // then has the keyboard again.
        for (let i = 1; i < controls.count; ++i) {
            await pc.page.keyboard.down("Shift");
            await pc.page.keyboard.press("Tab");
            await pc.page.keyboard.up("Shift");
        }
        assert.equal(await Focused(pc), "button#start-glyphedit");
        await pc.page.keyboard.down("Shift");
        await pc.page.keyboard.press("Tab");
        await pc.page.keyboard.up("Shift");
        assert.equal(await Focused(pc), "div#screen");
        await pc.page.keyboard.type("ver");
        await pc.WaitForScreen(r => r.some(row => /^A:\\>ver\s*$/.test(row)), "ver typed at the prompt");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a control of the list keeps the focus while the list is drawn again", async () => {
    const pc = await OpenBooted();
    try {
        await pc.TypeOnPc("COPY README.TXT X.TXT\n");
        const button = '#files tr[data-name="SAMPLE.FNT"] button[name=load]';
        await pc.page.focus(button);
        // The new file, then its note once the disk is quiet: two lists.
        await pc.WaitForFile("X.TXT");
        await pc.page.waitForFunction(() => document.querySelector('#files tr[data-name="X.TXT"] .note')
            ?.textContent === "kept in this browser, not downloaded yet", { timeout: 15000 });
        assert.equal(await Focused(pc), "button[name=load] of SAMPLE.FNT");
        await pc.page.keyboard.press("Tab");
        assert.equal(await Focused(pc), "button[name=link] of SAMPLE.FNT");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

// Taps the on-screen key KEY.
async function Tap(pc, ...keys) {
    for (const key of keys) {
        await pc.page.tap(`#keys [data-key="${key}"]`);
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

test("on a phone the whole job: start glyphedit, edit, save as MYFONT.FNT typed in the phone's keyboard, see it listed, download it", async () => {
    const pc = await OpenBooted({ viewport: Phone });
    try {
        await pc.page.tap("#start-glyphedit");
        await pc.WaitForText("press any key");
        await Tap(pc, "Space");
        await pc.WaitForText("[Character Being Edited]");
        // glyphedit starts from the adapter's font; its A with the top
        // left pixel changed.
        const start = GlyphLine(await pc.WaitForScreen(GlyphLine, "glyphedit's character line"));
        await Tap(pc, "Space");
        const edited = [start[0] ^ 0x80, ...start.slice(1)];
        await pc.WaitForText(ByteLine(edited));
        await Tap(pc, "S");
        await pc.WaitForText("Font name:");
        // The field opens the phone's keyboard; its text goes to the PC,
        // Backspace and Enter too.
        await pc.page.tap("#type-on-pc");
        assert.equal(await Focused(pc), "input#type-on-pc");
        assert.equal(await pc.page.$eval("#type-on-pc", e => e.type), "text");
        await pc.page.keyboard.type("MYFONT.FNX");
        await pc.page.keyboard.press("Backspace");
        await pc.page.keyboard.type("T");
        await pc.WaitForText("MYFONT.FNT");
        fs.mkdirSync(Output, { recursive: true });
        await pc.page.screenshot({ path: path.join(Output, "phone-typing-a-name.png") });
        await pc.page.keyboard.press("Enter");
        await pc.WaitForText("Font saved.");
        assert.equal(await pc.page.$eval("#type-on-pc", e => e.value), "");
        await Tap(pc, "Esc");
        await pc.WaitForPrompt();
        // A DOS command typed the same way.
        await pc.page.tap("#type-on-pc");
        await pc.page.keyboard.type("dir myfont.fnt");
        await pc.page.keyboard.press("Enter");
        await pc.WaitForText("MYFONT   FNT");
        await pc.WaitForFile("MYFONT.FNT");
        await pc.page.screenshot({ path: path.join(Output, "phone-font-saved.png"), fullPage: true });
        const font = await pc.Download("MYFONT.FNT");
        assert.equal(font.length, 3568);
        assert.deepEqual([...font.subarray((65 - 33) * 16, (66 - 33) * 16)], edited);
        const [page, window] = await pc.page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
        assert.ok(page <= 390, `the page is ${page} pixels wide in a window of ${window}`);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});
