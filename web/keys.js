// Keys that the page's keyboard cannot give the PC: Ctrl-Break and Pause,
// which v86 does not map, and, for a touch screen, a row of glyphedit's
// keys and a field whose text is typed on the PC (it opens the phone's own
// keyboard). Each key is sent as the scan codes (set 1) a PC keyboard sends
// for it. And the one key that the focused screen keeps from the PC, which
// gives the keyboard back to the page.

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

// The key that leaves the screen: neither glyphedit nor logoglow use it,
// nor does DOS's prompt, and browsers leave it to the page.
export const LeaveKey = "F9";

// The field's text goes to the PC as it is typed, in order, however fast:
// letters, digits and punctuation as the keys that make them, Backspace and
// Enter as those keys. The field stays empty, so that each Backspace is a
// key of its own. A phone's keyboard that composes a word gives it when
// the word is done.
function TypingField(pc) {
    const label = document.createElement("label");
    label.className = "type-on-pc";
    label.textContent = "Type on the PC: ";
    const field = document.createElement("input");
    field.type = "text";
    field.id = "type-on-pc";
    Object.assign(field, { autocomplete: "off", spellcheck: false, disabled: true });
    field.setAttribute("autocapitalize", "characters");
    field.setAttribute("autocorrect", "off");
    field.setAttribute("enterkeyhint", "enter");
    label.append(field);
    let typing = Promise.resolve();
    const Queue = work => { typing = typing.then(work).catch(() => {}); };
    const Flush = () => {
        const text = field.value;
        field.value = "";
        if (text)
            Queue(() => pc.Type(text));
    };
    field.addEventListener("input", event => {
        if (!event.isComposing)
            Flush();
    });
    field.addEventListener("compositionend", Flush);
    field.addEventListener("keydown", event => {
        if (event.key === "Enter") {
            event.preventDefault();
            Flush();
            Queue(() => pc.Type("\n"));
        } else if (event.key === "Backspace" && field.value === "") {
            event.preventDefault();
            Queue(() => pc.Type("\b"));
        }
    });
    return label;
}

// The row goes into the element ROW: the editor's keys and the typing
// field, shown once the page is used by touch, and Ctrl-Break, always
// shown. The Pause key of a real keyboard works on the focused SCREEN. A
// disabled Ctrl-Break button (the page is writing the floppy) sends nothing
// from either. LeaveKey on the screen moves the focus to the next control.
export function AddKeys(pc, row, screen) {
    const send = codes => pc.SendScancodes(codes);
    const editor = document.createElement("span");
    editor.className = "editor-keys";
    editor.append(...EditorKeys.map(([label, name, codes]) => KeyButton(label, name, codes, send)), TypingField(pc));
    const ctrlBreak = KeyButton("Ctrl-Break", "Ctrl-Break", CtrlBreak, send);
    row.append(ctrlBreak, editor);

    const showEditorKeys = () => row.classList.add("touch");
    if (matchMedia("(any-pointer: coarse)").matches)
        showEditorKeys();
    window.addEventListener("touchstart", showEditorKeys, { passive: true, once: true });

    // v86 hears the keys on the window, after the screen.
    screen.addEventListener("keydown", event => {
        if (event.key !== LeaveKey)
            return;
        event.preventDefault();
        event.stopPropagation();
        NextControl(screen)?.focus();
    });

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

// The control after ELEMENT in the page's order, as Tab would reach it.
function NextControl(element) {
    const controls = [...document.querySelectorAll("button, input, select, summary, a[href], [tabindex]")]
        .filter(c => !c.disabled && c.tabIndex >= 0 && c.checkVisibility());
    return controls.find(c => element.compareDocumentPosition(c) & Node.DOCUMENT_POSITION_FOLLOWING);
}
