// The code page that the page's conversions are in, as fontconv's
// --codepage N: one choice above the list, which the downloads and the
// fonts put on the floppy take, kept in the browser (localStorage) for the
// next visit. The code pages are the converter's, which the page's build
// writes into format-table.js, so that the page at rest needs no converter.
import { CodePages } from "./format-table.js";

const Key = "glyphedit-codepage";
// As fontconv without --codepage: 437, or the code page that a DOS
// code-page file holds (a .cp file of code page 737 is 737's).
const Default = 0;
const Choice = () => document.getElementById("codepage");

// The number that the converter takes, 0 for the default.
export const ChosenCodePage = () => Number(Choice().value);

export function ShowCodePages() {
    const choice = Choice();
    choice.replaceChildren(...[Default, ...CodePages].map(page =>
        new Option(page === Default ? "437, or a code-page file's own" : String(page), String(page))));
    let kept = Default;
    try {
        kept = Number(localStorage.getItem(Key));
    } catch {
        // A browser that keeps nothing: the default.
    }
    choice.value = String(CodePages.includes(kept) ? kept : Default);
    choice.addEventListener("change", () => {
        try {
            localStorage.setItem(Key, choice.value);
        } catch {
            // Kept for this visit only.
        }
    });
}
