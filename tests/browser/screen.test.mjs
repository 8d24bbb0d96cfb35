// The page on a phone and on a computer's screen: the PC's screen as wide as
// the page at 4:3, in whole multiples of its 720 pixels where there is room
// for more, nothing wider than the window, the Start buttons in the first
// screen, and the row of glyphedit's keys on a touch screen only. The
// screenshots stay in TEST_OUTPUT (default build/test-output) to be looked
// at; the one at 1280 x 800 is the README's picture of the page
// (docs/web-page.png). Environment as pc_page.mjs.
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
            // A visitor who has not scrolled sees how to begin (a window of
            // 1600 x 1200 has the screen at twice the size instead).
            for (const button of width < 1600 ? ["#start-glyphedit", "#start-logoglow"] : []) {
                const box = await pc.page.$eval(button, b => { const r = b.getBoundingClientRect(); return [r.top, r.bottom]; });
                assert.ok(box[0] >= 0 && box[1] <= height, `${button} is from ${box[0]} to ${box[1]}, in a window ${height} high`);
            }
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
            assert.deepEqual(shown.keys, touch ? ["Ctrl-Break", "Left", "Up", "Down", "Right", "Space", "Tab", "Shift-Tab",
                                                  "Home", "S", "L", "P", "Esc", "Enter"]
                                               : ["Ctrl-Break"]);
            fs.mkdirSync(Output, { recursive: true });
            await pc.page.evaluate(() => window.scrollTo(0, 0));
            await pc.page.screenshot({ path: path.join(Output, `page-${width}x${height}.png`) });
            if (width === 1280)
                fs.copyFileSync(path.join(Output, `page-${width}x${height}.png`), path.join(Output, "web-page.png"));
            assert.deepEqual(pc.problems, []);
        } finally {
            await pc.Close();
        }
    });
}
