// The font that the VGA BIOS loads into the adapter for its text modes of
// 16 scan lines, as a raw 256 x 16 font: node bios-font.mjs VGABIOS OUT.
// The BIOS holds it as a table of 256 glyphs of 16 bytes; it is the one
// place in the BIOS where code 0 and the space are blank, code 219 is the
// full block and A is not. The page's previews of the release's fonts are
// made with it at build time, as the PC would make them from its plane 2
// (the browser test holds the two to each other).
import fs from "node:fs";

const [bios, out] = process.argv.slice(2);
const bytes = fs.readFileSync(bios);
const Glyph = (at, code) => bytes.subarray(at + code * 16, at + code * 16 + 16);
const Blank = glyph => glyph.every(b => b === 0);
const found = [];
for (let at = 0; at + 4096 <= bytes.length; ++at)
    if (Blank(Glyph(at, 0)) && Blank(Glyph(at, 32)) && Glyph(at, 219).every(b => b === 0xFF) && !Blank(Glyph(at, 65)))
        found.push(at);
if (found.length !== 1) {
    console.error(`bios-font.mjs: ${bios} has ${found.length} tables that look like its 8 x 16 font, not one`);
    process.exit(1);
}
fs.writeFileSync(out, bytes.subarray(found[0], found[0] + 4096));
