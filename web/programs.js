// The programs as the page's buttons drive them: glyphedit and logoglow
// started at the DOS prompt, and a font loaded in glyphedit, at the prompt
// or in its editor. Which of their screens the PC shows is told by their
// text and by where the cursor stands.
import { Say } from "./status.js";

// The prompt is what stands left of the cursor: a program ended by
// Ctrl-Break leaves its screen, and DOS writes the prompt over it.
export const AtPrompt = pc => /^[A-Z]:\\[^>]*>$/.test(pc.BeforeCursor());
const InEditor = pc => pc.Shows("[Character Being Edited]");
const OnTitle = pc => pc.Shows("press any key");

// glyphedit waits for a command key while the cursor is in its glyph grid
// (columns 1 to 8, rows 1 to 16); in a dialog it is in the dialog area.
function EditorAwaitsKey(pc) {
    const { column, row } = pc.Cursor();
    return InEditor(pc) && column < 8 && row < 16;
}

export function StartProgram(pc, command) {
    document.getElementById("screen").focus();
    if (!AtPrompt(pc)) {
        Say("A program is running: leave it first (Esc ends glyphedit, any key ends logoglow).", true);
        return;
    }
    Say(`Started ${command}.`);
    return pc.Type(command + "\n");
}

async function LeaveTitle(pc) {
    await pc.Type(" ");
    await pc.WaitFor(() => EditorAwaitsKey(pc), "glyphedit's editor");
}

export async function LoadInGlyphedit(pc, name) {
    document.getElementById("screen").focus();
    try {
        if (AtPrompt(pc)) {
            // Named on the command line, the font is in the adapter before
            // glyphedit reads it: the one it starts with, Home's too.
            await pc.Type(`GLYPHEDT ${name}\n`);
            await pc.WaitFor(() => OnTitle(pc) || AtPrompt(pc), "glyphedit's title screen");
            if (!OnTitle(pc)) {
                Say(`glyphedit did not take ${name}: ${pc.RowAboveCursor().trim()}`, true);
                return;
            }
            await LeaveTitle(pc);
            Say(`Started glyphedit with ${name}.`);
            return;
        }
        if (OnTitle(pc))
            await LeaveTitle(pc);
        if (!EditorAwaitsKey(pc)) {
            Say(InEditor(pc) ? "glyphedit is in a dialog: finish it first (Enter)."
                             : "Another program is running: leave it first (any key ends logoglow).", true);
            return;
        }
        await pc.Type("L" + name + "\n");
        Say(`Loaded ${name} in glyphedit.`);
    } catch (error) {
        Say(error.message, true);
    }
}
