// The floppy's files as the page lists them: the user's own first (fonts
// before the rest), the release's beside them, the system's folded away.
// Each row has the name with a note under it (kept in the browser,
// downloaded or not), the size and the buttons that act on the file; three
// columns, so that the list fits a phone's width. A font file's row has a
// choice of the format it downloads in, and a link that carries it.
import { Downloads, FontFileBytes } from "./font-formats.js";

function Table(rows, actions, formats) {
    const table = document.createElement("table");
    table.innerHTML = "<thead><tr><th>Name</th><th>Bytes</th><th></th></tr></thead>";
    const body = document.createElement("tbody");
    body.append(...rows.map(file => Row(file, actions, formats)));
    table.append(body);
    return table;
}

function Row({ name, size, note }, actions, formats) {
    const row = document.createElement("tr");
    row.dataset.name = name;
    const cell = (...content) => {
        const td = document.createElement("td");
        td.append(...content);
        row.append(td);
    };
    // Each button is named after what it does, as the tests find it.
    const button = (label, job, action) => {
        const b = document.createElement("button");
        b.textContent = label;
        b.name = job;
        b.addEventListener("click", () => action(name));
        return b;
    };
    const remark = document.createElement("div");
    remark.className = "note";
    remark.textContent = note || "";
    cell(name, ...(note ? [remark] : []));
    cell(String(size));
    if (size !== FontFileBytes) {
        cell(button("Download", "download", actions.download));
        return row;
    }
    const format = document.createElement("select");
    format.className = "format";
    format.setAttribute("aria-label", `The format ${name} downloads in`);
    for (const { label, extension } of Downloads)
        format.append(new Option(label, extension));
    format.value = formats.get(name) ?? Downloads[0].extension;
    const download = button("Download", "download", () => actions.download(name, format.value));
    cell(format, " ", download, " ", button("Load in glyphedit", "load", actions.load), " ",
         button("Copy a link", "link", actions.link));
    return row;
}

function Section(id, heading, rows, actions, formats, empty) {
    const section = document.createElement("section");
    section.id = id;
    const title = document.createElement("h3");
    title.textContent = heading;
    section.append(title);
    if (rows.length)
        section.append(Table(rows, actions, formats));
    else {
        const p = document.createElement("p");
        p.className = "empty";
        p.textContent = empty;
        section.append(p);
    }
    return section;
}

const IsFont = file => file.size === FontFileBytes;

// files: [{ name, size, whose: "user" | "release" | "system", note }] in the
// folder's order; releaseOrder: the release's names as it lists them;
// actions: { download(name, extension), load(name), link(name) }. Whether
// the system's files are unfolded, and the format chosen for each font,
// survive the redraw.
export function ShowFileList(container, files, releaseOrder, actions) {
    const { user, release, system } = Groups(files, releaseOrder);
    const open = container.querySelector("#system-files")?.open ?? false;
    const formats = new Map([...container.querySelectorAll("tr[data-name] select.format")]
        .map(select => [select.closest("tr").dataset.name, select.value]));

    const side = document.createElement("div");
    side.className = "side-by-side";
    side.append(
        Section("user-files", "Your files", user, actions, formats,
                "None yet: save a font in glyphedit (S), or put a file from your disk on the floppy below."),
        Section("release-files", "The release's files", release, actions, formats, "None."));
    const folded = document.createElement("details");
    folded.id = "system-files";
    folded.open = open;
    const summary = document.createElement("summary");
    summary.textContent = `FreeDOS's files (${system.length})`;
    folded.append(summary, Table(system, actions, formats));
    // The control that has the focus keeps it in the new list, so that the
    // list drawn again (a note changed) does not throw a keyboard user out.
    const focused = container.contains(document.activeElement) ? document.activeElement : null;
    const row = focused?.closest("tr[data-name]")?.dataset.name;
    const control = focused?.matches("summary") ? "summary"
        : focused?.matches("select") ? "select" : focused?.name ? `button[name=${focused.name}]` : null;
    container.replaceChildren(side, folded);
    if (control)
        container.querySelector(row ? `tr[data-name="${row}"] ${control}` : control)?.focus({ preventScroll: true });
}

function Groups(files, releaseOrder) {
    return {
        user: files.filter(f => f.whose === "user")
            .sort((a, b) => IsFont(b) - IsFont(a) || a.name.localeCompare(b.name)),
        release: files.filter(f => f.whose === "release")
            .sort((a, b) => releaseOrder.indexOf(a.name) - releaseOrder.indexOf(b.name)),
        system: files.filter(f => f.whose === "system"),
    };
}

// The font files in the list's order.
export function FontsInOrder(files, releaseOrder) {
    const { user, release, system } = Groups(files, releaseOrder);
    return [...user, ...release, ...system].filter(IsFont);
}
