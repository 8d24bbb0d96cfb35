// Benchmark of the console's 50 ms wait on the browser page, as
// tests/dos/wait_benchmark.sh runs it in DOSBox: WAITBNCH.COM, put on the
// floppy through the page, times 400 waits against the BIOS timer ticks.
// The ticks are held to real time as well, over the same run. Prints the
// mean wait and whether it lies within 2% of 50 ms; exits non-zero if not.
// Usage (after make web): node tests/browser/wait_benchmark.mjs [WAITBNCH.COM]
// with WEB_DIR (default build/web) and NPM_DIR (default build/npm).
import fs from "node:fs";
import path from "node:path";

process.env.WEB_DIR ||= "build/web";
process.env.NPM_DIR = path.resolve(process.env.NPM_DIR || "build/npm");
const { OpenBooted, Pause } = await import("./pc_page.mjs");
const TickMs = 65536 / 1193182 * 1000;

const program = fs.readFileSync(process.argv[2] || "build/dos/WAITBNCH.COM");
const pc = await OpenBooted();
let status = 1;
try {
    if (!/is on the floppy/.test(await pc.Upload("WAITBNCH.COM", program)))
        throw new Error(`the page did not take WAITBNCH.COM: ${await pc.Status()}`);
    const Clock = () => pc.page.evaluate(() => {
        const [b0, b1, b2, b3] = window.Emulator.read_memory(0x46C, 4);
        return [performance.now(), b0 | b1 << 8 | b2 << 16 | b3 << 24];
    });
    // The keys as pressed: the page's keyboard gives the PC no Shift of its
    // own, and DOS takes the names in either case.
    await pc.TypeOnPc("waitbnch ");
    await pc.page.keyboard.down("Shift");
    await pc.Press("Period");
    await pc.page.keyboard.up("Shift");
    await pc.TypeOnPc(" wait.txt\n");
    const start = await Clock();
    await pc.WaitForFile("WAIT.TXT", 60000);
    const end = await Clock();
    await pc.WaitForPrompt();
    const line = new TextDecoder().decode(await pc.Download("WAIT.TXT")).trim();
    // waits N ticks T mean_hundredths_ms H
    const [, waits, , ticks, , hundredths] = line.split(/\s+/).map(Number);
    if (!(hundredths > 0))
        throw new Error(`no result from WAITBNCH.COM: "${line}"`);
    const within = Math.abs(hundredths - 5000) <= 100;
    const tickRate = (end[1] - start[1]) * TickMs / (end[0] - start[0]);
    console.log(`page: ${waits} waits took ${ticks} ticks, mean wait ${(hundredths / 100).toFixed(2)} ms ` +
                `(${within ? "within" : "OUTSIDE"} 2% of 50 ms); the timer ticks ran at ` +
                `${(tickRate * 100).toFixed(1)}% of real time (a wait of ${(hundredths / 100 / tickRate).toFixed(2)} ms in real time)`);
    status = within && Math.abs(tickRate - 1) <= 0.02 ? 0 : 1;
} finally {
    await pc.Close();
}
await Pause(0);
process.exit(status);
