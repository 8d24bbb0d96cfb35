// The page's converter laid out in a folder as the page serves it, for Node:
// web/converter.js with the packed.js it fetches through, the browser build's
// converter.mjs and its converter.wasm packed (from WASM_DIR, make wasm).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath, pathToFileURL } from "node:url";

const web = fileURLToPath(new URL("../../web/", import.meta.url));

// The folder and the address of its converter.js; remove(folder) when done.
export function LayOutConverter() {
    const wasm = process.env.WASM_DIR;
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "browser-fontconv-"));
    for (const file of ["converter.js", "packed.js"])
        fs.copyFileSync(path.join(web, file), path.join(folder, file));
    // The page's .js files are modules, which Node before 20.19 takes them
    // for only when their folder says so.
    fs.writeFileSync(path.join(folder, "package.json"), '{ "type": "module" }\n');
    fs.copyFileSync(path.join(wasm, "converter.mjs"), path.join(folder, "converter.mjs"));
    fs.writeFileSync(path.join(folder, "converter.wasm.gz"),
        zlib.gzipSync(fs.readFileSync(path.join(wasm, "converter.wasm")), { level: 9 }));
    return { folder, converter: pathToFileURL(path.join(folder, "converter.js")).href };
}

// The page fetches its packed files from its server; here they are files.
export const FetchFile = async url => new Response(fs.readFileSync(new URL(url)));
