// What the page costs to load: at most 900 KB from a server that compresses
// nothing (the tests' own, web/serve.mjs) until the PC is ready and then at
// rest, with the release's font previewed, and the time to the prompt
// reported; the converter comes only when the visitor asks for something
// that needs it, and is reported apart; and a browser that cannot unpack
// the page's files is told so. Environment as pc_page.mjs.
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

test("the page loads and rests in at most 900 KB from a server that compresses nothing, the converter only when a visitor needs it", async () => {
    const pc = await OpenBooted({ onEachDocument: RecordReady });
    try {
        // At rest: the sample font's preview shown, and nothing more asked for.
        await pc.page.waitForSelector('#previews .preview[data-name="SAMPLE.FNT"][data-state="ready"]', { timeout: 30000 });
        await pc.page.waitForNetworkIdle({ idleTime: 1000, timeout: 30000 });
        const asked = new Set([pc.address, ...await pc.page.evaluate(() => window.AskedBeforeReady)]);
        const rest = [...pc.transfers.values()];
        for (const { url, headers } of rest)
            assert.equal(Object.keys(headers).find(h => h.toLowerCase() === "content-encoding"), undefined,
                         `the server compressed ${url}`);
        const boot = rest.filter(t => asked.has(t.url)), after = rest.filter(t => !asked.has(t.url));
        console.log(`page ready after ${pc.loadTime} ms; ${Sum(boot)} bytes transferred: ${Listed(boot)}`);
        console.log(`at rest: ${Sum(rest)} bytes, after the prompt ${Listed(after)}`);
        assert.ok(Sum(boot) <= MostBytes, `${Sum(boot)} bytes transferred by the prompt`);
        assert.ok(Sum(rest) <= MostBytes, `${Sum(rest)} bytes transferred at rest`);
        assert.ok(!rest.some(t => /converter\.(mjs|wasm)/.test(t.url)), `the converter came at rest: ${Listed(rest)}`);
        assert.equal(await pc.page.$eval("#converter-times", e => e.textContent), "");

        // A download in another format needs it.
        await pc.DownloadAs("SAMPLE.FNT", "psf.gz", "sample.psf.gz");
        const converter = [...pc.transfers.values()].filter(t => !rest.includes(t));
        console.log(`then the converter: ${Sum(converter)} bytes: ${Listed(converter)}; ` +
                    await pc.page.$eval("#converter-times", e => e.textContent));
        assert.ok(converter.some(t => t.url.endsWith("/converter.wasm.gz")), Listed(converter));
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
