// A font file carried in the page's own address, after the # that no
// browser sends to a server: #font=NAME:DATA, where DATA is the file's
// bytes packed with gzip (whose CRC catches a damaged link) in base64url.
import { DosName } from "./fat12.js";
import { FontFileBytes } from "./font-formats.js";

const Prefix = "#font=";

function Base64Url(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 8192)
        binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(binary).replaceAll("+", "-").replaceAll("/", "_").replace(/=+$/, "");
}

function FromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1)
        return null;
    const binary = atob(text.replaceAll("-", "+").replaceAll("_", "/"));
    return Uint8Array.from(binary, c => c.charCodeAt(0));
}

// The address of this page with the font NAME's BYTES in it.
export async function LinkTo(name, bytes) {
    const packed = new Uint8Array(await new Response(
        new Blob([bytes]).stream().pipeThrough(new CompressionStream("gzip"))).arrayBuffer());
    return `${location.origin}${location.pathname}${Prefix}${encodeURIComponent(name)}:${Base64Url(packed)}`;
}

// The unpacked bytes, read no further than one byte past a font file: a
// link cannot make the page unpack more than that.
async function Unpack(packed) {
    const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip")).getReader();
    const parts = [];
    let length = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done)
            break;
        parts.push(value);
        length += value.length;
        if (length > FontFileBytes) {
            reader.cancel().catch(() => {});
            return { length: null };
        }
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
    }
    return { bytes, length };
}

// The font in an address's fragment (location.hash): null where there is
// none, { name, bytes } for a sound one; any other throws an Error with
// one line.
export async function FontOfLink(hash) {
    if (!hash || hash === "#")
        return null;
    const refused = why => new Error(`The link's font was not put on the floppy: ${why}.`);
    if (!hash.startsWith(Prefix))
        throw refused("the part after # in the address is not a font of this page (a link to one has #font=NAME.FNT: there)");
    const rest = hash.slice(Prefix.length);
    const colon = rest.indexOf(":");
    if (colon < 0)
        throw refused("the link is cut short (no : after the font's name)");
    let name;
    try {
        name = decodeURIComponent(rest.slice(0, colon));
    } catch {
        throw refused("the font's name in it is damaged");
    }
    const dos = DosName(name);
    if (dos.error)
        throw refused(dos.error.replace(/\.$/, ""));
    // A link carries a font file and nothing else: a program or a system
    // file of the same size is no font.
    if (dos.extension !== "FNT")
        throw refused(`${dos.name} is not a font file's name (a link carries a font file, NAME.FNT)`);
    const packed = FromBase64Url(rest.slice(colon + 1));
    if (!packed)
        throw refused(`the data of ${dos.name} in it is damaged (not base64url)`);
    let unpacked;
    try {
        unpacked = await Unpack(packed);
    } catch {
        throw refused(`the data of ${dos.name} in it is damaged (its gzip stream does not unpack, or its check fails)`);
    }
    if (unpacked.length !== FontFileBytes)
        throw refused(`${dos.name} in it has ${unpacked.length === null ? `more than ${FontFileBytes}` : unpacked.length} ` +
                      `bytes, and a font file has ${FontFileBytes}`);
    return { name: dos.name, bytes: unpacked.bytes };
}
