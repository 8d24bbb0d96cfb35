// web/converter.js under Node: a load of the converter that failed (the
// network gone after the page came) is tried again at the next call, and
// the conversion then works.
import assert from "node:assert/strict";
import fs from "node:fs";
import test from "node:test";
import { FetchFile, LayOutConverter } from "./support/converter_folder.mjs";

test("a failed load of the converter is tried again by the next conversion", async () => {
    const { folder, converter } = LayOutConverter();
    try {
        let fetches = 0;
        globalThis.fetch = async url => {
            if (++fetches === 1)
                throw new TypeError("Failed to fetch");
            return FetchFile(url);
        };
        const { Convert } = await import(converter);
        const job = { input: new Uint8Array(3568), inputName: "EMPTY.FNT", outputName: "empty.fnt" };
        await assert.rejects(Convert(job), /Failed to fetch/);
        const { bytes } = await Convert(job);
        assert.equal(bytes.length, 3568);
        assert.equal(fetches, 2);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
});
