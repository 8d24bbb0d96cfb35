// A static file server for the built page, on this machine only:
// node serve.mjs FOLDER [PORT]. Port 0 takes a free one; the first line
// printed is the page's address.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { pipeline } from "node:stream";

// What the browser is told each file is: a licence (.txt) shows as text.
const Types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".css": "text/css", ".wasm": "application/wasm", ".txt": "text/plain; charset=utf-8",
                ".json": "application/json", ".png": "image/png", ".ttf": "font/ttf", ".gz": "application/gzip" };

// The file that a request's path names inside root, or why there is none.
// Each part of the path is decoded on its own, so an encoded slash, a
// backslash or a NUL (which would let one part reach another folder) is a
// bad request; "." and ".." are too, and so is whatever a link reaches
// outside root.
function Resolve(root, url) {
    const raw = url.split("?")[0];
    if (!raw.startsWith("/"))
        return { status: 400 };
    const parts = [];
    for (const encoded of raw.split("/").slice(1)) {
        let part;
        try {
            part = decodeURIComponent(encoded);
        } catch {
            return { status: 400 };
        }
        if (/[/\\\0]/.test(part) || part === "." || part === "..")
            return { status: 400 };
        parts.push(part);
    }
    if (parts.at(-1) === "")
        parts[parts.length - 1] = "index.html";
    if (parts.slice(0, -1).includes(""))
        return { status: 400 };
    let file;
    try {
        file = fs.realpathSync(path.join(root, ...parts));
    } catch {
        return { status: 404 };
    }
    if (!file.startsWith(root + path.sep) || !fs.statSync(file).isFile())
        return { status: 404 };
    return { status: 200, file };
}

export function Serve(folder, port = 0) {
    const root = fs.realpathSync(folder);
    const server = http.createServer((request, response) => {
        const { status, file } = Resolve(root, request.url);
        if (status !== 200) {
            response.writeHead(status, { "Content-Type": "text/plain" }).end(status === 400 ? "bad request" : "not found");
            return;
        }
        response.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream" });
        // A download that the browser aborts (a reload during the page's
        // load), or a file that cannot be read, ends both streams, and so
        // closes the file.
        pipeline(fs.createReadStream(file), response, () => {});
    });
    return new Promise(resolve => server.listen(port, "127.0.0.1", () =>
        resolve({ server, address: `http://127.0.0.1:${server.address().port}/` })));
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const { address } = await Serve(process.argv[2] || ".", Number(process.argv[3] || 8086));
    console.log(`The page is at ${address} (Ctrl-C stops the server).`);
}
