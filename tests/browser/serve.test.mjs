// make serve-web's server (web/serve.mjs run as a program) sent requests as
// raw bytes, as a hostile or broken client may: a malformed one gets 400 and
// the server goes on serving, and no path, decoded or not, reaches a file
// outside the folder it serves. The folder is a private one, with a secret
// beside it and links inside it that point out.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";

const Server = fileURLToPath(new URL("../../web/serve.mjs", import.meta.url));
const Secret = "the secret beside the served folder";

function Folder() {
    const base = fs.mkdtempSync(path.join(os.tmpdir(), "serve-"));
    const root = path.join(base, "web");
    fs.mkdirSync(path.join(root, "sub"), { recursive: true });
    fs.writeFileSync(path.join(base, "secret.txt"), Secret);
    fs.writeFileSync(path.join(root, "index.html"), "<p>the page</p>");
    fs.writeFileSync(path.join(root, "sub", "a.txt"), "a file in a folder");
    fs.symlinkSync(path.join(base, "secret.txt"), path.join(root, "link.txt"));
    fs.symlinkSync(base, path.join(root, "outside"));
    return { base, root };
}

async function Start(root) {
    const child = spawn(process.execPath, [Server, root, "0"], { stdio: ["ignore", "pipe", "pipe"] });
    let errors = "";
    child.stderr.on("data", d => { errors += d; });
    const line = await new Promise((resolve, reject) => {
        child.stdout.once("data", d => resolve(String(d)));
        child.once("exit", code => reject(new Error(`the server exited (${code}): ${errors}`)));
    });
    return { child, port: Number(/127\.0\.0\.1:(\d+)/.exec(line)[1]), errors: () => errors };
}

// One request as it is written, and the status and body of the answer.
function Request(port, target) {
    return new Promise((resolve, reject) => {
        const socket = net.connect(port, "127.0.0.1");
        const chunks = [];
        socket.on("data", d => chunks.push(d));
        socket.on("error", reject);
        socket.on("end", () => {
            const text = Buffer.concat(chunks).toString("latin1");
            const head = text.slice(0, text.indexOf("\r\n\r\n"));
            resolve({ status: Number(/^HTTP\/1\.1 (\d+)/.exec(text)?.[1]), body: text.slice(text.indexOf("\r\n\r\n") + 4),
                      type: /^content-type: (.*)$/im.exec(head)?.[1] });
        });
        socket.write(`GET ${target} HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    });
}

const Answer = ({ status, body }) => ({ status, body });

test("a malformed request gets 400 and the server goes on serving", async () => {
    const { base, root } = Folder();
    const server = await Start(root);
    try {
        for (const target of ["/%E0%A4%A", "/%", "/%zz.html", "/sub/%C0%AF", "/index.html%00.txt"])
            assert.equal((await Request(server.port, target)).status, 400, target);
        assert.deepEqual(Answer(await Request(server.port, "/")), { status: 200, body: "<p>the page</p>" });
        assert.deepEqual(Answer(await Request(server.port, "/sub/a.txt")), { status: 200, body: "a file in a folder" });
        assert.equal((await Request(server.port, "/nothing.js")).status, 404);
        assert.equal(server.child.exitCode, null, server.errors());
    } finally {
        server.child.kill();
        fs.rmSync(base, { recursive: true, force: true });
    }
});

test("no path reaches a file outside the served folder", async () => {
    const { base, root } = Folder();
    const server = await Start(root);
    const secret = path.join(base, "secret.txt");
    try {
        const targets = [
            "/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E/secret.txt",
            "/..%2fsecret.txt", "/..%2Fsecret.txt", "/sub/..%2F..%2Fsecret.txt", "/%2e%2e%2fsecret.txt",
            "/..%5csecret.txt", "/..\\secret.txt", "/%252e%252e/secret.txt", "/.%2e/secret.txt",
            secret, "/" + secret, "//" + secret.slice(1), "/%2F" + secret.slice(1).replaceAll("/", "%2F"),
            encodeURIComponent(secret), `http://127.0.0.1${"/../secret.txt"}`,
            "/link.txt", "/outside/secret.txt", "/outside/web/../secret.txt",
        ];
        for (const target of targets) {
            const { status, body } = await Request(server.port, target);
            assert.ok(status === 400 || status === 404, `${target}: ${status}`);
            assert.ok(!body.includes(Secret), `${target} served the secret`);
        }
        assert.equal((await Request(server.port, "/index.html")).status, 200);
        assert.equal(server.child.exitCode, null, server.errors());
    } finally {
        server.child.kill();
        fs.rmSync(base, { recursive: true, force: true });
    }
});

// The files that the server's process has open now.
const OpenFiles = pid => fs.readdirSync(`/proc/${pid}/fd`).length;

// A download of TARGET that the client aborts once the first bytes came.
function Aborted(port, target) {
    return new Promise((resolve, reject) => {
        const socket = net.connect(port, "127.0.0.1");
        socket.once("data", () => {
            socket.destroy();
            resolve();
        });
        socket.on("error", reject);
        socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`);
    });
}

test("a thousand downloads aborted leave no file open, and the server goes on serving", async () => {
    const { base, root } = Folder();
    // Larger than what the sockets take at once, so that each download is
    // still being read when it is aborted.
    fs.writeFileSync(path.join(root, "large.bin"), Buffer.alloc(8 << 20, 7));
    const server = await Start(root);
    try {
        assert.equal((await Request(server.port, "/sub/a.txt")).status, 200);
        const before = OpenFiles(server.child.pid);
        for (let batch = 0; batch < 1000; batch += 50)
            await Promise.all(Array.from({ length: 50 }, () => Aborted(server.port, "/large.bin")));
        // The server closes each file when it hears of the abort.
        let open = OpenFiles(server.child.pid);
        for (const end = Date.now() + 20000; open > before + 2 && Date.now() < end; open = OpenFiles(server.child.pid))
            await new Promise(resolve => setTimeout(resolve, 100));
        assert.ok(open <= before + 2, `${open} files open after 1000 aborted downloads, ${before} before`);
        assert.deepEqual(Answer(await Request(server.port, "/sub/a.txt")), { status: 200, body: "a file in a folder" });
        assert.equal(server.child.exitCode, null, server.errors());
    } finally {
        server.child.kill();
        fs.rmSync(base, { recursive: true, force: true });
    }
});

test("each file is sent with its type: a licence as text", async () => {
    const { base, root } = Folder();
    fs.writeFileSync(path.join(root, "groups.json"), "{}");
    const server = await Start(root);
    try {
        for (const [target, type] of [["/sub/a.txt", "text/plain; charset=utf-8"], ["/groups.json", "application/json"],
                                      ["/index.html", "text/html; charset=utf-8"]])
            assert.equal((await Request(server.port, target)).type, type, target);
    } finally {
        server.child.kill();
        fs.rmSync(base, { recursive: true, force: true });
    }
});
