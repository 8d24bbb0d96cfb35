// What the page costs to load: at most 900 KB from a server that compresses
// nothing (the tests' own, web/serve.mjs), with the time to the prompt
// reported; the converter, which comes only after the PC is ready, reported
// apart; and a browser that cannot unpack the page's files is told so.
// Environment as pc_page.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { OpenBooted, OpenPage } from "./pc_page.mjs";

const MostBytes = 900 * 1000;

// The files that the page had asked for when it said it was ready.
function RecordReady() {
    new MutationObserver((_, observer) => {
        if (document.getElementById("status")?.textContent.includes("ready")) {
            window.AskedBeforeReady = performance.getEntriesByType("resource").map(e => e.name);
            observer.disconnect();
        }
    }).observe(document, { subtree: true, childList: true, characterData: true });
}

const Listed = transfers => transfers.map(t => `${new URL(t.url).pathname} ${t.bytes}`).join(", ");
const Sum = transfers => transfers.reduce((sum, t) => sum + t.bytes, 0);

test("the page loads in at most 900 KB from a server that compresses nothing, the converter only after it is ready", async () => {
    const pc = await OpenBooted({ onEachDocument: RecordReady });
    try {
        await pc.page.waitForFunction(() => document.getElementById("converter-times").textContent !== "",
                                      { timeout: 30000 });
        const asked = new Set([pc.address, ...await pc.page.evaluate(() => window.AskedBeforeReady)]);
        const transfers = [...pc.transfers.values()];
        for (const { url, headers } of transfers)
            assert.equal(Object.keys(headers).find(h => h.toLowerCase() === "content-encoding"), undefined,
                         `the server compressed ${url}`);
        const boot = transfers.filter(t => asked.has(t.url)), converter = transfers.filter(t => !asked.has(t.url));
        console.log(`page ready after ${pc.loadTime} ms; ${Sum(boot)} bytes transferred: ${Listed(boot)}`);
        console.log(`then the converter: ${Sum(converter)} bytes: ${Listed(converter)}; ` +
                    await pc.page.$eval("#converter-times", e => e.textContent));
        assert.ok(Sum(boot) <= MostBytes, `${Sum(boot)} bytes transferred`);
        assert.ok(converter.some(t => t.url.endsWith("/converter.mjs")), "the converter came before the page was ready");
        assert.deepEqual(pc.problems, []);
    } finally {
        await pc.Close();
    }
});

test("a browser that cannot unpack the page's files is told so plainly", async () => {
    const pc = await OpenPage({ without: ["DecompressionStream"] });
    try {
        await pc.WaitForStatus("cannot start");
        assert.equal(await pc.page.$eval("#no-unpack", e => e.hidden), false);
        assert.match(await pc.page.$eval("#no-unpack", e => e.textContent), /cannot unpack/);
        assert.equal(await pc.page.$eval("#no-wasm", e => e.hidden), true);
    } finally {
        await pc.Close();
    }
});
