// Keys that the page's keyboard cannot give the PC: Ctrl-Break and Pause,
// which v86 does not map, and, for a touch screen, a row of glyphedit's
// keys. Each is sent as the scan codes (set 1) a PC keyboard sends for it.

const Press = code => [code, code | 0x80];
const Extended = code => [0xE0, code, 0xE0, code | 0x80];
// Ctrl held, the Pause key sends E0 46 E0 C6 (Break); the BIOS then raises
// interrupt 1Bh and DOS's handler ends the program with ^C.
const Break = [0xE0, 0x46, 0xE0, 0xC6];
const CtrlBreak = [0x1D, ...Break, 0x9D];
// Without Ctrl, Pause sends E1 1D 45 E1 9D C5 on its press and nothing on
// its release.
const Pause = [0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5];

// glyphedit's keys, as the on-screen row offers them.
const EditorKeys = [
    ["←", "Left", Extended(0x4B)],
    ["↑", "Up", Extended(0x48)],
    ["↓", "Down", Extended(0x50)],
    ["→", "Right", Extended(0x4D)],
    ["Space", "Space", Press(0x39)],
    ["Tab", "Tab", Press(0x0F)],
    ["Shift-Tab", "Shift-Tab", [0x2A, 0x0F, 0x8F, 0xAA]],
    ["Home", "Home", Extended(0x47)],
    ["S", "S", Press(0x1F)],
    ["L", "L", Press(0x26)],
    ["P", "P", Press(0x19)],
    ["Esc", "Esc", Press(0x01)],
    ["Enter", "Enter", Press(0x1C)],
];

function KeyButton(label, name, codes, send) {
    const button = document.createElement("button");
    button.textContent = label;
    button.setAttribute("aria-label", name);
    button.dataset.key = name;
    button.disabled = true;
    button.addEventListener("click", () => send(codes));
    return button;
}

// The row goes into the element ROW: the editor's keys, shown once the page
// is used by touch, and Ctrl-Break, always shown. The Pause key of a real
// keyboard works on the focused SCREEN. A disabled Ctrl-Break button (the
// page is writing the floppy) sends nothing from either.
export function AddKeys(pc, row, screen) {
    const send = codes => pc.SendScancodes(codes);
    const editor = document.createElement("span");
    editor.className = "editor-keys";
    editor.append(...EditorKeys.map(([label, name, codes]) => KeyButton(label, name, codes, send)));
    const ctrlBreak = KeyButton("Ctrl-Break", "Ctrl-Break", CtrlBreak, send);
    row.append(editor, ctrlBreak);

    const showEditorKeys = () => row.classList.add("touch");
    if (matchMedia("(any-pointer: coarse)").matches)
        showEditorKeys();
    window.addEventListener("touchstart", showEditorKeys, { passive: true, once: true });

    // v86 has already sent Ctrl's own press, and sends its release.
    screen.addEventListener("keydown", event => {
        if (event.code !== "Pause")
            return;
        event.preventDefault();
        // The key does not repeat on a PC.
        if (!event.repeat && !ctrlBreak.disabled)
            send(event.ctrlKey ? Break : Pause);
    });
}
