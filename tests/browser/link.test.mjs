// A font shared as a link: the address that Copy a link gives carries the
// font file after #, opened in a fresh browser profile it brings the same
// bytes back on the floppy before the PC boots, and leaves the address; a
// damaged or foreign one is refused in one line, and the PC boots all the
// same. Environment as pc_page.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import zlib from "node:zlib";
import { DosFile, OpenBooted, OpenPage } from "./pc_page.mjs";

const FontBytes = 3568;

// A font of its own: each glyph a diagonal of its code's bits.
const Shared = new Uint8Array(FontBytes);
for (let i = 0; i < FontBytes; ++i)
    Shared[i] = (i >> 4) * 7 + (i & 15) * 13 & 0xFF;
const Other = Shared.map(b => b ^ 0x18);

const Fragment = (name, bytes) => `#font=${name}:${zlib.gzipSync(bytes).toString("base64url")}`;

async function Ready(pc) {
    await pc.WaitForStatus("ready");
    await pc.WaitForPrompt();
}

const HasFile = async (pc, name) => (await pc.Files()).some(f => f.name === name);
const Address = pc => pc.page.evaluate(() => location.href);

test("a shared link brings the same font back in a fresh browser profile, and a reload does not bring it again", async () => {
    let link;
    const first = await OpenBooted();
    try {
        assert.match(await first.Upload("shared.fnt", Shared, "SHARED.FNT"), /SHARED\.FNT is on the floppy/);
        await first.WaitForFile("SHARED.FNT");
        await first.Act("SHARED.FNT", "link");
        await first.page.waitForFunction(() => document.getElementById("share-link").value !== "");
        link = await first.page.$eval("#share-link", e => e.value);
        assert.ok(link.startsWith(`${first.address}#font=SHARED.FNT:`), link);
        assert.ok(await first.page.$eval("#share", e => !e.hidden));
        assert.match(await first.Status(), /SHARED\.FNT/);
        assert.deepEqual(first.problems, []);
    } finally {
        await first.Close();
    }

    const pc = await OpenPage({ fragment: link.slice(link.indexOf("#")) });
    try {
        await Ready(pc);
        assert.match(await pc.Status(), /SHARED\.FNT, the font of the link, is on the floppy/);
        assert.equal(await Address(pc), pc.address, "the link stays in the address");
        assert.deepEqual(await pc.Download("SHARED.FNT"), Shared);
        await pc.page.waitForSelector('#previews .preview[data-name="SHARED.FNT"][data-state="ready"]', { timeout: 20000 });
        // DOS reads what the link brought.
        await pc.TypeOnPc("COPY SHARED.FNT BACK.FNT\n");
        await pc.WaitForFile("BACK.FNT");
        assert.deepEqual(await pc.Download("BACK.FNT"), Shared);

        await pc.Reload();
        await Ready(pc);
        assert.doesNotMatch(await pc.Status(), /link/);
        assert.deepEqual(await pc.Download("SHARED.FNT"), Shared);

        // A link opened in the running page: only the part after # changes.
        await pc.page.evaluate(fragment => { location.hash = fragment; }, Fragment("LIVE.FNT", Other));
        await pc.WaitForStatus("LIVE.FNT, the font of the link, is on the floppy");
        assert.equal(await Address(pc), pc.address);
        assert.deepEqual(await pc.Download("LIVE.FNT"), Other);
        await pc.TypeOnPc("COPY LIVE.FNT LIVECOPY.FNT\n");
        await pc.WaitForFile("LIVECOPY.FNT");
        assert.deepEqual(await pc.Download("LIVECOPY.FNT"), Other);

        // A kept file of the link's name with other bytes: replaced only when
        // the user agrees.
        await pc.Visit(Fragment("SHARED.FNT", Other));
        await Ready(pc);
        assert.match(pc.dialogs.at(-1).message, /^Your SHARED\.FNT \(3568 bytes\) is already on the floppy.*Replace your SHARED\.FNT/);
        assert.match(await pc.Status(), /Your SHARED\.FNT was left as it was/);
        assert.deepEqual(await pc.Download("SHARED.FNT"), Shared);
        pc.answers.push(true);
        await pc.Visit(Fragment("SHARED.FNT", Other));
        await Ready(pc);
        assert.match(await pc.Status(), /SHARED\.FNT, the font of the link, is on the floppy/);
        assert.deepEqual(await pc.Download("SHARED.FNT"), Other);
        assert.deepEqual(pc.dialogs.filter(d => d.type === "confirm").length, 2);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a damaged or foreign link is refused in one line, and the PC boots", async () => {
    const sound = Fragment("GOOD.FNT", Shared);
    const at = sound.indexOf(":") + 20;
    const damaged = sound.slice(0, at) + (sound[at] === "A" ? "B" : "A") + sound.slice(at + 1);
    const pc = await OpenBooted();
    try {
        for (const [fragment, why, name] of [
            ["#chapter-2", /not a font of this page/, null],
            ["#font=GOOD.FNT", /cut short/, "GOOD.FNT"],
            ["#font=GOOD.FNT:abc*def", /GOOD\.FNT in it is damaged \(not base64url\)/, "GOOD.FNT"],
            [damaged, /GOOD\.FNT in it is damaged \(its gzip stream/, "GOOD.FNT"],
            [Fragment("SHORT.FNT", Shared.subarray(0, 100)), /SHORT\.FNT in it has 100 bytes, and a font file has 3568\.$/, "SHORT.FNT"],
            [Fragment("LONG.FNT", new Uint8Array(1 << 20)), /LONG\.FNT in it has more than 3568 bytes, and a font file has 3568\.$/, "LONG.FNT"],
            [Fragment("CON.FNT", Shared), /CON\.FNT" is the name of a DOS device/, "CON.FNT"],
            [Fragment("TOO-LONG-NAME.FNT", Shared), /is not a DOS file name/, "TOO-LONG.FNT"],
            [Fragment("COMMAND.COM", Shared), /COMMAND\.COM is not a font file's name/, null],
            [Fragment("FDOS", Shared), /FDOS is not a font file's name/, null],
            // A character that does not decode, in the fragment or in the name.
            ["#%", /not a font of this page/, null],
            ["#font=%C3", /cut short/, null],
            [`#font=MY%ZZ.FNT:${sound.slice(sound.indexOf(":") + 1)}`, /the font's name in it is damaged/, null],
        ]) {
            await pc.Visit(fragment);
            await Ready(pc);
            const status = await pc.Status();
            assert.match(status, /^FreeDOS is ready at the A:\\> prompt\. The link's font was not put on the floppy: /, fragment);
            assert.match(status, why, fragment);
            assert.ok(await pc.page.$eval("#status", e => e.classList.contains("problem")), fragment);
            assert.equal(await Address(pc), pc.address, fragment);
            if (name)
                assert.ok(!(await HasFile(pc, name)), `${name} is on the floppy`);
        }
        assert.deepEqual(pc.dialogs, []);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a link brings a font file and nothing else: no program, no release's or system's file is replaced or added", async () => {
    const pc = await OpenBooted();
    try {
        const glyphedit = DosFile("GLYPHEDT.COM");
        const sample = DosFile("SAMPLE.FNT");
        for (const [fragment, why, name] of [
            [Fragment("GLYPHEDT.COM", Other), /GLYPHEDT\.COM is not a font file's name/, "GLYPHEDT.COM"],
            [Fragment("EVIL.COM", Other), /EVIL\.COM is not a font file's name/, "EVIL.COM"],
            [Fragment("AUTOEXEC.BAT", Other), /AUTOEXEC\.BAT is not a font file's name/, "AUTOEXEC.BAT"],
            [Fragment("SAMPLE.FNT", Other), /SAMPLE\.FNT is one of the release's files, which a link does not replace/, "SAMPLE.FNT"],
        ]) {
            await pc.Visit(fragment);
            await Ready(pc);
            const status = await pc.Status();
            assert.match(status, /^FreeDOS is ready at the A:\\> prompt\. The link's font was not put on the floppy: /, name);
            assert.match(status, why, name);
            assert.equal(await Address(pc), pc.address, name);
        }
        assert.ok(!(await HasFile(pc, "EVIL.COM")), "EVIL.COM is on the floppy");
        assert.deepEqual(await pc.Download("GLYPHEDT.COM"), glyphedit);
        assert.deepEqual(await pc.Download("SAMPLE.FNT"), sample);
        // The same while the PC runs: refused in one line, nothing written.
        for (const [fragment, why] of [[Fragment("GLYPHEDT.COM", Other), /GLYPHEDT\.COM is not a font file's name/],
                                       ["#%", /not a font of this page/],
                                       [Fragment("SAMPLE.FNT", Other), /SAMPLE\.FNT is one of the release's files/]]) {
            const before = await pc.Status();
            await pc.page.evaluate(fragment => { location.hash = fragment; }, fragment);
            await pc.page.waitForFunction(before => document.getElementById("status").textContent !== before, {}, before);
            assert.match(await pc.Status(), /^The link's font was not put on the floppy: /);
            assert.match(await pc.Status(), why);
            assert.equal(await Address(pc), pc.address);
        }
        await pc.Click("#start-glyphedit");
        await pc.WaitForText("press any key");
        assert.deepEqual(await pc.Download("GLYPHEDT.COM"), glyphedit);
        assert.deepEqual(pc.dialogs, []);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});
