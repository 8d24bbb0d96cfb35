// What the page costs to load: at most 900 KB from a server that compresses
// nothing (the tests' own, web/serve.mjs), with the time to the prompt
// reported; and a browser that cannot unpack the page's files is told so.
// Environment as pc_page.mjs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { OpenBooted, OpenPage } from "./pc_page.mjs";

const MostBytes = 900 * 1000;

test("the page loads in at most 900 KB from a server that compresses nothing", async () => {
    const pc = await OpenBooted();
    try {
        const transfers = [...pc.transfers.values()];
        for (const { url, headers } of transfers)
            assert.equal(Object.keys(headers).find(h => h.toLowerCase() === "content-encoding"), undefined,
                         `the server compressed ${url}`);
        const bytes = transfers.reduce((sum, t) => sum + t.bytes, 0);
        console.log(`page ready after ${pc.loadTime} ms; ${bytes} bytes transferred: ` +
                    transfers.map(t => `${new URL(t.url).pathname} ${t.bytes}`).join(", "));
        assert.ok(bytes <= MostBytes, `${bytes} bytes transferred`);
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
