// The status line under the screen: what the page did last, or why not.
const Line = () => document.getElementById("status");

export function Say(text, problem = false) {
    Line().textContent = text;
    Line().classList.toggle("problem", problem);
}

export const Said = () => Line().textContent;

// The converter's lines end without a full stop.
export const Sentence = line => /[.!?]$/.test(line) ? line : `${line}.`;
