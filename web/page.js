// The page around the emulated PC: it boots the floppy, types the programs'
// commands for the user, lists the floppy's files for download (a font in
// any format the converter writes) and puts the user's files on it (a font
// in any format it reads, converted), previews each font, shares one as a
// link, and keeps the user's files between visits.
import { Convert, FormatOf, OnTimes, PcFont } from "./convert.js";
import { DosName, FindName, ListFiles, ReadFile, SuggestDosName, WriteFile } from "./fat12.js";
import { FontsInOrder, ShowFileList } from "./file-list.js";
import { AsFontFile, DownloadName, FontFileBytes, FontFileName, FormatWords, OnlyFontsUse } from "./font-formats.js";
import { AddKeys } from "./keys.js";
import { CanUnpack, FetchPacked, LoadPackedScript } from "./packed.js";
import { MakePreviews } from "./preview.js";
import { FitScreen } from "./screen.js";
import { FontOfLink, LinkTo } from "./share-link.js";
import { OpenUserFiles, RestoreKept, Track, OnUserDisk, Writing, NotDownloaded, Note, StartAfresh, Whose,
         AddBeforeBoot, Same } from "./user-files.js";

const Screen = document.getElementById("screen");
const Status = document.getElementById("status");
const Buttons = {
    glyphedit: document.getElementById("start-glyphedit"),
    logoglow: document.getElementById("start-logoglow"),
    upload: document.getElementById("upload"),
    fresh: document.getElementById("fresh-floppy"),
};
let Emulator = null;
let ListedFiles = "";
let User = null;
let Busy = false;
let Leaving = false;
let ShowPreviews = null;

// While the page writes the floppy, neither its buttons nor the keyboard
// reach the PC.
function SetBusy(busy) {
    Busy = busy;
    for (const button of [...Object.values(Buttons), ...document.querySelectorAll("#files button, #keys button")])
        button.disabled = busy;
    Emulator.keyboard_set_enabled(!busy && document.activeElement === Screen);
}

function Say(text, problem = false) {
    Status.textContent = text;
    Status.classList.toggle("problem", problem);
}

// The converter's lines end without a full stop.
const Sentence = line => /[.!?]$/.test(line) ? line : `${line}.`;

const Pause = ms => new Promise(resolve => setTimeout(resolve, ms));

async function FetchJson(path) {
    const response = await fetch(path);
    if (!response.ok)
        throw new Error(`${path}: ${response.status} ${response.statusText}`);
    return response.json();
}

// The text page as the user sees it, 25 rows of 80 characters, as the
// emulator's screen keeps it (the adapter's memory is not the CPU's RAM).
const ScreenRows = () => Emulator.screen_adapter.get_text_screen();

// The prompt is what stands left of the cursor (the BIOS keeps its column
// and row of page 0 at 0040:0050): a program ended by Ctrl-Break leaves its
// screen, and DOS writes the prompt over it.
function AtPrompt() {
    const [column, row] = Emulator.read_memory(0x450, 2);
    return row < 25 && /^[A-Z]:\\[^>]*>$/.test(ScreenRows()[row].slice(0, column));
}

const Shows = text => () => ScreenRows().some(row => row.includes(text));
const InEditor = Shows("[Character Being Edited]");
const OnTitle = Shows("press any key");

async function WaitFor(test, what, ms = 30000) {
    for (const end = Date.now() + ms; Date.now() < end; await Pause(50))
        if (test())
            return;
    throw new Error(`The PC did not show ${what}.`);
}

// Keys go into the BIOS's 15-key buffer; more at once would be lost, so
// the next key waits until the buffer (head at 0040:001A, tail at 001C,
// two bytes a key) is nearly empty.
async function Type(text) {
    for (const c of text) {
        for (;;) {
            const pointers = Emulator.read_memory(0x41A, 4);
            const waiting = ((pointers[2] - pointers[0]) & 0x1F) / 2;
            if (waiting < 4)
                break;
            await Pause(20);
        }
        Emulator.keyboard_send_text(c);
        await Pause(10);
    }
}

async function StartProgram(command) {
    Screen.focus();
    if (!AtPrompt()) {
        Say("A program is running: leave it first (Esc ends glyphedit, any key ends logoglow).", true);
        return;
    }
    Say(`Started ${command}.`);
    await Type(command + "\n");
}

// glyphedit waits for a command key while the cursor is in its glyph grid
// (columns 1 to 8, rows 1 to 16; the BIOS keeps the cursor's column and row
// of page 0 at 0040:0050); in a dialog it is in the dialog area.
function EditorAwaitsKey() {
    const [column, row] = Emulator.read_memory(0x450, 2);
    return InEditor() && column < 8 && row < 16;
}

async function LeaveTitle() {
    await Type(" ");
    await WaitFor(EditorAwaitsKey, "glyphedit's editor");
}

async function LoadInGlyphedit(name) {
    Screen.focus();
    try {
        if (AtPrompt()) {
            // Named on the command line, the font is in the adapter before
            // glyphedit reads it: the one it starts with, Home's too.
            await Type(`GLYPHEDT ${name}\n`);
            await WaitFor(() => OnTitle() || AtPrompt(), "glyphedit's title screen");
            if (!OnTitle()) {
                const row = Emulator.read_memory(0x451, 1)[0];
                Say(`glyphedit did not take ${name}: ${ScreenRows()[Math.max(row - 1, 0)].trim()}`, true);
                return;
            }
            await LeaveTitle();
            Say(`Started glyphedit with ${name}.`);
            return;
        }
        if (OnTitle())
            await LeaveTitle();
        if (!EditorAwaitsKey()) {
            Say(InEditor() ? "glyphedit is in a dialog: finish it first (Enter)."
                           : "Another program is running: leave it first (any key ends logoglow).", true);
            return;
        }
        await Type("L" + name + "\n");
        Say(`Loaded ${name} in glyphedit.`);
    } catch (error) {
        Say(error.message, true);
    }
}

function Save(name, bytes) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// A conversion as the command line's `fontconv --base PC.f16 INPUT OUTPUT`:
// the codes that the input lacks come from the font the PC holds now.
const ConvertWithPcFont = job => Convert({ ...job, base: PcFont(Emulator) });

// The file as it is, or a font file converted to the format of EXTENSION.
async function Download(name, extension = "fnt") {
    try {
        const bytes = ReadFile(Emulator.get_disk_fda(), name);
        if (extension === "fnt") {
            OnUserDisk(User, name, bytes);
            ShowFiles();
            Save(name, bytes);
            return;
        }
        const output = DownloadName(name, extension);
        Say(`Converting ${name} to ${output}…`);
        const { bytes: converted, note } = await ConvertWithPcFont({ input: bytes, inputName: AsFontFile(name),
                                                                     outputName: output });
        Save(output, converted);
        Say(`${name} downloaded as ${output} (${converted.length} bytes).${note ? ` ${Sentence(note)}` : ""}`);
    } catch (error) {
        Say(error.message, true);
    }
}

async function CopyLink(name) {
    try {
        const link = await LinkTo(name, ReadFile(Emulator.get_disk_fda(), name));
        const field = document.getElementById("share-link");
        field.value = link;
        document.getElementById("share-name").textContent = name;
        document.getElementById("share").hidden = false;
        try {
            await navigator.clipboard.writeText(link);
            Say(`A link to ${name} is in the clipboard (${link.length} characters): it carries the font itself.`);
        } catch {
            field.select();
            Say(`This browser keeps the clipboard to itself: copy the link to ${name} from the field under the list.`);
        }
    } catch (error) {
        Say(error.message, true);
    }
}

// The previews wait for the first look after the PC is ready: the
// converter that they need loads then, off the boot's path.
function ShowFiles(previews = true) {
    const disk = Emulator.get_disk_fda();
    Track(User, disk);
    const files = ListFiles(disk).map(({ name, size }) => ({ name, size, whose: Whose(User, name), note: Note(User, name) }));
    if (previews)
        ShowFontPreviews(files);
    const listed = JSON.stringify(files);
    if (listed === ListedFiles)
        return;
    ListedFiles = listed;
    ShowFileList(document.getElementById("files"), files, User.groups.release,
                 { download: Download, load: LoadInGlyphedit, link: CopyLink });
    if (Busy)
        SetBusy(true);
}

// Each font's preview, made again when its bytes change (glyphedit saved
// over it): the list is read each second.
function ShowFontPreviews(files) {
    const disk = Emulator.get_disk_fda();
    const fonts = [];
    for (const { name } of FontsInOrder(files, User.groups.release)) {
        try {
            fonts.push({ name, bytes: ReadFile(disk, name) });
        } catch {
            // A file that DOS is writing just now is read at the next look.
        }
    }
    ShowPreviews(fonts);
}

// The floppy is written while DOS runs. DOS trusts the sectors it keeps in
// its buffers while the drive was used less than two seconds ago (this BIOS
// reports no disk change), so the PC gets no keys from the page or the user
// until that much time has passed: the next access reads the folder and the
// allocation table from the disk again.
const DiskQuietMs = 2500;

// The converter's name of a chosen file's format. A font file is copied as
// it is, so choosing one does not wait for the converter to load.
const FormatOfChosen = name => /\.fnt$/i.test(name) ? "fnt" : FormatOf(name);

// A file of another font format put on the floppy under a name of .FNT is
// converted to the font file; anything else is copied as it is. A file that
// the converter refuses leaves the floppy as it was.
async function PutOnFloppy() {
    const chosen = document.getElementById("upload-file").files[0];
    const name = document.getElementById("upload-name").value.trim();
    if (!chosen) {
        Say("Choose a file first.", true);
        return;
    }
    Say(`Putting ${name || "the file"} on the floppy…`);
    const disk = Emulator.get_disk_fda();
    try {
        const dos = DosName(name);
        const format = !dos.error && dos.extension === "FNT" ? await FormatOfChosen(chosen.name) : null;
        const converting = format && format !== "fnt";
        const refusal = WhyNotReplace(disk, name, chosen.name, converting ? FontFileBytes : chosen.size);
        if (refusal !== null) {
            Say(refusal, true);
            return;
        }
        let bytes = new Uint8Array(await chosen.arrayBuffer());
        let note = "";
        if (converting) {
            try {
                ({ bytes, note } = await ConvertWithPcFont({ input: bytes, inputName: chosen.name, outputName: dos.name }));
            } catch (error) {
                Say(`${Sentence(error.message)} Nothing was put on the floppy (under a name other than .FNT the file goes there as it is).`, true);
                return;
            }
        }
        const stored = WriteFile(disk, name, bytes);
        // A converted font is not on the user's disk as the font file.
        if (!converting)
            OnUserDisk(User, stored, bytes);
        ShowFiles();
        SetBusy(true);
        await Pause(DiskQuietMs);
        Say(converting ? `${chosen.name}, ${FormatWords(format)}, is on the floppy as ${stored}.${note ? ` ${Sentence(note)}` : ""}`
                      : `${stored} is on the floppy (${chosen.size} bytes).`);
    } catch (error) {
        Say(error.message, true);
    } finally {
        SetBusy(false);
    }
}

// Why a name may not be written, or null: the system's and the release's
// files cannot be replaced from the page, nor a folder or the volume label,
// and replacing one of the user's own files asks first. A name DOS cannot
// use is left to WriteFile to refuse.
function WhyNotReplace(disk, name, chosenName, size) {
    const dos = DosName(name);
    if (dos.error)
        return null;
    const whose = Whose(User, dos.name);
    if (whose === "system")
        return `${dos.name} belongs to FreeDOS, which the PC needs to start: the page does not replace it. Choose another name.`;
    if (whose === "release")
        return `${dos.name} is one of the release's files: the page does not replace it. Choose another name.`;
    const found = FindName(disk, dos.name);
    if (!found)
        return null;
    if (found.kind !== "file" || found.hidden)
        return `${dos.name} is the name of ${found.kind === "folder" ? "a folder" : found.kind === "label" ? "the floppy's label" : "a system file"} on the floppy: choose another name.`;
    if (!confirm(`${dos.name} is already on the floppy (${found.size} bytes). Replace it with ${chosenName} (${size} bytes)?`))
        return `${dos.name} was left as it was.`;
    return null;
}

// The name a chosen file goes on the floppy under: a font of another
// format as a .FNT of its name, where its extension is one that only fonts
// use or the converter reads it as a font; any other file under its own.
async function SuggestName() {
    const input = document.getElementById("upload-file");
    const chosen = input.files[0];
    // The name of a file chosen before is no suggestion for this one.
    const field = document.getElementById("upload-name");
    field.value = "";
    if (!chosen)
        return;
    let format = null;
    try {
        format = await FormatOfChosen(chosen.name);
        if (format && format !== "fnt" && !OnlyFontsUse(chosen.name))
            await ConvertWithPcFont({ input: new Uint8Array(await chosen.arrayBuffer()), inputName: chosen.name,
                                      outputName: "FONT.FNT" });
    } catch {
        format = null;
    }
    // A later choice has its own suggestion, and a name the user typed
    // meanwhile stands.
    if (input.files[0] !== chosen || field.value !== "")
        return;
    const font = format && format !== "fnt";
    const { name, why } = SuggestDosName(font ? FontFileName(chosen.name) : chosen.name);
    Say(why ?? (font ? `${chosen.name}, ${FormatWords(format)}, goes on the floppy as ${name}.`
                     : `${chosen.name} (${chosen.size} bytes) goes on the floppy as ${name}.`));
    field.value = name;
}

// The font that a link brings: a file of the same name with other bytes
// is replaced only when the user agrees. write(name, bytes) puts it on the
// floppy. What the page then says: { text, problem, name }.
function PutLinkFont(disk, { name, bytes }, write) {
    const refused = `The link's font was not put on the floppy:`;
    if (Whose(User, name) === "system")
        return { text: `${refused} ${name} belongs to FreeDOS, which the PC needs to start.`, problem: true };
    const found = FindName(disk, name);
    if (found?.kind === "file" && !found.hidden) {
        if (Same(ReadFile(disk, name), bytes))
            return { text: `${name}, the font of the link, is on the floppy already.`, name };
        if (!confirm(`${name} is already on the floppy (${found.size} bytes), with other bytes than the font of the link. Replace it with the link's font?`))
            return { text: `${name} was left as it was: the link's font was not put on the floppy.`, problem: false };
    }
    try {
        write(name, bytes);
    } catch (error) {
        return { text: `${refused} ${error.message}`, problem: true };
    }
    return { text: `${name}, the font of the link, is on the floppy: its preview is further down the page.`, name };
}

// A part after # that names a place on the page is not a link's font.
const LinkInAddress = () => location.hash && !document.getElementById(decodeURIComponent(location.hash.slice(1)));

// The link's font goes into the floppy image before the PC boots, after
// the kept files, so that DOS never sees it arrive; then the address loses
// it, so that a reload does not bring it again.
async function TakeLinkBeforeBoot(image) {
    if (!LinkInAddress())
        return null;
    let said;
    try {
        said = PutLinkFont(image, await FontOfLink(location.hash),
                           (name, bytes) => AddBeforeBoot(User, image, name, bytes));
    } catch (error) {
        said = { text: error.message, problem: true };
    }
    history.replaceState(null, "", location.pathname + location.search);
    return said;
}

// A link opened in the page while the PC runs (only the part after #
// changed): written as an upload is.
async function TakeLinkWhileRunning() {
    if (!LinkInAddress())
        return;
    if (Busy) {
        Say("The page is writing the floppy: open the link again in a moment.", true);
        return;
    }
    const disk = Emulator.get_disk_fda();
    let said, written = false;
    try {
        said = PutLinkFont(disk, await FontOfLink(location.hash), (name, bytes) => {
            WriteFile(disk, name, bytes);
            written = true;
            Say(`Putting ${name}, the font of the link, on the floppy…`);
        });
    } catch (error) {
        said = { text: error.message, problem: true };
    }
    history.replaceState(null, "", location.pathname + location.search);
    if (written) {
        ShowFiles();
        SetBusy(true);
        await Pause(DiskQuietMs);
        SetBusy(false);
    }
    ShowLinkFont(said);
}

function ShowLinkFont(said) {
    Say(said.text, said.problem);
    if (said.name)
        document.querySelector(`#previews .preview[data-name="${said.name}"]`)?.scrollIntoView({ block: "nearest" });
}

// Leaving the page while the PC or the page writes the floppy, or with
// files of the user's that are not on the user's own disk, asks first.
function WarnBeforeLeaving(event) {
    if (Leaving || !User)
        return;
    Track(User, Emulator.get_disk_fda());
    if (Busy || Writing(User) || NotDownloaded(User).length) {
        event.preventDefault();
        event.returnValue = "";
    }
}

async function StartAgain() {
    const yours = [...ListFiles(Emulator.get_disk_fda())].filter(f => Note(User, f.name)).length;
    if (!confirm(`Start again with a fresh floppy? ${yours ? `Your ${yours} file${yours > 1 ? "s" : ""} on it go from the floppy and from this browser.` : "The floppy goes back to how it came."} The PC starts again.`))
        return;
    Leaving = true;
    SetBusy(true);
    await StartAfresh(User);
    location.reload();
}

async function Boot() {
    for (const [missing, paragraph] of [[typeof WebAssembly !== "object", "no-wasm"], [!CanUnpack(), "no-unpack"]]) {
        if (missing) {
            document.getElementById(paragraph).hidden = false;
            Say("The PC cannot start in this browser.", true);
            return;
        }
    }
    // All at once: the emulator's code, its machine code, the BIOS files, the
    // floppy and the groups of its files.
    const [wasm, bios, vgaBios, floppy, groups] = await Promise.all([
        ...["v86/v86.wasm", "bios/seabios.bin", "bios/vgabios.bin", "floppy.img"].map(FetchPacked),
        FetchJson("groups.json"),
        LoadPackedScript("v86/libv86.js"),
    ]);
    const image = new Uint8Array(floppy);
    User = await OpenUserFiles(groups, image, text => Say(text, true));
    const { restored, refused } = await RestoreKept(User, image);
    const linked = await TakeLinkBeforeBoot(image);
    Emulator = new V86({
        wasm_fn: async imports => (await WebAssembly.instantiate(wasm, imports)).instance.exports,
        bios: { buffer: bios },
        vga_bios: { buffer: vgaBios },
        fda: { buffer: image.buffer },
        boot_order: 0x321,
        memory_size: 16 * 1024 * 1024,
        screen: { container: Screen, use_graphical_text: true },
        disable_speaker: true,
        disable_mouse: true,
        autostart: true,
    });
    // Reachable from the browser's console, and so from the tests.
    window.Emulator = Emulator;
    AddKeys(Emulator, document.getElementById("keys"), Screen);
    Emulator.keyboard_set_enabled(false);
    Screen.addEventListener("focus", () => Emulator.keyboard_set_enabled(!Buttons.upload.disabled));
    Screen.addEventListener("blur", () => Emulator.keyboard_set_enabled(false));
    Screen.addEventListener("mousedown", () => Screen.focus());
    Say("Booting FreeDOS…");
    await new Promise(resolve => Emulator.add_listener("emulator-ready", resolve));
    await WaitFor(AtPrompt, "the DOS prompt", 60000);
    Buttons.glyphedit.addEventListener("click", () => StartProgram("GLYPHEDT"));
    Buttons.logoglow.addEventListener("click", () => StartProgram("LOGOGLOW"));
    Buttons.upload.addEventListener("click", PutOnFloppy);
    Buttons.fresh.addEventListener("click", StartAgain);
    window.addEventListener("beforeunload", WarnBeforeLeaving);
    document.getElementById("upload-file").addEventListener("change", SuggestName);
    window.addEventListener("hashchange", TakeLinkWhileRunning);
    ShowPreviews = MakePreviews(document.getElementById("previews"), document.getElementById("sample-text"),
                                ConvertWithPcFont);
    OnTimes(({ load, first }) => {
        document.getElementById("converter-times").textContent =
            `The converter loaded in ${Math.round(load)} ms` +
            (first === null ? "." : `; its first conversion took ${Math.round(first)} ms.`);
    });
    ShowFiles(false);
    SetBusy(false);
    setInterval(ShowFiles, 1000);
    const back = restored.length === 1 ? `${restored[0]} is` : `${restored.length} files of yours are`;
    Say(["FreeDOS is ready at the A:\\> prompt.", ...(restored.length ? [`${back} back from your last visit.`] : []),
         ...refused, ...(User.store ? [] : ["This browser keeps no files: download what you want to keep."])].join(" "),
        refused.length > 0);
    if (linked)
        ShowLinkFont({ ...linked, text: `${Status.textContent} ${linked.text}`, problem: linked.problem || refused.length > 0 });
    Screen.focus();
}

FitScreen(Screen);
Boot().catch(error => Say(`The PC could not start: ${error.message}`, true));
