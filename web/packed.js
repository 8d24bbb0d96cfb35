// The page's large files are served packed with gzip (NAME.gz) so that a
// plain static server, which compresses nothing, sends a third of the bytes;
// the browser unpacks them (DecompressionStream).

export const CanUnpack = () => typeof DecompressionStream === "function";

// NAME's bytes, from NAME.gz, unpacked while they arrive.
export async function FetchPacked(name) {
    const response = await fetch(`${name}.gz`);
    if (!response.ok)
        throw new Error(`${name}.gz: ${response.status} ${response.statusText}`);
    // A server that sends .gz files with Content-Encoding: gzip has had the
    // browser unpack them already.
    if (/gzip/i.test(response.headers.get("Content-Encoding") || ""))
        return response.arrayBuffer();
    return new Response(response.body.pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
}

// Runs the classic script NAME, from NAME.gz.
export async function LoadPackedScript(name) {
    const url = URL.createObjectURL(new Blob([await FetchPacked(name)], { type: "text/javascript" }));
    try {
        await new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = url;
            script.addEventListener("load", resolve);
            script.addEventListener("error", () => reject(new Error(`${name}: the script did not run`)));
            document.head.append(script);
        });
    } finally {
        URL.revokeObjectURL(url);
    }
}
