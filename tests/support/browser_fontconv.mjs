// The browser build of the converter as a command, for the tests that hold it
// to fontconv: node browser_fontconv.mjs INPUT OUTPUT [--base FILE.f16]
// [--name NAME] [--scale N] converts through web/converter.js as the page
// does and, as fontconv, writes OUTPUT, puts the note or "fontconv: " and
// the refusal on standard error, and exits 0 or 1. The page's files come
// from WASM_DIR (make wasm) and web/, laid out as the page serves them.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath, pathToFileURL } from "node:url";

const web = fileURLToPath(new URL("../../web/", import.meta.url));
const wasm = process.env.WASM_DIR;
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "browser-fontconv-"));
try {
    for (const file of ["converter.js", "packed.js"])
        fs.copyFileSync(path.join(web, file), path.join(folder, file));
    // The page's .js files are modules, which Node before 20.19 takes them
    // for only when their folder says so.
    fs.writeFileSync(path.join(folder, "package.json"), '{ "type": "module" }\n');
    fs.copyFileSync(path.join(wasm, "converter.mjs"), path.join(folder, "converter.mjs"));
    fs.writeFileSync(path.join(folder, "converter.wasm.gz"),
        zlib.gzipSync(fs.readFileSync(path.join(wasm, "converter.wasm")), { level: 9 }));
    // The page fetches its packed files from its server; here they are files.
    globalThis.fetch = async url => new Response(fs.readFileSync(new URL(url)));

    const [input, output, ...options] = process.argv.slice(2);
    const request = { input: fs.readFileSync(input), inputName: input, outputName: output };
    for (let i = 0; i < options.length; i += 2) {
        const [option, value] = options.slice(i, i + 2);
        if (option === "--base")
            Object.assign(request, { base: fs.readFileSync(value), baseName: value });
        else if (option === "--name")
            request.name = value;
        else if (option === "--scale")
            request.scale = Number(value);
        else
            throw new Error(`browser_fontconv.mjs: unknown option ${option}`);
    }
    const { Convert } = await import(pathToFileURL(path.join(folder, "converter.js")).href);
    try {
        const { bytes, note } = await Convert(request);
        fs.writeFileSync(output, bytes);
        if (note)
            process.stderr.write(`${note}\n`);
    } catch (error) {
        process.stderr.write(`fontconv: ${error.message}\n`);
        process.exitCode = 1;
    }
} finally {
    fs.rmSync(folder, { recursive: true, force: true });
}
