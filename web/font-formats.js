// What the page calls each of the converter's formats, and the file names
// it gives and takes: the formats a font file downloads as, the words that
// say what an upload was, and which extensions only fonts have. The formats
// and the font file's size are the converter's table (format-table.js, which
// the page's build writes from it).
import { Formats } from "./format-table.js";

export { FontFileBytes } from "./format-table.js";

// The download choices, the font file itself first; short, so that a row
// with them fits a phone's width.
export const Downloads = Formats.filter(format => format.label)
    .map(({ label, download }) => ({ label, extension: download }));

// A converted download is named after the file, in lower case, with the
// format's extension (SAMPLE.FNT gives sample.psf.gz): the C or Pascal
// identifier and the BDF or TrueType family come from that name, and a
// DOS program's is the font file's 8.3 name (sample.com).
export function DownloadName(name, extension) {
    const dot = name.indexOf(".");
    return `${(dot < 0 ? name : name.slice(0, dot)).toLowerCase()}.${extension}`;
}

// What the page says a file of each format is.
const Words = new Map(Formats.map(format => [format.name, format.words]));
export const FormatWords = format => Words.get(format) ?? `a ${format} font`;

// Extensions that ordinary files have as well as fonts: a README.TXT, a
// Pascal program or a DOS program (.COM, which the converter only writes)
// goes on the floppy as it is unless the converter reads it as a font.
// Every other extension the converter knows, and anything under .gz, is a
// font's.
const Ordinary = new Set(Formats.flatMap(format => format.ordinaryExtensions));

export function OnlyFontsUse(name) {
    const lower = name.toLowerCase();
    if (lower.endsWith(".gz"))
        return true;
    const dot = lower.lastIndexOf(".");
    return dot > 0 && !Ordinary.has(lower.slice(dot + 1));
}

// The name a font of another format gets on the floppy: its own name
// without the format's extension (and .gz), as a .FNT.
export function FontFileName(localName) {
    const stem = localName.replace(/\.gz$/i, "");
    const dot = stem.lastIndexOf(".");
    return `${dot > 0 ? stem.slice(0, dot) : stem}.fnt`;
}

// The name the converter reads a font file under: a file of the font
// file's size is glyphedit's font whatever its extension, as glyphedit
// itself takes it.
export function AsFontFile(name) {
    const dot = name.lastIndexOf(".");
    return `${dot < 0 ? name : name.slice(0, dot)}.FNT`;
}
