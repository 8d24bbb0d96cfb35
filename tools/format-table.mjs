// Writes the page's module of the converter's tables, format-table.js: the
// font file's size, the code pages and the font formats as the browser build
// exports them (PageTables, tools/fontconv/browser_converter.cpp, from the
// table of fontformats/font_formats.cpp), so that the page draws its lists
// at rest without loading the converter.
// Usage: node format-table.mjs WASM_DIR OUTPUT
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [wasm, output] = process.argv.slice(2);
const { default: CreateConverter } = await import(pathToFileURL(path.resolve(wasm, "converter.mjs")).href);
const converter = await CreateConverter({ wasmBinary: fs.readFileSync(path.join(wasm, "converter.wasm")) });
const { fontFileBytes, codePages, formats } = JSON.parse(converter.UTF8ToString(converter._PageTables()));
fs.writeFileSync(output, `// Made by tools/format-table.mjs from the converter's tables when the page is built.
// The font file as glyphedit writes it: its rows in the list are the files of exactly this size.
export const FontFileBytes = ${fontFileBytes};
// The code pages that the converter takes, 437 first.
export const CodePages = ${JSON.stringify(codePages)};
// Each format: its name, what the page says a file of it is, the extensions
// that other files have too, and its download choice (label, extension) if
// the page offers one, in the order the page lists them.
export const Formats = [
${formats.map(format => `    ${JSON.stringify(format)},`).join("\n")}
];
`);
