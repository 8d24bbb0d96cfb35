// The programs as the page's buttons drive them: glyphedit and logoglow
// started at the DOS prompt, and a font loaded in glyphedit, at the prompt
// or in its editor. Which of their screens the PC shows is told by their
// text and by where the cursor stands.
import { Said, Say } from "./status.js";

// The prompt is what stands left of the cursor: a program ended by
// Ctrl-Break leaves its screen, and DOS writes the prompt over it.
const Prompt = /^[A-Z]:\\[^>]*>(.*)$/;
export const AtPrompt = pc => Prompt.exec(pc.BeforeCursor())?.[1].trim() === "";
// What the user has typed at the prompt and not yet entered, or null.
const TypedAtPrompt = pc => Prompt.exec(pc.BeforeCursor())?.[1].trim() || null;
const InEditor = pc => pc.Shows("[Character Being Edited]");
const OnTitle = pc => pc.Shows("press any key");

// glyphedit waits for a command key while the cursor is in its glyph grid
// (columns 1 to 8, rows 1 to 16); in a dialog it is in the dialog area.
function EditorAwaitsKey(pc) {
    const { column, row } = pc.Cursor();
    return InEditor(pc) && column < 8 && row < 16;
}

// What the programs are called on the page, and how each is left.
const Programs = {
    GLYPHEDT: { name: "glyphedit", leave: "Esc leaves it" },
    LOGOGLOW: { name: "logoglow", leave: "any key ends it" },
};

// Why the PC cannot take a command now, or null.
function NotAtPrompt(pc) {
    const typed = TypedAtPrompt(pc);
    if (typed !== null)
        return `"${typed}" is typed at the prompt: enter it or clear it first.`;
    if (!AtPrompt(pc))
        return "A program is running: leave it first (Esc ends glyphedit, any key ends logoglow).";
    return null;
}

// The line that said a program started stands until the program ends, and
// then says so; a line that the page put there since stays. The PC has
// left the prompt once the command shows on it (DOS echoes each key as it
// takes it), and is at the prompt again when the program has ended: a look
// every 50 ms sees the command however soon the program ends.
let watching = null;
function SayRunning(pc, program, text) {
    Say(text);
    clearInterval(watching);
    let left = false;
    const watch = watching = setInterval(() => {
        if (!AtPrompt(pc)) {
            left = true;
            return;
        }
        if (!left)
            return;
        clearInterval(watch);
        if (Said() === text)
            Say(`${program} has ended: FreeDOS is at the A:\\> prompt.`);
    }, 50);
}

export function StartProgram(pc, command) {
    document.getElementById("screen").focus();
    const why = NotAtPrompt(pc);
    if (why !== null) {
        Say(why, true);
        return;
    }
    const { name, leave } = Programs[command];
    SayRunning(pc, name, `Started ${name}: ${leave}.`);
    return pc.Type(command + "\n");
}

async function LeaveTitle(pc) {
    await pc.Type(" ");
    await pc.WaitFor(() => EditorAwaitsKey(pc), "glyphedit's editor");
}

export async function LoadInGlyphedit(pc, name) {
    document.getElementById("screen").focus();
    try {
        if (TypedAtPrompt(pc) !== null) {
            Say(NotAtPrompt(pc), true);
            return;
        }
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
            SayRunning(pc, "glyphedit", `Started glyphedit with ${name}.`);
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
