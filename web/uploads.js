// A file from the user's disk put on the floppy: the name it goes there
// under, suggested when it is chosen; a font of another format converted to
// the font file; and the names that are not the page's to replace.
import { WriteUnderDos } from "./busy.js";
import { ChosenCodePage } from "./code-page.js";
import { DosName, FindName, SuggestDosName, WriteFile } from "./fat12.js";
import { FontFileBytes, FontFileName, FormatWords, OnlyFontsUse } from "./font-formats.js";
import { FormatOfName } from "./converter.js";
import { Say, Sentence } from "./status.js";
import { OnUserDisk, Whose } from "./user-files.js";

// The converter's name of a chosen file's format. A font file is copied as
// it is, so choosing one does not wait for the converter to load.
const FormatOfChosen = name => /\.fnt$/i.test(name) ? "fnt" : FormatOfName(name);

// Why a name may not be written, or null: the system's and the release's
// files cannot be replaced from the page, nor a folder or the volume label.
function Unreplaceable(user, disk, name) {
    const whose = Whose(user, name);
    if (whose === "system")
        return `${name} belongs to FreeDOS, which the PC needs to start: the page does not replace it. Choose another name.`;
    if (whose === "release")
        return `${name} is one of the release's files: the page does not replace it. Choose another name.`;
    const found = FindName(disk, name);
    if (found && (found.kind !== "file" || found.hidden))
        return `${name} is the name of ${found.kind === "folder" ? "a folder" : found.kind === "label" ? "the floppy's label" : "a system file"} on the floppy: choose another name.`;
    return null;
}

// Replacing one of the user's own files asks first: what the page says
// when the user keeps it, or null.
function KeptByUser(disk, name, what, size) {
    const found = FindName(disk, name);
    if (!found || confirm(`${name} is already on the floppy (${found.size} bytes). Replace it with ${what} (${size} bytes)?`))
        return null;
    return `${name} was left as it was.`;
}

// A file of another font format put on the floppy under a name of .FNT is
// converted to the font file, in the chosen code page; anything else is
// copied as it is, but under .FNT only a font file of its size. A file that
// the converter refuses leaves the floppy as it was. page: { pc, user,
// convert(job), ShowFiles() }.
export async function PutOnFloppy(page) {
    const chosen = document.getElementById("upload-file").files[0];
    if (!chosen) {
        Say("Choose a file first.", true);
        return;
    }
    // A name suggested for the file chosen just now may still be on its way.
    if (NameField().value.trim() === "" && suggesting?.chosen === chosen) {
        Say(`Working out a name for ${chosen.name}…`);
        await suggesting.done;
    }
    const name = NameField().value.trim();
    Say(`Putting ${name || "the file"} on the floppy…`);
    const disk = page.pc.Disk();
    try {
        const dos = DosName(name);
        // A name DOS cannot use is left to WriteFile to refuse.
        const refusal = dos.error ? null : Unreplaceable(page.user, disk, dos.name);
        if (refusal !== null) {
            Say(refusal, true);
            return;
        }
        const format = !dos.error && dos.extension === "FNT" ? await FormatOfChosen(chosen.name) : null;
        const converting = format && format !== "fnt";
        let bytes = new Uint8Array(await chosen.arrayBuffer());
        let note = "";
        const notPut = "Nothing was put on the floppy (under a name other than .FNT the file goes there as it is).";
        if (converting) {
            try {
                ({ bytes, note } = await page.convert({ input: bytes, inputName: chosen.name, outputName: dos.name,
                                                        codePage: ChosenCodePage() }));
            } catch (error) {
                Say(`${Sentence(error.message)} ${notPut}`, true);
                return;
            }
        } else if (!dos.error && dos.extension === "FNT" && bytes.length !== FontFileBytes) {
            Say(`${chosen.name} ${bytes.length ? `has ${bytes.length} bytes` : "is empty"}, and a font file has ${FontFileBytes}: ` +
                `glyphedit would not load it. ${notPut}`, true);
            return;
        }
        const kept = dos.error ? null
            : KeptByUser(disk, dos.name, converting ? `${chosen.name} as a font file` : chosen.name, bytes.length);
        if (kept !== null) {
            Say(kept, true);
            return;
        }
        const stored = await WriteUnderDos(page.pc, () => {
            const stored = WriteFile(disk, name, bytes);
            // A converted font is not on the user's disk as the font file.
            if (!converting)
                OnUserDisk(page.user, stored, bytes);
            page.ShowFiles();
            return stored;
        });
        Say(converting ? `${chosen.name}, ${FormatWords(format)}, is on the floppy as ${stored}.${note ? ` ${Sentence(note)}` : ""}`
                       : `${stored} is on the floppy (${chosen.size} bytes).`);
    } catch (error) {
        Say(error.message, true);
    }
}

// The name a chosen file goes on the floppy under: a font of another
// format as a .FNT of its name, where its extension is one that only fonts
// use or the converter reads it as a font; any other file under its own.
export function SuggestName(page) {
    const chosen = document.getElementById("upload-file").files[0];
    // The name of a file chosen before is no suggestion for this one.
    NameField().value = "";
    if (!chosen)
        return;
    suggesting = { chosen, done: Suggest(page, chosen) };
}

const NameField = () => document.getElementById("upload-name");

// The suggestion under way, for the file chosen last: { chosen, done }.
let suggesting = null;

async function Suggest(page, chosen) {
    let format = null;
    try {
        format = await FormatOfChosen(chosen.name);
        if (format && format !== "fnt" && !OnlyFontsUse(chosen.name))
            await page.convert({ input: new Uint8Array(await chosen.arrayBuffer()), inputName: chosen.name,
                                 outputName: "FONT.FNT", codePage: ChosenCodePage() });
    } catch {
        format = null;
    }
    // A later choice has its own suggestion, and a name the user typed
    // meanwhile stands.
    if (document.getElementById("upload-file").files[0] !== chosen || NameField().value !== "")
        return;
    const font = format && format !== "fnt";
    const { name, why } = SuggestDosName(font ? FontFileName(chosen.name) : chosen.name);
    Say(why ?? (font ? `${chosen.name}, ${FormatWords(format)}, goes on the floppy as ${name}.`
                     : `${chosen.name} (${chosen.size} bytes) goes on the floppy as ${name}.`));
    NameField().value = name;
}
