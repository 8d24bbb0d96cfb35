// The files in the root folder of a FAT12 floppy image, read and written in
// place: what the page lists, hands out for download and puts on the disk
// that DOS sees. Plain functions over the image's bytes (a Uint8Array).

const EntrySize = 32;
const Attributes = { ReadOnly: 0x01, Hidden: 0x02, System: 0x04, Volume: 0x08, Folder: 0x10, Archive: 0x20, LongName: 0x0F };
const Deleted = 0xE5;
const EndOfChain = 0xFFF;
const FirstBadOrEnd = 0xFF7;  // FF7h marks a bad cluster, FF8h-FFFh end a chain
// DOS opens these as devices whatever the extension, so a file of such a
// name could never be read back.
const DeviceNames = new Set(["CON", "PRN", "AUX", "NUL", "CLOCK$",
    "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"]);
const NameCharacter = /^[A-Z0-9!#$%&'()\-@^_`{}~]$/;

function Word(image, at) { return image[at] | image[at + 1] << 8; }
function PutWord(image, at, value) { image[at] = value & 0xFF; image[at + 1] = value >> 8 & 0xFF; }
function PutLong(image, at, value) { PutWord(image, at, value & 0xFFFF); PutWord(image, at + 2, value >>> 16); }
function Long(image, at) { return (Word(image, at) | Word(image, at + 2) << 16) >>> 0; }

// Where things are, from the boot sector's parameter block.
export function ReadLayout(image) {
    const bytesPerSector = Word(image, 11);
    const sectorsPerCluster = image[13];
    const reservedSectors = Word(image, 14);
    const fatCount = image[16];
    const rootEntries = Word(image, 17);
    const totalSectors = Word(image, 19) || Long(image, 32);
    const sectorsPerFat = Word(image, 22);
    if (![512, 1024, 2048, 4096].includes(bytesPerSector) || !sectorsPerCluster || !fatCount ||
        !sectorsPerFat || totalSectors * bytesPerSector > image.length)
        throw new Error("The disk image has no FAT boot sector.");
    const rootStart = (reservedSectors + fatCount * sectorsPerFat) * bytesPerSector;
    const dataStart = rootStart + Math.ceil(rootEntries * EntrySize / bytesPerSector) * bytesPerSector;
    const clusterBytes = sectorsPerCluster * bytesPerSector;
    const clusters = Math.floor((totalSectors * bytesPerSector - dataStart) / clusterBytes);
    if (clusters >= 4085)
        throw new Error("The disk image is not a FAT12 floppy.");
    return {
        fatStart: reservedSectors * bytesPerSector, fatBytes: sectorsPerFat * bytesPerSector, fatCount,
        rootStart, rootEntries, dataStart, clusterBytes, lastCluster: clusters + 1,
    };
}

// FAT12 packs two 12-bit entries into three bytes.
function FatEntry(image, layout, cluster) {
    const value = Word(image, layout.fatStart + cluster + (cluster >> 1));
    return cluster & 1 ? value >> 4 : value & 0xFFF;
}

function SetFatEntry(image, layout, cluster, next) {
    for (let copy = 0; copy < layout.fatCount; ++copy) {
        const at = layout.fatStart + copy * layout.fatBytes + cluster + (cluster >> 1);
        const value = Word(image, at);
        PutWord(image, at, cluster & 1 ? (value & 0x000F) | next << 4 : (value & 0xF000) | next);
    }
}

function Chain(image, layout, first) {
    const clusters = [];
    for (let c = first; c >= 2 && c < FirstBadOrEnd && c <= layout.lastCluster; c = FatEntry(image, layout, c)) {
        if (clusters.length > layout.lastCluster)
            throw new Error("The disk's allocation table has a loop.");
        clusters.push(c);
    }
    return clusters;
}

function EntryName(image, at) {
    const text = i => String.fromCharCode(image[at + i]);
    let base = "", extension = "";
    for (let i = 0; i < 8; ++i) base += i === 0 && image[at] === 0x05 ? "\xE5" : text(i);
    for (let i = 8; i < 11; ++i) extension += text(i);
    base = base.trimEnd();
    extension = extension.trimEnd();
    return extension ? base + "." + extension : base;
}

// Each live entry of the root folder: files, folders and the volume label,
// which all take their name (DOS finds the first entry of a name, and fsck
// reports two as a fault). Long-name parts belong to the entry after them.
function LiveEntries(image, layout) {
    const entries = [];
    for (let i = 0; i < layout.rootEntries; ++i) {
        const at = layout.rootStart + i * EntrySize;
        if (image[at] === 0)
            break;
        const attributes = image[at + 11];
        if (image[at] === Deleted || attributes === Attributes.LongName)
            continue;
        const kind = attributes & Attributes.Volume ? "label" : attributes & Attributes.Folder ? "folder" : "file";
        entries.push({ name: EntryName(image, at), kind, size: Long(image, at + 28), at,
                       readOnly: (attributes & Attributes.ReadOnly) !== 0,
                       hidden: (attributes & (Attributes.Hidden | Attributes.System)) !== 0 });
    }
    return entries;
}

const Entries = (image, layout) => LiveEntries(image, layout).filter(e => e.kind === "file");

// What already has a name in the root folder: a file, a folder or the
// volume label, or null.
export function FindName(image, name) {
    const dos = DosName(name);
    const found = dos.error ? undefined : LiveEntries(image, ReadLayout(image)).find(e => e.name === dos.name);
    return found ? { name: found.name, kind: found.kind, size: found.size, hidden: found.hidden } : null;
}

// The files that DIR shows: hidden and system files (the DOS kernel) are
// left out.
export function ListFiles(image) {
    return Entries(image, ReadLayout(image)).filter(e => !e.hidden).map(({ name, size }) => ({ name, size }));
}

// The name of every file, hidden or not, and every folder.
export function ListNames(image) {
    return LiveEntries(image, ReadLayout(image)).filter(e => e.kind !== "label").map(e => e.name);
}

export function ReadFile(image, name) {
    const layout = ReadLayout(image);
    const entry = Entries(image, layout).find(e => e.name === name.toUpperCase());
    if (!entry)
        throw new Error(`There is no file ${name} on the disk.`);
    const bytes = new Uint8Array(entry.size);
    let done = 0;
    for (const cluster of Chain(image, layout, Word(image, entry.at + 26))) {
        const start = layout.dataStart + (cluster - 2) * layout.clusterBytes;
        const part = image.subarray(start, start + Math.min(layout.clusterBytes, entry.size - done));
        bytes.set(part, done);
        done += part.length;
        if (done === entry.size)
            break;
    }
    if (done !== entry.size)
        throw new Error(`The file ${name} is shorter on the disk than its folder entry says.`);
    return bytes;
}

// The 8.3 form of a name as DOS would store it, or an explanation why it
// has none.
export function DosName(name) {
    const upper = name.toUpperCase();
    const dot = upper.lastIndexOf(".");
    const base = dot < 0 ? upper : upper.slice(0, dot);
    const extension = dot < 0 ? "" : upper.slice(dot + 1);
    if (!base || base.length > 8 || extension.length > 3 || ![...base + extension].every(c => NameCharacter.test(c)))
        return { error: `"${name}" is not a DOS file name: up to 8 letters or digits, a dot and up to 3 more (such as MYFONT.FNT).` };
    if (DeviceNames.has(base))
        return { error: `"${name}" is the name of a DOS device, not of a file.` };
    return { name: extension ? base + "." + extension : base, base, extension };
}

// A DOS name for a file of the user's disk, and why it is not that file's
// own name (null where only the case changed): letters DOS names cannot
// hold are left out and the parts shortened to 8 and 3; a device's name, or
// one with nothing left, becomes FILE.
export function SuggestDosName(localName) {
    const dot = localName.lastIndexOf(".");
    const base = dot > 0 ? localName.slice(0, dot) : localName;
    const extension = dot > 0 ? localName.slice(dot + 1) : "";
    const keep = text => [...text.toUpperCase()].filter(c => NameCharacter.test(c)).join("");
    const reasons = [];
    if (keep(base + extension).length !== (base + extension).length)
        reasons.push("it has spaces, dots or letters that DOS names cannot hold");
    let newBase = keep(base).slice(0, 8);
    const newExtension = keep(extension).slice(0, 3);
    if (keep(base).length > 8)
        reasons.push("more than 8 characters before the dot");
    if (keep(extension).length > 3)
        reasons.push("more than 3 characters after the dot");
    if (DeviceNames.has(newBase)) {
        reasons.push(`${newBase} is the name of a DOS device`);
        newBase = "FILE";
    } else if (!newBase) {
        reasons.push("none of its letters is one that DOS can use");
        newBase = "FILE";
    }
    const name = newExtension ? `${newBase}.${newExtension}` : newBase;
    return { name, why: reasons.length ? `"${localName}" cannot be a DOS name: ${reasons.join(", ")}. It goes on the floppy as ${name} unless you choose another name.` : null };
}

function DosTime(date) {
    return {
        time: date.getHours() << 11 | date.getMinutes() << 5 | date.getSeconds() >> 1,
        date: Math.max(date.getFullYear() - 1980, 0) << 9 | (date.getMonth() + 1) << 5 | date.getDate(),
    };
}

// Puts a file into the root folder, replacing a file of the same name (never
// a folder or the volume label). Nothing
// on the disk changes unless the whole file fits: a refused write throws
// with the reason and leaves the old file as it was.
export function WriteFile(image, name, bytes, now = new Date()) {
    const layout = ReadLayout(image);
    const dos = DosName(name);
    if (dos.error)
        throw new Error(dos.error);
    const old = LiveEntries(image, layout).find(e => e.name === dos.name);
    if (old && old.kind !== "file")
        throw new Error(`${dos.name} is the name of ${old.kind === "folder" ? "a folder" : "the volume label"} on the disk; choose another.`);
    if (old && (old.readOnly || old.hidden))
        throw new Error(`${dos.name} is ${old.readOnly ? "read-only" : "a system file"} on the disk; it was left as it was.`);
    let at = old ? old.at : -1;
    if (at < 0) {
        for (let i = 0; i < layout.rootEntries && at < 0; ++i) {
            const entry = layout.rootStart + i * EntrySize;
            if (image[entry] === 0 || image[entry] === Deleted)
                at = entry;
        }
        if (at < 0)
            throw new Error("The disk's root folder is full.");
    }
    const oldClusters = old ? Chain(image, layout, Word(image, at + 26)) : [];
    const needed = Math.ceil(bytes.length / layout.clusterBytes);
    const free = [];
    for (let c = 2; c <= layout.lastCluster && free.length < needed; ++c)
        if (FatEntry(image, layout, c) === 0 || oldClusters.includes(c))
            free.push(c);
    if (free.length < needed)
        throw new Error(`The disk has no room for ${dos.name} (${bytes.length} bytes).`);

    for (const c of oldClusters)
        SetFatEntry(image, layout, c, 0);
    free.forEach((c, i) => {
        SetFatEntry(image, layout, c, i + 1 < free.length ? free[i + 1] : EndOfChain);
        const start = layout.dataStart + (c - 2) * layout.clusterBytes;
        image.fill(0, start, start + layout.clusterBytes);
        image.set(bytes.subarray(i * layout.clusterBytes, (i + 1) * layout.clusterBytes), start);
    });
    const stamp = DosTime(now);
    image.fill(0, at, at + EntrySize);
    const padded = dos.base.padEnd(8) + dos.extension.padEnd(3);
    for (let i = 0; i < 11; ++i)
        image[at + i] = padded.charCodeAt(i);
    image[at + 11] = Attributes.Archive;
    PutWord(image, at + 14, stamp.time);
    PutWord(image, at + 16, stamp.date);
    PutWord(image, at + 18, stamp.date);
    PutWord(image, at + 22, stamp.time);
    PutWord(image, at + 24, stamp.date);
    PutWord(image, at + 26, free.length ? free[0] : 0);
    PutLong(image, at + 28, bytes.length);
    return dos.name;
}
