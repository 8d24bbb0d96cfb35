// The floppy's files on the page as the user meets them: names that are
// taken or not the user's to replace, a name that had to change, the list in
// its groups, and the user's files kept across reloads and visits, with a
// warning before leaving what is not safe yet. Environment as page.test.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { ByteLine, DosFile, OpenBooted, OpenPage, Pause } from "./pc_page.mjs";

const FontBytes = 3568;
const Text = text => new TextEncoder().encode(text);
const GlyphA = font => font.subarray((65 - 33) * 16, (66 - 33) * 16);
const ReleaseNames = ["GLYPHEDT.COM", "LOGOGLOW.COM", "LOADFONT.COM", "SAMPLE.FNT", "README.TXT", "FILE_ID.DIZ"];

// Every glyph a box with its code in the middle lines.
const Boxes = new Uint8Array(FontBytes);
for (let code = 33; code <= 255; ++code)
    Boxes.set([0xFF, 0x81, 0x81, code, code, 0x81, 0x81, 0xFF], (code - 33) * 16);

async function Ready(pc) {
    await pc.WaitForStatus("ready");
    await pc.WaitForPrompt();
}

// fsck.fat finds nothing wrong but what the floppy came with: FreeDOS's
// image has its volume label in the root folder only.
function CheckClean(pc, image) {
    const file = path.join(pc.folder, "floppy-check.img");
    fs.writeFileSync(file, image);
    const check = spawnSync("fsck.fat", ["-n", file], { encoding: "utf8" });
    const faults = check.stdout.split("\n").filter(line => line.trim() &&
        !/^fsck\.fat |no label in boot sector|Auto-copying volume label|^Leaving filesystem unchanged|: \d+ files, /.test(line));
    assert.deepEqual(faults, [], check.stdout);
    assert.ok(check.status === 0 || check.status === 1, check.stdout + check.stderr);
}

// The rows of one group of the list: name and note, and whether it is seen.
const Group = (pc, id) => pc.page.$$eval(`#${id} tbody tr`, rows => rows.map(r =>
    ({ name: r.dataset.name, note: r.querySelector(".note")?.textContent ?? "", seen: r.checkVisibility() })));

async function WaitForNote(pc, name, note, ms = 15000) {
    await pc.page.waitForFunction((n, t) => {
        const row = document.querySelector(`#user-files tr[data-name="${n}"]`);
        return row && (row.querySelector(".note")?.textContent ?? "") === t;
    }, { timeout: ms }, name, note);
}

// Until the browser's storage (the page's IndexedDB) no longer holds NAME,
// which a later visit would bring back.
async function WaitUntilForgotten(pc, name) {
    await pc.page.waitForFunction(async n => {
        const Done = request => new Promise((resolve, reject) => {
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
        });
        const store = await Done(indexedDB.open("glyphedit-page"));
        try {
            return !(await Done(store.transaction("files").objectStore("files").getAllKeys())).includes(n);
        } finally {
            store.close();
        }
    }, { polling: 100, timeout: 15000 }, name);
}

test("the page replaces no folder, label, system or release file, and the floppy stays as it was", async () => {
    const pc = await OpenBooted();
    try {
        const before = await pc.Floppy();
        for (const [name, message] of [
            ["FDOS", /FDOS belongs to FreeDOS/], ["fdos", /FDOS belongs to FreeDOS/],
            ["FREEDOS", /FREEDOS is the name of the floppy's label/],
            ["COMMAND.COM", /COMMAND\.COM belongs to FreeDOS/], ["AUTOEXEC.BAT", /AUTOEXEC\.BAT belongs to FreeDOS/],
            ["CONFIG.SYS", /CONFIG\.SYS belongs to FreeDOS/], ["KERNEL.SYS", /KERNEL\.SYS belongs to FreeDOS/],
            ["SAMPLE.FNT", /SAMPLE\.FNT is one of the release's/], ["sample.fnt", /SAMPLE\.FNT is one of the release's/],
            ["GLYPHEDT.COM", /GLYPHEDT\.COM is one of the release's/],
        ]) {
            const status = await pc.Upload("six.bin", Text("six b\n"), name);
            assert.match(status, message, name);
            assert.match(status, /does not replace it|choose another name/i, name);
        }
        await Pause(1000);
        assert.deepEqual(await pc.Floppy(), before, "the floppy changed");
        CheckClean(pc, before);
        assert.deepEqual(await pc.Download("SAMPLE.FNT"), DosFile("SAMPLE.FNT"));
        assert.deepEqual(pc.dialogs, []);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("replacing one of the user's own files asks first, and DOS reads the file that won", async () => {
    const pc = await OpenBooted();
    try {
        assert.match(await pc.Upload("mine.txt", Text("the first text\r\n"), "MINE.TXT"), /MINE\.TXT is on the floppy/);
        const second = Text("the second text, longer\r\n");
        assert.match(await pc.Upload("mine-2.txt", second, "MINE.TXT"), /MINE\.TXT was left as it was/);
        assert.equal(pc.dialogs.length, 1);
        assert.match(pc.dialogs[0].message, /MINE\.TXT is already on the floppy \(16 bytes\)\. Replace it/);
        assert.deepEqual(await pc.Download("MINE.TXT"), Text("the first text\r\n"));

        pc.answers.push(true);
        assert.match(await pc.Upload("mine-2.txt", second, "MINE.TXT"), /MINE\.TXT is on the floppy \(25 bytes\)/);
        assert.equal(pc.dialogs.length, 2);
        assert.deepEqual(await pc.Download("MINE.TXT"), second);
        await pc.TypeOnPc("TYPE MINE.TXT\n");
        await pc.WaitForText("the second text, longer");
        CheckClean(pc, await pc.Floppy());
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a name that had to change for DOS says why", async () => {
    const pc = await OpenBooted();
    try {
        for (const [local, suggested, why] of [
            ["con.fnt", "FILE.FNT", /"con\.fnt" cannot be a DOS name: CON is the name of a DOS device/],
            ["my big font file.fnt", "MYBIGFON.FNT", /spaces.*more than 8 characters before the dot/],
            ["picture.jpeg", "PICTURE.JPE", /more than 3 characters after the dot/],
            ["ü.txt", "FILE.TXT", /none of its letters/],
        ]) {
            const chosen = await pc.Choose(local, Text("x"));
            assert.equal(chosen.name, suggested, local);
            assert.match(chosen.status, why, local);
            assert.match(chosen.status, new RegExp(`goes on the floppy as ${suggested.replace(".", "\\.")}`), local);
        }
        const plain = await pc.Choose("notes.txt", Text("x"));
        assert.equal(plain.name, "NOTES.TXT");
        assert.doesNotMatch(plain.status, /DOS name/);
        assert.match(await pc.Upload("con.fnt", Boxes, undefined), /FILE\.FNT is on the floppy/);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("the list shows the user's files first, the release's beside them and FreeDOS's folded away", async () => {
    const pc = await OpenBooted();
    try {
        assert.match(await pc.page.$eval("#user-files", e => e.textContent), /None yet/);
        const release = await Group(pc, "release-files");
        assert.deepEqual(release.map(r => r.name), ReleaseNames);
        assert.ok(release.every(r => r.seen), "the release's files are not in view");
        const system = await Group(pc, "system-files");
        for (const name of ["COMMAND.COM", "AUTOEXEC.BAT", "CONFIG.SYS", "README"])
            assert.ok(system.some(r => r.name === name), `${name} is not among FreeDOS's files`);
        assert.ok(system.every(r => !r.seen), "FreeDOS's files are not folded away");
        assert.ok(!system.some(r => ReleaseNames.includes(r.name) || r.name === "KERNEL.SYS"));

        await pc.Upload("notes.txt", Text("notes\r\n"), "NOTES.TXT");
        await pc.Upload("boxes.fnt", Boxes, "BOXES.FNT");
        await pc.Upload("a.txt", Text("a\r\n"), "A.TXT");
        await pc.WaitForFile("A.TXT");
        assert.deepEqual((await Group(pc, "user-files")).map(r => r.name), ["BOXES.FNT", "A.TXT", "NOTES.TXT"]);
        const order = await pc.page.$$eval("#files tr[data-name]", rows => rows.map(r => r.dataset.name));
        assert.ok(order.indexOf("NOTES.TXT") < order.indexOf("GLYPHEDT.COM"), "the user's files are not first");
        assert.ok(order.indexOf("SAMPLE.FNT") < order.indexOf("COMMAND.COM"));

        await pc.Click("#system-files summary");
        assert.ok((await Group(pc, "system-files")).every(r => r.seen), "FreeDOS's files do not unfold");
        await pc.TypeOnPc("COPY A.TXT B.TXT\n");
        await pc.WaitForFile("B.TXT");
        assert.ok((await Group(pc, "system-files")).every(r => r.seen), "a new list folded FreeDOS's files again");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("the user's files are back after a reload and a later visit, and a fresh floppy clears them after asking", async () => {
    const pc = await OpenBooted();
    try {
        assert.match(await pc.Upload("boxes.fnt", Boxes, "BOXES.FNT"), /is on the floppy/);
        await pc.WaitForFile("BOXES.FNT");
        // The box font in glyphedit, its A changed (the top left pixel) and
        // saved as the user's own font.
        await pc.Act("BOXES.FNT", "load");
        await pc.WaitForText(ByteLine(GlyphA(Boxes)));
        const mine = Boxes.slice();
        mine[(65 - 33) * 16] ^= 0x80;
        await pc.Press("Space");
        await pc.WaitForText(ByteLine(GlyphA(mine)));
        await pc.Press("s");
        await pc.WaitForText("Font name:");
        await pc.TypeOnPc("MYFONT.FNT\n");
        await pc.WaitForText("Font saved.");
        await pc.Press("Escape");
        await pc.WaitForPrompt();
        await WaitForNote(pc, "MYFONT.FNT", "kept in this browser, not downloaded yet");
        await WaitForNote(pc, "BOXES.FNT", "kept in this browser");

        // MYFONT.FNT was never downloaded: leaving warns.
        await pc.Reload();
        assert.deepEqual(pc.dialogs.map(d => d.type), ["beforeunload"]);
        await Ready(pc);
        assert.match(await pc.Status(), /2 files of yours are back/);
        assert.deepEqual((await Group(pc, "user-files")).map(r => r.name), ["BOXES.FNT", "MYFONT.FNT"]);
        assert.deepEqual(await pc.Download("MYFONT.FNT"), mine);
        assert.deepEqual(await pc.Download("BOXES.FNT"), Boxes);
        await WaitForNote(pc, "MYFONT.FNT", "kept in this browser");
        // DOS reads what came back.
        await pc.Act("MYFONT.FNT", "load");
        await pc.WaitForText(ByteLine(GlyphA(mine)));
        await pc.Press("Escape");
        await pc.WaitForPrompt();

        // A file that DOS deletes is forgotten; a later visit has the rest.
        await pc.TypeOnPc("DEL BOXES.FNT\n");
        await pc.page.waitForFunction(() => !document.querySelector('#files tr[data-name="BOXES.FNT"]'));
        await WaitUntilForgotten(pc, "BOXES.FNT");
        await pc.Visit();
        await Ready(pc);
        assert.deepEqual((await Group(pc, "user-files")).map(r => r.name), ["MYFONT.FNT"]);
        assert.deepEqual(await pc.Download("MYFONT.FNT"), mine);
        assert.equal(pc.dialogs.length, 1, "leaving warned with every file downloaded");

        // Start again: Cancel keeps everything, OK gives the floppy as it came.
        const dialogs = pc.dialogs.length;
        await pc.Click("#fresh-floppy");
        assert.equal(pc.dialogs.length, dialogs + 1);
        assert.match(pc.dialogs.at(-1).message, /^Start again with a fresh floppy\? Your file on it goes from the floppy and from this browser\. /);
        await Pause(500);
        assert.ok((await pc.Files()).some(f => f.name === "MYFONT.FNT"));
        pc.answers.push(true);
        await Promise.all([pc.page.waitForNavigation({ waitUntil: "load" }), pc.Click("#fresh-floppy")]);
        await Ready(pc);
        assert.match(await pc.page.$eval("#user-files", e => e.textContent), /None yet/);
        assert.deepEqual((await Group(pc, "release-files")).map(r => r.name), ReleaseNames);
        await pc.Visit();
        await Ready(pc);
        assert.ok(!(await pc.Files()).some(f => f.name === "MYFONT.FNT"), "MYFONT.FNT came back");
        assert.deepEqual(pc.dialogs.slice(dialogs).map(d => d.type), ["confirm", "confirm"]);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("leaving warns while the floppy is being written, and not when all is safe", async () => {
    const pc = await OpenBooted();
    try {
        // A click first: a browser asks before leaving only a page that the
        // user has used.
        await pc.Click("#screen");
        await pc.Reload();
        await Ready(pc);
        assert.deepEqual(pc.dialogs, [], "leaving a page without the user's files warned");

        const input = await pc.page.$("#upload-file");
        const file = path.join(pc.folder, "note.txt");
        fs.writeFileSync(file, "a note\r\n");
        await input.uploadFile(file);
        await pc.Click("#upload");
        await pc.WaitForFile("NOTE.TXT");
        await pc.Reload();
        assert.deepEqual(pc.dialogs.map(d => d.type), ["beforeunload"]);
        await Ready(pc);
        assert.deepEqual(await pc.Download("NOTE.TXT"), Text("a note\r\n"));

        // What came from the user's disk is safe there.
        await pc.Click("#screen");
        await pc.Reload();
        await Ready(pc);
        assert.equal(pc.dialogs.length, 1);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a release's file that the PC changed is kept as changed", async () => {
    const pc = await OpenBooted();
    try {
        const sample = DosFile("SAMPLE.FNT");
        await pc.Act("SAMPLE.FNT", "load");
        await pc.WaitForText(ByteLine(GlyphA(sample)));
        const changed = sample.slice();
        changed[(65 - 33) * 16] ^= 0x80;
        await pc.Press("Space");
        await pc.WaitForText(ByteLine(GlyphA(changed)));
        await pc.Press("s");
        await pc.WaitForText("Font name:");
        await pc.TypeOnPc("SAMPLE.FNT\n");
        await pc.WaitForText("Font saved.");
        await pc.Press("Escape");
        await pc.WaitForPrompt();
        await pc.page.waitForFunction(() => document.querySelector('#release-files tr[data-name="SAMPLE.FNT"] .note')
            ?.textContent === "changed on the PC; kept in this browser, not downloaded yet", { timeout: 15000 });

        await pc.Visit();
        assert.deepEqual(pc.dialogs.map(d => d.type), ["beforeunload"]);
        await Ready(pc);
        assert.deepEqual(await pc.Download("SAMPLE.FNT"), changed);
        assert.match(await pc.page.$eval("#user-files", e => e.textContent), /None yet/);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a browser that keeps no files says so, and the page works as before", async () => {
    const pc = await OpenBooted();
    try {
        // As in a private window that refuses IndexedDB.
        await pc.page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB",
            { get() { throw new DOMException("refused", "SecurityError"); } }));
        await pc.Reload();
        await Ready(pc);
        assert.match(await pc.Status(), /This browser keeps no files: download what you want to keep\./);
        assert.match(await pc.Upload("a.txt", Text("a\r\n"), "A.TXT"), /A\.TXT is on the floppy/);
        await pc.TypeOnPc("COPY A.TXT B.TXT\n");
        await pc.WaitForFile("B.TXT");
        await WaitForNote(pc, "B.TXT", "not downloaded yet; this browser keeps no files");
        assert.deepEqual(await pc.Download("B.TXT"), Text("a\r\n"));
        await WaitForNote(pc, "B.TXT", "");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("on a phone's width the list of the user's files, with their notes, fits the window", async () => {
    const pc = await OpenPage({ viewport: { width: 390, height: 844, hasTouch: true, isMobile: true } });
    try {
        await Ready(pc);
        await pc.Upload("boxes.fnt", Boxes, "BOXES.FNT");
        await pc.TypeOnPc("COPY BOXES.FNT COPYOFBX.FNT\n");
        await WaitForNote(pc, "COPYOFBX.FNT", "kept in this browser, not downloaded yet");
        const [page, window] = await pc.page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
        assert.ok(page <= 390 && window === 390, `the page is ${page} pixels wide in a window of ${window}`);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});
