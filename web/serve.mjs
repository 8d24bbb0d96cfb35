// A static file server for the built page, on this machine only:
// node serve.mjs FOLDER [PORT]. Port 0 takes a free one; the first line
// printed is the page's address.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const Types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm" };

export function Serve(folder, port = 0) {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        const wanted = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = path.join(root, wanted.endsWith("/") ? wanted + "index.html" : wanted);
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end("not found");
            return;
        }
        response.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream" });
        fs.createReadStream(file).pipe(response);
    });
    return new Promise(resolve => server.listen(port, "127.0.0.1", () =>
        resolve({ server, address: `http://127.0.0.1:${server.address().port}/` })));
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const { address } = await Serve(process.argv[2] || ".", Number(process.argv[3] || 8086));
    console.log(`The page is at ${address} (Ctrl-C stops the server).`);
}
