// The page's FAT12 code against mtools on the same images: what mtools
// writes it reads, what it writes mtools and fsck.fat read back, and what
// it refuses leaves the image as it was, byte for byte.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { DosName, FindName, ListFiles, ReadFile, WriteFile } from "../../web/fat12.js";

const Folder = fs.mkdtempSync(path.join(os.tmpdir(), "fat12-"));
test.after(() => fs.rmSync(Folder, { recursive: true, force: true }));
const Mtools = (tool, ...args) => execFileSync(tool, args, { env: { ...process.env, MTOOLS_SKIP_CHECK: "1" } });

function Pattern(length, seed) {
    return Uint8Array.from({ length }, (_, i) => (i * 7 + seed * 13 + (i >> 8)) & 0xFF);
}

// A fresh floppy image made by mformat (720 KB: 2 sectors a cluster, or
// 1440 KB: 1 sector a cluster), with files put on it by mcopy.
function Floppy(kilobytes, files = {}) {
    const image = path.join(Folder, `floppy-${kilobytes}-${Math.random().toString(36).slice(2)}.img`);
    fs.writeFileSync(image, new Uint8Array(kilobytes * 1024));
    Mtools("mformat", "-i", image, "-f", String(kilobytes), "::");
    for (const [name, bytes] of Object.entries(files)) {
        const local = path.join(Folder, "put-" + name);
        fs.writeFileSync(local, bytes);
        Mtools("mcopy", "-i", image, local, "::" + name);
    }
    return image;
}

const Load = image => new Uint8Array(fs.readFileSync(image));
const Save = (image, bytes) => fs.writeFileSync(image, bytes);
const MtoolsRead = (image, name) => new Uint8Array(Mtools("mtype", "-i", image, "::" + name));
const MtoolsNames = image => Mtools("mdir", "-b", "-i", image, "::").toString().split("\n")
    .filter(Boolean).map(line => line.replace(/^::\//, "")).sort();

function Clean(image) {
    execFileSync("fsck.fat", ["-n", image]);  // exits non-zero on any fault
}

// Sizes around the cluster boundaries of both formats, and a file that
// takes hundreds of clusters.
const Sizes = { "EMPTY.TXT": 0, "ONE.BIN": 1, "SECTOR.BIN": 512, "CLUSTER.BIN": 1024, "OVER.BIN": 1025,
                "FONT.FNT": 3568, "BIG.DAT": 200000 };

for (const kilobytes of [720, 1440]) {
    test(`files that mcopy put on a ${kilobytes} KB floppy are listed and read back whole`, () => {
        const files = Object.fromEntries(Object.entries(Sizes).map(([name, size], i) => [name, Pattern(size, i)]));
        const image = Load(Floppy(kilobytes, files));
        assert.deepEqual(ListFiles(image).map(f => f.name).sort(), Object.keys(files).sort());
        for (const { name, size } of ListFiles(image)) {
            assert.equal(size, files[name].length, name);
            assert.deepEqual(ReadFile(image, name), files[name], name);
        }
    });

    test(`files written on a ${kilobytes} KB floppy are read back by mtools and the disk checks clean`, () => {
        const path = Floppy(kilobytes, { "KEEP.TXT": Pattern(5000, 9) });
        const image = Load(path);
        const written = Object.fromEntries(Object.entries(Sizes).map(([name, size], i) => [name, Pattern(size, i + 3)]));
        for (const [name, bytes] of Object.entries(written))
            WriteFile(image, name.toLowerCase(), bytes);
        Save(path, image);
        Clean(path);
        assert.deepEqual(MtoolsNames(path), [...Object.keys(written), "KEEP.TXT"].sort());
        for (const [name, bytes] of Object.entries(written))
            assert.deepEqual(MtoolsRead(path, name), bytes, name);
        assert.deepEqual(MtoolsRead(path, "KEEP.TXT"), Pattern(5000, 9));
    });
}

test("a file written over another of the same name replaces it, larger or smaller, and frees what it no longer needs", () => {
    const path = Floppy(720, { "FONT.FNT": Pattern(3568, 1), "NEXT.TXT": Pattern(700, 2) });
    let image = Load(path);
    WriteFile(image, "FONT.FNT", Pattern(30000, 4));
    WriteFile(image, "NEXT.TXT", Pattern(10, 5));
    Save(path, image);
    Clean(path);
    assert.deepEqual(MtoolsRead(path, "FONT.FNT"), Pattern(30000, 4));
    assert.deepEqual(MtoolsRead(path, "NEXT.TXT"), Pattern(10, 5));
    const free = () => Number(/([\d ]+) bytes free/.exec(Mtools("mdir", "-i", path, "::").toString())[1].replace(/ /g, ""));
    const before = free();
    image = Load(path);
    WriteFile(image, "FONT.FNT", Pattern(3568, 6));
    Save(path, image);
    Clean(path);
    assert.equal(free() - before, 30720 - 4096, "the clusters of the longer file were not given back");
    assert.deepEqual(ListFiles(image).map(f => f.name), ["FONT.FNT", "NEXT.TXT"]);
});

test("a refused write says why and leaves the image as it was", () => {
    const full = Floppy(720, { "FILL.BIN": Pattern(720 * 1024 - 20000, 1), "OLD.FNT": Pattern(3568, 2) });
    const readOnly = Floppy(720, { "LOCKED.FNT": Pattern(3568, 3) });
    Mtools("mattrib", "-i", readOnly, "+r", "::LOCKED.FNT");
    const system = Floppy(720, { "KERNEL.SYS": Pattern(3000, 4) });
    Mtools("mattrib", "-i", system, "+s", "+h", "::KERNEL.SYS");
    // A folder and the volume label take their names as a file does.
    const named = Floppy(720, { "SEEN.TXT": Pattern(10, 5) });
    Mtools("mmd", "-i", named, "::FDOS");
    Mtools("mlabel", "-i", named, "::FLOPPY");
    const rootFull = Floppy(720, Object.fromEntries(Array.from({ length: 112 }, (_, i) => [`F${i}.TXT`, Pattern(1, i)])));
    const cases = [
        [full, "OLD.FNT", Pattern(40000, 5), /no room for OLD\.FNT/],
        [full, "NEW.BIN", Pattern(40000, 5), /no room for NEW\.BIN/],
        [readOnly, "LOCKED.FNT", Pattern(3568, 6), /read-only/],
        [system, "KERNEL.SYS", Pattern(10, 6), /system file/],
        [rootFull, "ONEMORE.TXT", Pattern(1, 1), /root folder is full/],
        [named, "FDOS", Pattern(6, 1), /FDOS is the name of a folder/],
        [named, "fdos", Pattern(0, 1), /FDOS is the name of a folder/],
        [named, "FLOPPY", Pattern(6, 1), /FLOPPY is the name of the volume label/],
        [readOnly, "MY FONT.FNT", Pattern(1, 1), /not a DOS file name/],
        [readOnly, "FONTFILE1.FNT", Pattern(1, 1), /not a DOS file name/],
        [readOnly, "FONT.FNTX", Pattern(1, 1), /not a DOS file name/],
        [readOnly, "", Pattern(1, 1), /not a DOS file name/],
        [readOnly, "CON", Pattern(1, 1), /DOS device/],
        [readOnly, "nul.fnt", Pattern(1, 1), /DOS device/],
        [readOnly, "LPT1.TXT", Pattern(1, 1), /DOS device/],
    ];
    for (const [path, name, bytes, message] of cases) {
        const image = Load(path);
        assert.throws(() => WriteFile(image, name, bytes), message, name);
        assert.deepEqual(image, Load(path), `${name}: the image changed`);
    }
    assert.deepEqual(MtoolsRead(full, "OLD.FNT"), Pattern(3568, 2));
    Clean(named);
});

test("the list leaves out hidden and system files, folders and the volume label", () => {
    const path = Floppy(720, { "KERNEL.SYS": Pattern(3000, 1), "SEEN.TXT": Pattern(10, 2) });
    Mtools("mattrib", "-i", path, "+s", "+h", "::KERNEL.SYS");
    Mtools("mmd", "-i", path, "::FDOS");
    Mtools("mlabel", "-i", path, "::FLOPPY");
    assert.deepEqual(ListFiles(Load(path)), [{ name: "SEEN.TXT", size: 10 }]);
});

test("every live entry is a taken name: files, hidden files, folders and the volume label", () => {
    const path = Floppy(720, { "KERNEL.SYS": Pattern(3000, 1), "SEEN.TXT": Pattern(10, 2) });
    Mtools("mattrib", "-i", path, "+s", "+h", "::KERNEL.SYS");
    Mtools("mmd", "-i", path, "::FDOS");
    Mtools("mlabel", "-i", path, "::FLOPPY");
    const image = Load(path);
    const found = name => FindName(image, name) && [FindName(image, name).name, FindName(image, name).kind];
    assert.deepEqual(found("seen.txt"), ["SEEN.TXT", "file"]);
    assert.deepEqual(found("KERNEL.SYS"), ["KERNEL.SYS", "file"]);
    assert.deepEqual(found("fdos"), ["FDOS", "folder"]);
    assert.deepEqual(found("FLOPPY"), ["FLOPPY", "label"]);
    for (const name of ["OTHER.TXT", "FDOS.TXT", "NUL", "a b"])
        assert.equal(FindName(image, name), null, name);
});

test("DOS names are stored in upper case and long or odd names are refused", () => {
    for (const [given, stored] of [["myfont.fnt", "MYFONT.FNT"], ["README", "README"], ["a-b_c.x", "A-B_C.X"],
                                   ["12345678.123", "12345678.123"], ["font.", "FONT"]])
        assert.equal(DosName(given).name, stored, given);
    for (const given of ["a.b.c", ".fnt", "my*font.fnt", "é.fnt", "a/b.fnt"])
        assert.ok(DosName(given).error, given);
});

test("an image that is not a FAT12 floppy is refused", () => {
    assert.throws(() => ListFiles(new Uint8Array(737280)), /no FAT boot sector/);
    const hard = path.join(Folder, "fat16.img");
    fs.writeFileSync(hard, new Uint8Array(16 * 1024 * 1024));
    execFileSync("mkfs.fat", ["-F", "16", hard], { stdio: "ignore" });
    assert.throws(() => ListFiles(Load(hard)), /not a FAT12 floppy/);
});
