// The page's PC keeps time: logoglow, which waits 50 ms a frame through the
// BIOS (INT 15h AH=86h, counted in RTC interrupts), shows a frame every
// 50 ms, in real time and in the PC's own timer ticks. Environment as
// pc_page.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { OpenBooted, Pause } from "./pc_page.mjs";

const TickMs = 65536 / 1193182 * 1000;  // the BIOS timer tick at 0040:006Ch

test("logoglow's frames on the page come 50 ms apart, in real time and in the PC's timer ticks", async () => {
    const pc = await OpenBooted();
    try {
        // A frame reads and writes DAC entries 1 to 15 in turn; each write
        // of the DAC's write index 1 to port 3C8h is a frame's start.
        await pc.page.evaluate(() => {
            window.FrameStarts = [];
            const port = window.Emulator.v86.cpu.io.ports[0x3C8];
            const write = port.write8;
            port.write8 = function(index) {
                if (index === 1) {
                    const [b0, b1, b2, b3] = window.Emulator.read_memory(0x46C, 4);
                    const ticks = b0 | b1 << 8 | b2 << 16 | b3 << 24;
                    window.FrameStarts.push([performance.now(), ticks]);
                }
                return write.call(this, index);
            };
        });
        await pc.Click("#start-logoglow");
        await pc.WaitForScreen(rows => !rows.some(r => r.includes("A:\\>")) && rows.join("").trim() !== "", "the logo");
        await Pause(1000);
        const first = await pc.page.evaluate(() => window.FrameStarts.length);
        await Pause(10000);
        const frames = (await pc.page.evaluate(() => window.FrameStarts)).slice(first);
        await pc.Press("Space");
        await pc.WaitForText("Yep yep yep");

        const intervals = frames.length - 1;
        const [realStart, ticksStart] = frames[0];
        const [realEnd, ticksEnd] = frames.at(-1);
        const real = (realEnd - realStart) / intervals;
        const emulated = (ticksEnd - ticksStart) * TickMs / intervals;
        const gaps = frames.slice(1).map(([t], i) => t - frames[i][0]);
        console.log(`logoglow on the page: ${frames.length} frames, ${real.toFixed(2)} ms apart in real time, ` +
                    `${emulated.toFixed(2)} ms in timer ticks (${ticksEnd - ticksStart} ticks), ` +
                    `longest gap ${Math.max(...gaps).toFixed(1)} ms`);
        // The benchmark holds the wait to 2 %. Here the page shares the
        // machine with the other tests, and a busy machine was seen to add up
        // to 9 %; v86's own RTC timer makes the frames 22 to 30 % long, which
        // this bound still refuses.
        const Slack = 0.12;
        assert.ok(Math.abs(real / 50 - 1) <= Slack, `frames ${real.toFixed(2)} ms apart in real time, not 50`);
        assert.ok(Math.abs(emulated / 50 - 1) <= Slack, `frames ${emulated.toFixed(2)} ms apart in timer ticks, not 50`);
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});
