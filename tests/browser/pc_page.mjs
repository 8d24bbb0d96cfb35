// The built page in headless Chromium, driven as a user drives it: clicks on
// its buttons, key presses on the focused screen, files chosen for upload,
// downloads kept, questions answered, reloads and later visits. Whatever the page does wrong on the way (a console error, a
// failed or outside request, an uncaught exception) is collected in problems.
//
// Each page opens in a browser context of its own (a fresh profile: its own
// storage, cache and downloads) of the one Chromium that a suite's run
// starts at its first page and ends after its last test.
//
// Environment: WEB_DIR (the built page), NPM_DIR (the npm folder with
// puppeteer-core), CHROMIUM (default /usr/bin/chromium), BROWSER_KEEP;
// DOS_PROGRAMS (the DOS build) for DosFile.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { after } from "node:test";
import { Serve } from "../../web/serve.mjs";

const require = createRequire(path.join(process.env.NPM_DIR, "package.json"));
const puppeteer = require("puppeteer-core");

export const Pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// A file of the DOS build (DOS_PROGRAMS), as the page's floppy gets it.
export const DosFile = name => new Uint8Array(fs.readFileSync(path.join(process.env.DOS_PROGRAMS, name)));

// glyphedit's character line: "(b1,b2,...,b16)" for the current glyph.
export const ByteLine = glyph => `(${[...glyph].join(",")})`;

// VIEWPORT as puppeteer takes it (hasTouch: a touch screen); WITHOUT names
// globals that the browser is to lack; FRAGMENT is the part after # of the
// address first opened (a link to a font); ON_EACH_DOCUMENT runs in the page
// before its own scripts, on every load.
// HOLD: a test of the URLs whose requests wait until the test lets them go
// (pc.LetGo()), as a slow network would keep them.
// The run's Chromium, started at the first page; its profile folder goes
// with it.
let running = null;
function Chromium() {
    running ??= (async () => {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pc-page-profile-"));
        const browser = await puppeteer.launch({
            executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
            headless: true,
            // As root Chromium runs only without its sandbox.
            args: ["--no-sandbox", "--disable-dev-shm-usage", `--user-data-dir=${profile}`],
        });
        return { browser, profile };
    })();
    return running;
}
after(async () => {
    if (running === null)
        return;
    const { browser, profile } = await running;
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
});

export async function OpenPage({ withoutWebAssembly = false, without = [], viewport = { width: 800, height: 1000 },
                                 fragment = "", onEachDocument = null, hold = null } = {}) {
    const { server, address } = await Serve(process.env.WEB_DIR);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pc-page-"));
    const context = await (await Chromium()).browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    const problems = [];
    page.on("console", m => { if (m.type() === "error" || m.type() === "warn") problems.push(`console ${m.type()}: ${m.text()}`); });
    page.on("pageerror", e => problems.push(`uncaught: ${e.message}`));
    page.on("requestfailed", r => problems.push(`request failed: ${r.url()}`));
    page.on("response", r => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
    await page.setRequestInterception(true);
    const held = [];
    const holding = { on: hold !== null };
    page.on("request", r => {
        if (holding.on && hold(r.url()))
            held.push(r);
        else if (r.url().startsWith(address) || r.url().startsWith("data:") || r.url().startsWith("blob:"))
            r.continue();
        else {
            problems.push(`outside request: ${r.url()}`);
            r.abort();
        }
    });
    const downloads = path.join(folder, "downloads");
    fs.mkdirSync(downloads);
    const cdp = await page.createCDPSession();
    // Each download that the browser has finished writing, by its name.
    await cdp.send("Browser.setDownloadBehavior",
                   { behavior: "allow", downloadPath: downloads, eventsEnabled: true, browserContextId: context.id });
    const downloading = new Map(), finished = [];
    cdp.on("Browser.downloadWillBegin", ({ guid, suggestedFilename }) => downloading.set(guid, suggestedFilename));
    cdp.on("Browser.downloadProgress", ({ guid, state }) => {
        if (state === "completed")
            finished.push(downloading.get(guid));
    });
    for (const name of withoutWebAssembly ? [...without, "WebAssembly"] : without)
        await page.evaluateOnNewDocument(name => { delete globalThis[name]; }, name);
    if (onEachDocument)
        await page.evaluateOnNewDocument(onEachDocument);
    // What came over the network: each response's bytes as received, body
    // and headers, and its headers.
    const transfers = new Map();
    await cdp.send("Network.enable");
    cdp.on("Network.responseReceived", ({ requestId, response }) => {
        if (response.url.startsWith("http"))
            transfers.set(requestId, { url: response.url, headers: response.headers, bytes: 0 });
    });
    cdp.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
        if (transfers.has(requestId))
            transfers.get(requestId).bytes = encodedDataLength;
    });
    const started = Date.now();
    await page.goto(address + fragment, { waitUntil: "load" });
    const pc = new PcPage(context, server, page, problems, folder, downloads, started);
    pc.address = address;
    pc.transfers = transfers;
    Object.assign(pc, { held, holding, finished });
    return pc;
}

class PcPage {
    constructor(context, server, page, problems, folder, downloads, started) {
        Object.assign(this, { context, server, page, problems, folder, downloads, started });
        // Every question the page asks, and the answers the test gives to its
        // confirm()s in turn (none given: Cancel). Leaving the page is always
        // let go ahead.
        this.dialogs = [];
        this.answers = [];
        page.on("dialog", dialog => {
            this.dialogs.push({ type: dialog.type(), message: dialog.message() });
            const yes = dialog.type() === "beforeunload" || (this.answers.shift() ?? false);
            (yes ? dialog.accept() : dialog.dismiss()).catch(() => {});
        });
    }

    // The held requests (OpenPage's HOLD) go ahead, and no more are held.
    LetGo() {
        this.holding.on = false;
        for (const request of this.held.splice(0))
            request.continue();
    }

    async Reload() {
        this.started = Date.now();
        await this.page.reload({ waitUntil: "load" });
    }

    // A later visit: the page left for another and opened again (at
    // FRAGMENT, a link to a font).
    async Visit(fragment = "") {
        await this.page.goto("about:blank");
        this.started = Date.now();
        await this.page.goto(this.address + fragment, { waitUntil: "load" });
    }

    // The page's folder (downloads, pictures) goes with its context, unless
    // BROWSER_KEEP=1 keeps it to look at.
    async Close() {
        await this.context.close();
        this.server.close();
        if (process.env.BROWSER_KEEP === "1")
            console.log(`kept ${this.folder}`);
        else
            fs.rmSync(this.folder, { recursive: true, force: true });
    }

    Status() { return this.page.$eval("#status", e => e.textContent); }

    async WaitForStatus(text, ms = 60000) {
        await this.page.waitForFunction(t => document.getElementById("status").textContent.includes(t),
                                        { timeout: ms }, text);
    }

    // The emulated text screen as 25 strings.
    Rows() { return this.page.evaluate(() => window.Emulator.screen_adapter.get_text_screen()); }

    async WaitForScreen(test, what, ms = 30000) {
        for (const end = Date.now() + ms; Date.now() < end; await Pause(100)) {
            const rows = await this.Rows();
            if (test(rows))
                return rows;
        }
        throw new Error(`the screen never showed ${what}:\n${(await this.Rows()).join("\n")}`);
    }

    WaitForText(text, ms) { return this.WaitForScreen(rows => rows.some(r => r.includes(text)), `"${text}"`, ms); }

    WaitForPrompt() {
        return this.WaitForScreen(rows => rows.some(r => /^A:\\>\s*$/.test(r)) , "the A:\\> prompt");
    }

    // Keys as the user presses them on the focused screen: names such as
    // "Space" or "ArrowRight" as puppeteer knows them, or text.
    async Press(...keys) {
        await this.page.focus("#screen");
        for (const key of keys) {
            await this.page.keyboard.press(key);
            await Pause(60);
        }
    }

    async TypeOnPc(text) {
        await this.page.focus("#screen");
        for (const c of text) {
            await this.page.keyboard.press(c === "\n" ? "Enter" : c);
            await Pause(60);
        }
    }

    Click(selector) { return this.page.click(selector); }

    // The button that does JOB ("download", "load" or "link") on the row of
    // the file NAME.
    // The list is drawn afresh when a file or its note changes: a button
    // found just before that is gone, and is found again.
    async Act(name, job) {
        for (let tries = 1; ; ++tries) {
            try {
                return await this.page.click(`#files tr[data-name="${name}"] button[name=${job}]`);
            } catch (error) {
                if (tries === 3 || !/detached/i.test(error.message))
                    throw error;
            }
        }
    }

    async Files() {
        return this.page.$$eval("#files tbody tr", rows => rows.map(r =>
            ({ name: r.dataset.name, size: Number(r.children[1].textContent) })));
    }

    async WaitForFile(name, ms = 30000) {
        await this.page.waitForSelector(`#files tr[data-name="${name}"]`, { timeout: ms });
    }

    // Chooses a file of the user's disk for upload: the name the page
    // suggests for it and what the page says.
    async Choose(localName, bytes) {
        this.chosen = (this.chosen ?? 0) + 1;
        const file = path.join(this.folder, "chosen", String(this.chosen), localName);
        fs.mkdirSync(path.dirname(file), { recursive: true });
        fs.writeFileSync(file, bytes);
        const input = await this.page.$("#upload-file");
        await input.uploadFile(file);
        await this.page.waitForFunction(() => document.getElementById("upload-name").value !== "");
        return { name: await this.page.$eval("#upload-name", e => e.value), status: await this.Status() };
    }

    // Chooses a file of the user's disk and puts it on the floppy under a name.
    async Upload(localName, bytes, floppyName) {
        await this.page.$eval("#upload-name", e => { e.value = ""; });
        await this.Choose(localName, bytes);
        if (floppyName !== undefined)
            await this.page.$eval("#upload-name", (e, v) => { e.value = v; }, floppyName);
        await this.Click("#upload");
        await this.WaitForPut();
        return this.Status();
    }

    // The line once Put on the floppy is done.
    async WaitForPut() {
        await this.page.waitForFunction(() => !/^(Putting|Working out a name)/.test(document.getElementById("status").textContent));
    }

    async Download(name, ms = 10000) {
        return this.DownloadAs(name, null, name, ms);
    }

    // A font file downloaded in the format of EXTENSION (its choice beside
    // Download), which arrives as the file SAVED.
    async DownloadAs(name, extension, saved, ms = 10000) {
        const target = path.join(this.downloads, saved);
        fs.rmSync(target, { force: true });
        if (extension !== null)
            await this.page.select(`#files tr[data-name="${name}"] select.format`, extension);
        const before = this.finished.length;
        await this.Act(name, "download");
        for (const end = Date.now() + ms; Date.now() < end; await Pause(100))
            if (this.finished.slice(before).includes(saved))
                return new Uint8Array(fs.readFileSync(target));
        throw new Error(`the download of ${name} as ${saved} never arrived`);
    }

    // The floppy as the PC has it now.
    async Floppy() {
        const text = await this.page.evaluate(() => {
            const disk = window.Emulator.get_disk_fda();
            let binary = "";
            for (let i = 0; i < disk.length; i += 8192)
                binary += String.fromCharCode(...disk.subarray(i, i + 8192));
            return btoa(binary);
        });
        return new Uint8Array(Buffer.from(text, "base64"));
    }

    // The emulator's canvas as a PNG file, pixel for pixel.
    async Canvas(file) {
        const url = await this.page.$eval("#screen canvas", c => c.toDataURL("image/png"));
        const bytes = Buffer.from(url.slice(url.indexOf(",") + 1), "base64");
        if (file)
            fs.writeFileSync(file, bytes);
        return bytes;
    }

    // A canvas that has stopped changing: two pictures 300 ms apart the same.
    async SettledCanvas(file) {
        let last = await this.Canvas();
        for (let i = 0; i < 50; ++i) {
            await Pause(300);
            const now = await this.Canvas();
            if (now.equals(last)) {
                fs.writeFileSync(file, now);
                return now;
            }
            last = now;
        }
        throw new Error("the canvas never settled");
    }
}

// The page opened and FreeDOS at its prompt; loadTime is the time from the
// start of the page's loading to its "ready".
export async function OpenBooted(options) {
    const pc = await OpenPage(options);
    await pc.WaitForStatus("ready");
    pc.loadTime = Date.now() - pc.started;
    await pc.WaitForPrompt();
    return pc;
}
