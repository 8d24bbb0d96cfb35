// While the page writes the floppy under the running DOS, neither the page's
// controls nor the keyboard reach the PC. DOS trusts the sectors it keeps in
// its buffers while the drive was used less than two seconds ago (this BIOS
// reports no disk change), so the PC gets no keys from the page or the user
// until that much time has passed: the next access reads the folder and the
// allocation table from the disk again.
import { Pause } from "./pc.js";

const DiskQuietMs = 2500;
const Controls = "#controls button, #keys button, #keys input, #files button, #upload, #fresh-floppy";
let busy = false;

export const IsBusy = () => busy;

// The controls as they are to be now (a list drawn afresh has its buttons
// enabled); the keyboard reaches the PC only from the focused screen.
export function ShowBusy(pc) {
    for (const control of document.querySelectorAll(Controls))
        control.disabled = busy;
    pc.SetKeyboard(!busy && document.activeElement === document.getElementById("screen"));
}

export function SetBusy(pc, state) {
    busy = state;
    ShowBusy(pc);
}

// write() changes the floppy (or has just changed it); its result once DOS
// may read the disk again. A write that throws has changed nothing, and the
// PC is let go at once.
export async function WriteUnderDos(pc, write) {
    SetBusy(pc, true);
    try {
        const result = write();
        await Pause(DiskQuietMs);
        return result;
    } finally {
        SetBusy(pc, false);
    }
}
