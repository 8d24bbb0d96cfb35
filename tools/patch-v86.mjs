// Mends v86 0.5.462's library for the page: each change replaces one piece
// of the library's text, which must occur exactly once; otherwise nothing is
// written and the build stops, since the change was written for that text.
// Usage: node patch-v86.mjs LIBV86.JS OUT.JS
import fs from "node:fs";

const Changes = [
    {
        // A text row is drawn in runs of one foreground colour, and a row
        // whose first colour was the last one of the row drawn before kept
        // that row's colours in its leading cells (the glyph grid of
        // glyphedit showed dots in the colour of the set pixels above them).
        // One statement starts each row without a run.
        what: "its text row drawing (colour runs)",
        from: "let Ia,Pa,Qa;",
        to: "let Ia,Pa,Qa;L=void 0;",
    },
    {
        // The RTC raised IRQ 8 only on whole milliseconds of Date.now() and
        // skipped every period that came due in between: about 800
        // interrupts a second instead of 1024, and SeaBIOS, which counts a
        // wait of INT 15h AH=86h in these interrupts, waited 30 % too long.
        // This timer runs on the emulator's clock (performance.now(), the
        // argument) and raises one interrupt for every period, the next one
        // due a period after the last, not after now. Behind by more than a
        // second (the browser stopped running the page, as in a hidden
        // tab), it starts afresh rather than race through the backlog. The
        // alarm and the update interrupt stay on the wall clock.
        what: "its RTC timer",
        from: "hb.prototype.timer=function(a){a=Date.now();this.rtc_time+=a-this.last_update;this.last_update=a;" +
              "this.periodic_interrupt&&this.next_interrupt<a?(this.cpu.device_raise_irq(8),this.cmos_c|=192," +
              "this.next_interrupt+=this.periodic_interrupt_time*Math.ceil((a-this.next_interrupt)/this.periodic_interrupt_time))" +
              ":this.next_interrupt_alarm&&this.next_interrupt_alarm<a?(this.cpu.device_raise_irq(8),this.cmos_c|=160," +
              "this.next_interrupt_alarm=0):this.update_interrupt&&this.update_interrupt_time<a&&(this.cpu.device_raise_irq(8),\n" +
              "this.cmos_c|=144,this.update_interrupt_time=a+1E3);let b=100;this.periodic_interrupt&&this.next_interrupt&&" +
              "(b=Math.min(b,Math.max(0,this.next_interrupt-a)));this.next_interrupt_alarm&&" +
              "(b=Math.min(b,Math.max(0,this.next_interrupt_alarm-a)));this.update_interrupt&&" +
              "(b=Math.min(b,Math.max(0,this.update_interrupt_time-a)));return b};",
        to: `hb.prototype.timer = function(now) {
    const wall = Date.now();
    this.rtc_time += wall - this.last_update;
    this.last_update = wall;
    if (this.periodic_interrupt && this.next_interrupt <= now) {
        if (now - this.next_interrupt > 1000)
            this.next_interrupt = now;
        this.cpu.device_raise_irq(8);
        this.cmos_c |= 192;
        this.next_interrupt += this.periodic_interrupt_time;
    } else if (this.next_interrupt_alarm && this.next_interrupt_alarm < wall) {
        this.cpu.device_raise_irq(8);
        this.cmos_c |= 160;
        this.next_interrupt_alarm = 0;
    } else if (this.update_interrupt && this.update_interrupt_time < wall) {
        this.cpu.device_raise_irq(8);
        this.cmos_c |= 144;
        this.update_interrupt_time = wall + 1000;
    }
    let wait = 100;
    if (this.periodic_interrupt)
        wait = Math.min(wait, Math.max(0, this.next_interrupt - now));
    if (this.next_interrupt_alarm)
        wait = Math.min(wait, Math.max(0, this.next_interrupt_alarm - wall));
    if (this.update_interrupt)
        wait = Math.min(wait, Math.max(0, this.update_interrupt_time - wall));
    return wait;
};`,
    },
    {
        // The periodic interrupt, switched on in register B, starts on the
        // same clock as the timer above.
        what: "its RTC register B",
        from: "this.cmos_b&64&&(this.next_interrupt=Date.now());",
        to: "this.cmos_b&64&&(this.next_interrupt=G.microtick());",
    },
];

const [input, output] = process.argv.slice(2);
let text = fs.readFileSync(input, "latin1");
for (const { what, from, to } of Changes) {
    const found = text.split(from).length - 1;
    if (found !== 1) {
        console.error(`patch-v86.mjs: v86's library is not the one expected (${what}: found ${found} times, not once)`);
        process.exit(1);
    }
    text = text.replace(from, () => to);
}
fs.writeFileSync(output, text, "latin1");
