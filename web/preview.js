// The preview of each font file on the floppy: its glyph sheet (the
// converter's PNG sheet), and a line of sample text typed in its TrueType
// font, loaded as a web font: at 16 px, and drawn at 16 px into a canvas
// shown at twice the size with whole pixels. A preview is made again when
// its file's bytes change. The release's fonts as they came have theirs
// made when the page was built, so that the page at rest needs no
// converter.
import { AsFontFile, DownloadName } from "./font-formats.js";
import { Same } from "./user-files.js";

const CellWidth = 8, CellHeight = 16;
// The TrueType font's baseline lies under scan line 12 of the cell.
const Baseline = 12;
let Families = 0;

function Element(tag, className, text) {
    const element = document.createElement(tag);
    if (className)
        element.className = className;
    if (text !== undefined)
        element.textContent = text;
    return element;
}

function Card(name) {
    const card = Element("section", "preview");
    card.dataset.name = name;
    const sheet = Element("img", "sheet");
    sheet.alt = `The glyph sheet of ${name}: the 256 codes in 16 rows, code 0 at the top left`;
    const text = Element("div", "sample-16");
    const canvas = Element("canvas", "sample-2x");
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-label", `The sample text in ${name}, at twice the size`);
    const problem = Element("p", "problem");
    problem.hidden = true;
    const samples = Element("div", "samples");
    samples.append(Element("div", "caption", "At 16 px:"), text,
                   Element("div", "caption", "At twice the size, in whole pixels:"), canvas);
    const body = Element("div", "preview-body");
    body.append(samples, sheet);
    card.append(Element("h3", "", name), problem, body);
    return { name, card, sheet, text, canvas, problem, bytes: null, shown: null, face: null, url: null, work: Promise.resolve() };
}

// Each character in a cell of its own, as the PC shows it: the line keeps
// to the grid even where a character is missing from the font and the
// browser takes another font's.
function DrawSample(preview, sample) {
    const characters = [...sample];
    const { canvas, text } = preview;
    text.textContent = sample;
    if (!preview.face)
        return;
    text.style.fontFamily = `"${preview.face.family}"`;
    canvas.width = Math.max(characters.length, 1) * CellWidth;
    canvas.height = CellHeight;
    canvas.style.width = `${canvas.width * 2}px`;
    canvas.style.height = `${canvas.height * 2}px`;
    const context = canvas.getContext("2d");
    context.fillStyle = "#000";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = "#fff";
    context.font = `${CellHeight}px "${preview.face.family}"`;
    context.textBaseline = "alphabetic";
    characters.forEach((c, i) => context.fillText(c, i * CellWidth, Baseline));
}

// sampleInput: the editable line of sample text; convert(job): the
// converter's Convert with the PC's font as the base; made(name, bytes):
// the sheet and the TrueType font made at build time, { sheet, trueType },
// or null.
export function MakePreviews(container, sampleInput, convert, made) {
    const previews = new Map();
    const sample = () => sampleInput.value;
    sampleInput.addEventListener("input", () => {
        for (const preview of previews.values())
            DrawSample(preview, sample());
    });

    async function Make(preview) {
        const bytes = preview.bytes;
        if (bytes === preview.shown)
            return;
        preview.card.dataset.state = "making";
        const job = async extension => (await convert({ input: bytes, inputName: AsFontFile(preview.name),
                                                         outputName: DownloadName(preview.name, extension) })).bytes;
        try {
            const { sheet, trueType } = await made(preview.name, bytes) ?? { sheet: await job("png"), trueType: await job("ttf") };
            const face = new FontFace(`preview-${++Families}`, trueType);
            await face.load();
            document.fonts.add(face);
            const url = URL.createObjectURL(new Blob([sheet], { type: "image/png" }));
            preview.sheet.src = url;
            await preview.sheet.decode();
            if (preview.face)
                document.fonts.delete(preview.face);
            if (preview.url)
                URL.revokeObjectURL(preview.url);
            Object.assign(preview, { face, url });
            preview.problem.hidden = true;
            DrawSample(preview, sample());
            preview.card.dataset.state = "ready";
        } catch (error) {
            preview.problem.textContent = `No preview of ${preview.name}: ${error.message}`;
            preview.problem.hidden = false;
            preview.card.dataset.state = "refused";
        }
        preview.shown = bytes;
    }

    function Forget(preview) {
        if (preview.face)
            document.fonts.delete(preview.face);
        if (preview.url)
            URL.revokeObjectURL(preview.url);
        preview.card.remove();
    }

    // fonts: [{ name, bytes }] in the list's order; a preview whose bytes
    // are new is made again, one conversion at a time for each.
    return function Show(fonts) {
        for (const { name, bytes } of fonts) {
            if (!previews.has(name))
                previews.set(name, Card(name));
            const preview = previews.get(name);
            if (preview.bytes && Same(preview.bytes, bytes))
                continue;
            preview.bytes = bytes;
            preview.work = preview.work.then(() => Make(preview));
        }
        for (const [name, preview] of previews)
            if (!fonts.some(f => f.name === name)) {
                Forget(preview);
                previews.delete(name);
            }
        const order = fonts.map(f => previews.get(f.name).card);
        if (order.length !== container.children.length || order.some((card, i) => container.children[i] !== card))
            container.replaceChildren(...order);
    };
}
