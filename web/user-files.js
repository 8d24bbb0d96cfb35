// Which of the floppy's files are the user's work, and keeping them: in the
// browser's storage across reloads and visits, and known as downloaded or
// not. The user's work is every file that is neither the system's nor the
// release's, and a release's file that the PC changed. The system's files
// are never kept: a changed AUTOEXEC.BAT or CONFIG.SYS could stop the next
// boot.
import { ListFiles, ReadFile, WriteFile } from "./fat12.js";
import { OpenStore, KeptFiles, Keep, Forget, ForgetAll } from "./storage.js";

// DOS writes a file in several steps (data, allocation table, folder entry);
// the disk is read for keeping only once it has not changed for this long.
const QuietMs = 1500;

export function Same(a, b) {
    if (a.length !== b.length)
        return false;
    for (let i = 0; i < a.length; ++i)
        if (a[i] !== b[i])
            return false;
    return true;
}

// groups: { system: [names], release: [names] } from the build; floppy: the
// floppy as it was served. report(text) tells the user of a failed keep.
export async function OpenUserFiles(groups, floppy, report) {
    return { groups, pristine: floppy.slice(), store: await OpenStore(), work: new Map(), report,
             lastImage: null, lastChange: -Infinity, synced: -Infinity, pending: 0 };
}

export function Whose(user, name) {
    return user.groups.system.includes(name) ? "system" : user.groups.release.includes(name) ? "release" : "user";
}

function Save(user, name, bytes, onUserDisk) {
    user.work.set(name, { bytes, onUserDisk });
    if (!user.store)
        return;
    ++user.pending;
    Keep(user.store, name, bytes, onUserDisk)
        .catch(error => user.report(`${name} could not be kept in this browser: ${error?.message ?? error}`))
        .finally(() => --user.pending);
}

function Drop(user, name) {
    user.work.delete(name);
    if (!user.store)
        return;
    ++user.pending;
    Forget(user.store, name).catch(() => {}).finally(() => --user.pending);
}

// The kept files written into the floppy image before the PC boots from it:
// their names, and why any other was not (it is then forgotten).
export async function RestoreKept(user, image) {
    const restored = [], refused = [];
    for (const { name, bytes, onUserDisk } of user.store ? await KeptFiles(user.store) : []) {
        try {
            if (Whose(user, name) === "system")
                throw new Error(`${name} is one of the system's files`);
            WriteFile(image, name, bytes);
            user.work.set(name, { bytes, onUserDisk });
            restored.push(name);
        } catch (error) {
            refused.push(`${name} from your last visit could not be put back: ${error.message}`);
            Drop(user, name);
        }
    }
    user.lastImage = image.slice();
    return { restored, refused };
}

// A file put into the floppy image before the PC boots from it, after the
// kept ones (a font that a link brought): the user's work, not on their
// own disk.
export function AddBeforeBoot(user, image, name, bytes) {
    const stored = WriteFile(image, name, bytes);
    Save(user, stored, bytes, false);
    user.lastImage = image.slice();
    return stored;
}

// Called now and then, and before the page is left: notices the PC's writes
// and, once the disk is quiet, keeps what changed and forgets what is gone.
export function Track(user, disk) {
    const now = performance.now();
    if (!user.lastImage || !Same(user.lastImage, disk)) {
        user.lastImage = disk.slice();
        user.lastChange = now;
        return;
    }
    if (now - user.lastChange < QuietMs || user.synced === user.lastChange)
        return;
    user.synced = user.lastChange;
    const current = new Map();
    for (const { name } of ListFiles(disk)) {
        const whose = Whose(user, name);
        if (whose === "system")
            continue;
        let bytes;
        try {
            bytes = ReadFile(disk, name);
        } catch {
            continue;
        }
        if (whose === "release" && Same(bytes, ReadFile(user.pristine, name)))
            continue;
        current.set(name, bytes);
    }
    for (const [name, bytes] of current) {
        const old = user.work.get(name);
        if (!old || !Same(old.bytes, bytes))
            Save(user, name, bytes, false);
    }
    for (const name of [...user.work.keys()])
        if (!current.has(name))
            Drop(user, name);
}

// The user has these bytes on their own disk: they came from it, or were
// just downloaded.
export function OnUserDisk(user, name, bytes) {
    const work = user.work.get(name);
    if (Whose(user, name) === "user" || (work && Same(work.bytes, bytes)))
        Save(user, name, bytes, true);
}

export const Writing = user => performance.now() - user.lastChange < QuietMs || user.pending > 0;

export const NotDownloaded = user => [...user.work].filter(([, w]) => !w.onUserDisk).map(([name]) => name);

// What the list says of a file.
export function Note(user, name) {
    const work = user.work.get(name);
    if (!work)
        return "";
    const changed = Whose(user, name) === "release" ? "changed on the PC; " : "";
    if (!user.store)
        return changed + (work.onUserDisk ? "" : "not downloaded yet; this browser keeps no files");
    return changed + (work.onUserDisk ? "kept in this browser" : "kept in this browser, not downloaded yet");
}

export async function StartAfresh(user) {
    if (user.store)
        await ForgetAll(user.store);
}
