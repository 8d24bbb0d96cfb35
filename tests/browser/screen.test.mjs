// The page on a phone and on a computer's screen: the PC's screen as wide as
// the page at 4:3, in whole multiples of its 720 pixels where there is room
// for more, nothing wider than the window, and the row of glyphedit's keys
// on a touch screen only. The screenshots stay in TEST_OUTPUT (default
// build/test-output) to be looked at. Environment as pc_page.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { OpenBooted } from "./pc_page.mjs";

const Output = process.env.TEST_OUTPUT || "build/test-output";

for (const [width, height, touch, screenWidth] of [[390, 844, true, "column"], [1280, 800, false, 720],
                                                   [1600, 1200, false, 1440]]) {
    test(`the page at ${width} x ${height}${touch ? ", a touch screen" : ""}`, async () => {
        const pc = await OpenBooted({ viewport: { width, height, hasTouch: touch, isMobile: touch } });
        try {
            await pc.Click("#start-glyphedit");
            await pc.WaitForText("press any key");
            await pc.Press("Space");
            await pc.WaitForText("[Character Being Edited]");
            const shown = await pc.page.evaluate(() => {
                const canvas = document.querySelector("#screen canvas").getBoundingClientRect();
                const column = document.body.getBoundingClientRect();
                const style = getComputedStyle(document.body);
                return {
                    canvas: [canvas.left, canvas.width, canvas.height],
                    column: column.width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
                    pageWidth: document.documentElement.scrollWidth,
                    keys: [...document.querySelectorAll("#keys button")].filter(b => b.offsetParent).map(b => b.dataset.key),
                };
            });
            const [left, shownWidth, shownHeight] = shown.canvas;
            assert.equal(shownWidth, screenWidth === "column" ? shown.column : screenWidth, "the screen's width");
            assert.ok(Math.abs(shownHeight - shownWidth * 3 / 4) < 1, `the screen is ${shownWidth} x ${shownHeight}, not 4:3`);
            assert.ok(left >= 0 && left + shownWidth <= width, `the screen reaches from ${left} to ${left + shownWidth}`);
            assert.ok(shown.pageWidth <= width, `the page is ${shown.pageWidth} wide`);
            assert.deepEqual(shown.keys, touch ? ["Left", "Up", "Down", "Right", "Space", "Tab", "Shift-Tab", "Home",
                                                  "S", "L", "P", "Esc", "Enter", "Ctrl-Break"]
                                               : ["Ctrl-Break"]);
            fs.mkdirSync(Output, { recursive: true });
            await pc.page.evaluate(() => window.scrollTo(0, 0));
            await pc.page.screenshot({ path: path.join(Output, `page-${width}x${height}.png`) });
            assert.deepEqual(pc.problems, []);
        } finally {
            await pc.Close();
        }
    });
}
