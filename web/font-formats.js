// What the page calls each of the converter's formats, and the file names
// it gives and takes: the formats a font file downloads as, the words that
// say what an upload was, and which extensions only fonts have. The formats
// themselves are the converter's alone (converter.js).

// The font file as glyphedit writes it: its rows in the list are the files
// of exactly this size.
export const FontFileBytes = 3568;

// The download choices, the font file itself first; short, so that a row
// with them fits a phone's width.
export const Downloads = [
    { label: "FNT", extension: "fnt" },
    { label: "PSF", extension: "psf.gz" },
    { label: "BDF", extension: "bdf" },
    { label: "PNG sheet", extension: "png" },
    { label: "TrueType", extension: "ttf" },
    { label: "F16", extension: "f16" },
    { label: "Unifont hex", extension: "hex" },
    { label: "Text drawing", extension: "draw" },
    { label: "C", extension: "c" },
    { label: "Pascal", extension: "pas" },
    { label: "DOS .COM", extension: "com" },
];

// A converted download is named after the file, in lower case, with the
// format's extension (SAMPLE.FNT gives sample.psf.gz): the C or Pascal
// identifier and the BDF or TrueType family come from that name, and a
// DOS program's is the font file's 8.3 name (sample.com).
export function DownloadName(name, extension) {
    const dot = name.indexOf(".");
    return `${(dot < 0 ? name : name.slice(0, dot)).toLowerCase()}.${extension}`;
}

// What the page says a file of each format is.
const Words = {
    fnt: "a glyphedit font file", raw: "a raw font", psf2: "a PSF font", bdf: "a BDF font",
    png: "a PNG glyph sheet", pascal: "a Pascal font constant", c: "a C font array",
    ttf: "a TrueType font", hex: "a Unifont hex font", draw: "a text drawing of a font",
    cpi: "a DOS code-page font file",
};
export const FormatWords = format => Words[format] ?? `a ${format} font`;

// Extensions that ordinary files have as well as fonts: a README.TXT, a
// Pascal program or a DOS program (.COM, which the converter only writes)
// goes on the floppy as it is unless the converter reads it as a font.
// Every other extension the converter knows, and anything under .gz, is a
// font's.
const Ordinary = new Set(["txt", "c", "h", "pas", "bin", "com"]);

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
