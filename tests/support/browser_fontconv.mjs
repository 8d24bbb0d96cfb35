// The browser build of the converter as a command, for the tests that hold it
// to fontconv: node browser_fontconv.mjs INPUT OUTPUT [--base FILE.f16]
// [--name NAME] [--scale N] [--codepage N] converts through web/converter.js as the page
// does and, as fontconv, writes OUTPUT, puts the note or "fontconv: " and
// the refusal on standard error, and exits 0 or 1. The page's files come
// from WASM_DIR (make wasm) and web/, laid out as the page serves them.
import fs from "node:fs";
import { FetchFile, LayOutConverter } from "./converter_folder.mjs";

const { folder, converter } = LayOutConverter();
try {
    globalThis.fetch = FetchFile;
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
        else if (option === "--codepage")
            request.codePage = Number(value);
        else
            throw new Error(`browser_fontconv.mjs: unknown option ${option}`);
    }
    const { Convert } = await import(converter);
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
