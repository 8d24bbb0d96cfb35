// A font shared as a link, on the page: Copy a link puts one in the
// clipboard, and the font that a link opened brings goes on the floppy,
// before the PC boots or while it runs. The link's own form is
// share-link.js's.
import { WriteUnderDos, IsBusy } from "./busy.js";
import { FindName, ReadFile, WriteFile } from "./fat12.js";
import { FontOfLink, LinkTo } from "./share-link.js";
import { Say } from "./status.js";
import { AddBeforeBoot, Same, Whose } from "./user-files.js";

export async function CopyLink(page, name) {
    try {
        const link = await LinkTo(name, ReadFile(page.pc.Disk(), name));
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

// The font that a link brings goes on the floppy under its name (a .FNT,
// which share-link.js holds it to), but never over the system's or the
// release's files; one of the user's own files of that name with other
// bytes is replaced only when the user agrees. write(name, bytes) puts it
// on the floppy. What the page then says: { text, problem, name }.
function PutLinkFont(user, disk, { name, bytes }, write) {
    const refused = `The link's font was not put on the floppy:`;
    const whose = Whose(user, name);
    if (whose === "system")
        return { text: `${refused} ${name} belongs to FreeDOS, which the PC needs to start.`, problem: true };
    if (whose === "release")
        return { text: `${refused} ${name} is one of the release's files, which a link does not replace.`, problem: true };
    const found = FindName(disk, name);
    if (found && (found.kind !== "file" || found.hidden))
        return { text: `${refused} ${name} is the name of ${found.kind === "folder" ? "a folder" : found.kind === "label" ? "the floppy's label" : "a system file"} on the floppy.`, problem: true };
    if (found) {
        if (Same(ReadFile(disk, name), bytes))
            return { text: `${name}, the font of the link, is on the floppy already.`, name };
        if (!confirm(`Your ${name} (${found.size} bytes) is already on the floppy, and the link brings another font of that name. Replace your ${name} with the link's font?`))
            return { text: `Your ${name} was left as it was: the link's font was not put on the floppy.`, problem: false };
    }
    try {
        write(name, bytes);
    } catch (error) {
        return { text: `${refused} ${error.message}`, problem: true };
    }
    return { text: `${name}, the font of the link, is on the floppy: its preview is further down the page.`, name };
}

// A part after # that names a place on the page is not a link's font; one
// that does not decode is no place's name.
function LinkInAddress() {
    if (!location.hash || location.hash === "#")
        return false;
    try {
        return !document.getElementById(decodeURIComponent(location.hash.slice(1)));
    } catch {
        return true;
    }
}

const ForgetLink = () => history.replaceState(null, "", location.pathname + location.search);

// The link's font goes into the floppy image before the PC boots, after
// the kept files, so that DOS never sees it arrive; then the address loses
// it, so that a reload does not bring it again. What the page is to say
// once the PC is ready, or null.
export async function TakeLinkBeforeBoot(user, image) {
    if (!LinkInAddress())
        return null;
    let said;
    try {
        said = PutLinkFont(user, image, await FontOfLink(location.hash),
                           (name, bytes) => AddBeforeBoot(user, image, name, bytes));
    } catch (error) {
        said = { text: error.message, problem: true };
    }
    ForgetLink();
    return said;
}

// A link opened in the page while the PC runs (only the part after #
// changed): written as an upload is.
export async function TakeLinkWhileRunning(page) {
    if (!LinkInAddress())
        return;
    if (IsBusy()) {
        ForgetLink();
        Say("The page is writing the floppy: open the link again in a moment.", true);
        return;
    }
    const disk = page.pc.Disk();
    let said, written = false;
    try {
        said = PutLinkFont(page.user, disk, await FontOfLink(location.hash), (name, bytes) => {
            WriteFile(disk, name, bytes);
            written = true;
            Say(`Putting ${name}, the font of the link, on the floppy…`);
        });
    } catch (error) {
        said = { text: error.message, problem: true };
    }
    ForgetLink();
    if (written)
        await WriteUnderDos(page.pc, page.ShowFiles);
    ShowLinkFont(said);
}

// What the page says of a link's font; its preview brought into view.
export function ShowLinkFont(said) {
    Say(said.text, said.problem);
    if (said.name)
        document.querySelector(`#previews .preview[data-name="${said.name}"]`)?.scrollIntoView({ block: "nearest" });
}
