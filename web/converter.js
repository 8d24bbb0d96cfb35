// The font converter of the page: fontconv's conversion steps, compiled from
// the same C++ sources (tools/fontconv/browser_converter.cpp), loaded the
// first time a conversion is asked for, never while the PC boots; and the
// time its load and its first conversion took. Its .wasm is served packed,
// as the page's other large files.
import { FetchPacked } from "./packed.js";

let loading = null;
let converter = null;
const Times = { load: null, first: null };
let told = () => {};

// told(times) hears each new time: { load, first } in milliseconds.
export function OnTimes(listener) {
    told = listener;
}

// Loads the converter the first time it is called; later calls return the
// same promise. A load that failed (the network gone) is tried afresh by
// the next call.
export function LoadConverter() {
    loading ??= (async () => {
        const start = performance.now();
        const [{ default: CreateConverter }, wasmBinary] = await Promise.all([
            import("./converter.mjs"),
            FetchPacked(new URL("converter.wasm", import.meta.url).href),
        ]);
        converter = await CreateConverter({ wasmBinary });
        Times.load = performance.now() - start;
        told({ ...Times });
    })().catch(error => {
        loading = null;
        throw error;
    });
    return loading;
}

// The module's memory for the time of one call: bytes and strings copied in,
// freed when the call is done.
function Arguments() {
    const blocks = [];
    const Bytes = bytes => {
        const at = converter._malloc(Math.max(bytes.length, 1));
        blocks.push(at);
        converter.HEAPU8.set(bytes, at);
        return at;
    };
    return {
        Bytes,
        Text: text => Bytes(new Uint8Array([...new TextEncoder().encode(text), 0])),
        Free: () => blocks.forEach(at => converter._free(at)),
    };
}

// One conversion, as `fontconv [--base BASE] [--name NAME] [--scale N]
// [--codepage N] INPUT OUTPUT` makes it; base is a raw 256 x 16 font, named
// in the note by baseName. Resolves { bytes, note, codePage }, codePage the
// one the conversion was in; rejects with fontconv's one line.
export async function Convert({ input, inputName, outputName, base, baseName = "the PC's font", name, scale, codePage }) {
    await LoadConverter();
    const start = performance.now();
    const memory = Arguments();
    try {
        const status = converter._ConvertFont(
            memory.Bytes(input), input.length, memory.Text(inputName), memory.Text(outputName),
            base ? memory.Bytes(base) : 0, base ? base.length : 0, memory.Text(baseName),
            name === undefined ? 0 : memory.Text(name), scale ?? 0, codePage ?? 0);
        if (status !== 0)
            throw new Error(converter.UTF8ToString(converter._ResultError()));
        const at = converter._ResultBytes();
        const result = {
            bytes: converter.HEAPU8.slice(at, at + converter._ResultSize()),
            note: converter.UTF8ToString(converter._ResultNote()),
            codePage: converter._ResultCodePage(),
        };
        if (Times.first === null) {
            Times.first = performance.now() - start;
            told({ ...Times });
        }
        return result;
    } finally {
        memory.Free();
    }
}

// The converter's tables that the page lists, which the page's build
// writes into format-table.js (tools/format-table.mjs): { fontFileBytes,
// codePages (437 first), formats: [{ name, words, ordinaryExtensions,
// label, download }] }.
export async function Tables() {
    await LoadConverter();
    return JSON.parse(converter.UTF8ToString(converter._PageTables()));
}

// fontconv's name of the format that a file name's extension (also under
// .gz) means, or null.
export async function FormatOfName(name) {
    await LoadConverter();
    const memory = Arguments();
    try {
        return converter.UTF8ToString(converter._FormatOfName(memory.Text(name))) || null;
    } finally {
        memory.Free();
    }
}
