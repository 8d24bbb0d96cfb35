// The emulated PC, and every place where the page touches v86: the machine
// started from the BIOS files and the floppy image, its screen's text, the
// BIOS data area read for the cursor and the keyboard buffer, keys typed or
// sent as scan codes, the keyboard given to the focused screen or taken
// from it, the floppy's bytes and the adapter's font.

// The BIOS data area (segment 0040h) as the page reads it.
const CursorPosition = 0x450;   // column, then row, of page 0's cursor
const KeyBufferHead = 0x41A;    // head, then tail: offsets of the 16-word buffer
const KeyBufferMask = 0x1F;     // 32 bytes, two a key

export const Pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// The PC booting from the floppy IMAGE, with its screen in the element
// SCREEN; resolves once v86 is ready to run.
export async function StartPc({ wasm, bios, vgaBios, image, screen }) {
    const emulator = new V86({
        wasm_fn: async imports => (await WebAssembly.instantiate(wasm, imports)).instance.exports,
        bios: { buffer: bios },
        vga_bios: { buffer: vgaBios },
        fda: { buffer: image.buffer },
        boot_order: 0x321,
        memory_size: 16 * 1024 * 1024,
        screen: { container: screen, use_graphical_text: true },
        disable_speaker: true,
        disable_mouse: true,
        autostart: true,
    });
    // Reachable from the browser's console, and so from the tests.
    window.Emulator = emulator;
    emulator.keyboard_set_enabled(false);
    await new Promise(resolve => emulator.add_listener("emulator-ready", resolve));
    return new Pc(emulator);
}

class Pc {
    constructor(emulator) {
        this.emulator = emulator;
        this.keyboard = false;
    }

    // The floppy image as the PC reads and writes it, in place.
    Disk() { return this.emulator.get_disk_fda(); }

    // The text page as the user sees it, 25 rows of 80 characters, as the
    // emulator's screen keeps it (the adapter's memory is not the CPU's RAM).
    Rows() { return this.emulator.screen_adapter.get_text_screen(); }

    Cursor() {
        const [column, row] = this.emulator.read_memory(CursorPosition, 2);
        return { column, row };
    }

    // What stands left of the cursor on its row.
    BeforeCursor() {
        const { column, row } = this.Cursor();
        return row < 25 ? this.Rows()[row].slice(0, column) : "";
    }

    // The row above the cursor's, where a program's last line stands once
    // DOS has moved to the next.
    RowAboveCursor() {
        return this.Rows()[Math.max(this.Cursor().row - 1, 0)];
    }

    Shows(text) { return this.Rows().some(row => row.includes(text)); }

    // The keyboard as the user's keys reach the PC (only while the screen
    // has the focus and the page is not writing the floppy).
    SetKeyboard(enabled) {
        this.keyboard = enabled;
        this.emulator.keyboard_set_enabled(enabled);
    }

    SendScancodes(codes) { this.emulator.keyboard_send_scancodes(codes); }

    // Keys go into the BIOS's 15-key buffer; more at once would be lost, so
    // the next key waits until the buffer is nearly empty.
    async Type(text) {
        for (const c of text) {
            while (this.KeysWaiting() >= 4)
                await Pause(20);
            // v86 types only while its keyboard listens to the page's keys.
            this.emulator.keyboard_set_enabled(true);
            this.emulator.keyboard_send_text(c);
            this.emulator.keyboard_set_enabled(this.keyboard);
            await Pause(10);
        }
    }

    KeysWaiting() {
        const [head, , tail] = this.emulator.read_memory(KeyBufferHead, 4);
        return ((tail - head) & KeyBufferMask) / 2;
    }

    async WaitFor(test, what, ms = 30000) {
        for (const end = Date.now() + ms; Date.now() < end; await Pause(50))
            if (test())
                return;
        throw new Error(`The PC did not show ${what}.`);
    }

    // The adapter's font as the PC has it now: plane 2 of the emulated VGA
    // holds each character's glyph at its code times 32, of which a text
    // mode of 16 scan lines uses the first 16 bytes.
    Font() {
        const plane2 = this.emulator.v86.cpu.devices.vga.plane2;
        const font = new Uint8Array(256 * 16);
        for (let code = 0; code < 256; ++code)
            font.set(plane2.subarray(code * 32, code * 32 + 16), code * 16);
        return font;
    }
}
