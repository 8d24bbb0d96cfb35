// The converter as the page uses it: loaded the first time a preview or a
// conversion needs it, never while the PC boots; the time its load and its
// first conversion took; and the PC's own font, which gives the codes that
// a font file lacks.
let Loading = null;
const Times = { load: null, first: null };
let Told = () => {};

// told(times) hears each new time: { load, first } in milliseconds.
export function OnTimes(told) {
    Told = told;
}

function Load() {
    if (!Loading) {
        const start = performance.now();
        Loading = import("./converter.js").then(async converter => {
            await converter.LoadConverter();
            Times.load = performance.now() - start;
            Told({ ...Times });
            return converter;
        });
        // A failed load may be tried again at the next need.
        Loading.catch(() => { Loading = null; });
    }
    return Loading;
}

export async function FormatOf(name) {
    return (await Load()).FormatOfName(name);
}

// converter.js's Convert: { bytes, note }, or an Error with its one line.
export async function Convert(job) {
    const converter = await Load();
    const start = performance.now();
    const result = await converter.Convert(job);
    if (Times.first === null) {
        Times.first = performance.now() - start;
        Told({ ...Times });
    }
    return result;
}

// The adapter's font as the PC has it now: plane 2 of the emulated VGA holds
// each character's glyph at its code times 32, of which a text mode of 16
// scan lines uses the first 16 bytes.
export function PcFont(emulator) {
    const plane2 = emulator.v86.cpu.devices.vga.plane2;
    const font = new Uint8Array(256 * 16);
    for (let code = 0; code < 256; ++code)
        font.set(plane2.subarray(code * 32, code * 32 + 16), code * 16);
    return font;
}
