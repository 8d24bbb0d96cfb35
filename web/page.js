// The page around the emulated PC, put together: it fetches what the PC
// needs, puts the kept files and a link's font on the floppy, boots it, and
// then wires the page's controls to the modules that do their jobs: the
// programs (programs.js), downloads, uploads, links, the file list and the
// previews. It keeps the list in step with the floppy and asks before the
// page is left with work that is not safe yet.
import { IsBusy, SetBusy, ShowBusy } from "./busy.js";
import { ShowCodePages } from "./code-page.js";
import { Convert, OnTimes } from "./converter.js";
import { Download } from "./downloads.js";
import { ListFiles, ReadFile } from "./fat12.js";
import { FontsInOrder, ShowFileList } from "./file-list.js";
import { DownloadName } from "./font-formats.js";
import { AddKeys } from "./keys.js";
import { CopyLink, ShowLinkFont, TakeLinkBeforeBoot, TakeLinkWhileRunning } from "./links.js";
import { CanUnpack, FetchPacked, LoadPackedScript } from "./packed.js";
import { StartPc } from "./pc.js";
import { MakePreviews } from "./preview.js";
import { AtPrompt, LoadInGlyphedit, StartProgram } from "./programs.js";
import { FitScreen } from "./screen.js";
import { Said, Say } from "./status.js";
import { PutOnFloppy, SuggestName } from "./uploads.js";
import { NotDownloaded, Note, OpenUserFiles, RestoreKept, Same, StartAfresh, Track, Whose, Writing } from "./user-files.js";

const Screen = document.getElementById("screen");
const On = (id, event, action) => document.getElementById(id).addEventListener(event, action);

async function FetchJson(path) {
    const response = await fetch(path);
    if (!response.ok)
        throw new Error(`${path}: ${response.status} ${response.statusText}`);
    return response.json();
}

// What the modules share: the PC, the user's files, the converter with the
// PC's font as its base (as the command line's `fontconv --base PC.f16
// INPUT OUTPUT`: the codes that the input lacks come from the font the PC
// holds now), and the list drawn again.
function PageOf(pc, user) {
    const page = { pc, user, convert: job => Convert({ ...job, base: pc.Font() }), listed: "", previews: null };
    page.ShowFiles = (previews = true) => ShowFiles(page, previews);
    return page;
}

// The previews wait for the first look after the PC is ready, off the
// boot's path.
function ShowFiles(page, previews) {
    const disk = page.pc.Disk();
    Track(page.user, disk);
    const files = ListFiles(disk).map(({ name, size }) =>
        ({ name, size, whose: Whose(page.user, name), note: Note(page.user, name) }));
    if (previews)
        ShowFontPreviews(page, files);
    const listed = JSON.stringify(files);
    if (listed === page.listed)
        return;
    page.listed = listed;
    ShowFileList(document.getElementById("files"), files, page.user.groups.release, {
        download: (name, extension) => Download(page, name, extension),
        load: name => LoadInGlyphedit(page.pc, name),
        link: name => CopyLink(page, name),
    });
    ShowBusy(page.pc);
}

// Each font's preview, made again when its bytes change (glyphedit saved
// over it): the list is read each second.
function ShowFontPreviews(page, files) {
    const disk = page.pc.Disk();
    const fonts = [];
    for (const { name } of FontsInOrder(files, page.user.groups.release)) {
        try {
            fonts.push({ name, bytes: ReadFile(disk, name) });
        } catch {
            // A file that DOS is writing just now is read at the next look.
        }
    }
    page.previews(fonts);
}

// The preview of a release's font as it came, made by the build with the
// VGA BIOS's font for the codes that the file lacks (the font the PC holds
// after it boots): its sheet and its TrueType font (packed). Null for any
// other font, or where the files do not come.
async function MadeAtBuild(user, name, bytes) {
    if (Whose(user, name) !== "release" || !Same(bytes, ReadFile(user.pristine, name)))
        return null;
    try {
        const [sheet, trueType] = await Promise.all([
            fetch(`previews/${DownloadName(name, "png")}`).then(r => r.ok ? r.arrayBuffer() : Promise.reject()),
            FetchPacked(`previews/${DownloadName(name, "ttf")}`),
        ]);
        return { sheet: new Uint8Array(sheet), trueType: new Uint8Array(trueType) };
    } catch {
        return null;
    }
}

// Leaving the page while the PC or the page writes the floppy, or with
// files of the user's that are not on the user's own disk, asks first.
function WarnBeforeLeaving(page, event) {
    if (page.leaving)
        return;
    Track(page.user, page.pc.Disk());
    if (IsBusy() || Writing(page.user) || NotDownloaded(page.user).length) {
        event.preventDefault();
        event.returnValue = "";
    }
}

async function StartAgain(page) {
    const yours = ListFiles(page.pc.Disk()).filter(f => Note(page.user, f.name)).length;
    const going = yours === 0 ? "The floppy goes back to how it came."
        : `${yours === 1 ? "Your file on it goes" : `Your ${yours} files on it go`} from the floppy and from this browser.`;
    if (!confirm(`Start again with a fresh floppy? ${going} The PC starts again.`))
        return;
    page.leaving = true;
    SetBusy(page.pc, true);
    await StartAfresh(page.user);
    location.reload();
}

function Wire(page) {
    const { pc } = page;
    AddKeys(pc, document.getElementById("keys"), Screen);
    Screen.addEventListener("focus", () => ShowBusy(pc));
    Screen.addEventListener("blur", () => pc.SetKeyboard(false));
    Screen.addEventListener("mousedown", () => Screen.focus());
    On("start-glyphedit", "click", () => StartProgram(pc, "GLYPHEDT"));
    On("start-logoglow", "click", () => StartProgram(pc, "LOGOGLOW"));
    On("upload", "click", () => PutOnFloppy(page));
    On("upload-file", "change", () => SuggestName(page));
    On("fresh-floppy", "click", () => StartAgain(page));
    window.addEventListener("beforeunload", event => WarnBeforeLeaving(page, event));
    window.addEventListener("hashchange", () => TakeLinkWhileRunning(page));
    page.previews = MakePreviews(document.getElementById("previews"), document.getElementById("sample-text"),
                                 page.convert, (name, bytes) => MadeAtBuild(page.user, name, bytes));
    OnTimes(({ load, first }) => {
        document.getElementById("converter-times").textContent =
            `The converter loaded in ${Math.round(load)} ms` +
            (first === null ? "." : `; its first conversion took ${Math.round(first)} ms.`);
    });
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
    const user = await OpenUserFiles(groups, image, text => Say(text, true));
    const { restored, refused } = await RestoreKept(user, image);
    // Whatever a link brings, the PC boots.
    const linked = await TakeLinkBeforeBoot(user, image)
        .catch(error => ({ text: `The link's font was not put on the floppy: ${error.message}`, problem: true }));
    Say("Booting FreeDOS…");
    const pc = await StartPc({ wasm, bios, vgaBios, image, screen: Screen });
    await pc.WaitFor(() => AtPrompt(pc), "the DOS prompt", 60000);
    const page = PageOf(pc, user);
    Wire(page);
    page.ShowFiles(false);
    SetBusy(pc, false);
    setInterval(() => page.ShowFiles(), 1000);
    const back = restored.length === 1 ? `${restored[0]} is` : `${restored.length} files of yours are`;
    Say(["FreeDOS is ready at the A:\\> prompt.", ...(restored.length ? [`${back} back from your last visit.`] : []),
         ...refused, ...(user.store ? [] : ["This browser keeps no files: download what you want to keep."])].join(" "),
        refused.length > 0);
    if (linked)
        ShowLinkFont({ ...linked, text: `${Said()} ${linked.text}`, problem: linked.problem || refused.length > 0 });
    Screen.focus();
}

FitScreen(Screen);
ShowCodePages();
Boot().catch(error => Say(`The PC could not start: ${error.message}`, true));
