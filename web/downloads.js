// The floppy's files taken home: a file as it is, or a font file converted
// to the format chosen on its row.
import { ReadFile } from "./fat12.js";
import { ChosenCodePage } from "./code-page.js";
import { AsFontFile, DownloadName } from "./font-formats.js";
import { Say, Sentence } from "./status.js";
import { OnUserDisk } from "./user-files.js";

// BYTES saved by the browser as the file NAME.
function Save(name, bytes) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The file NAME as it is, or a font file converted to the format of
// EXTENSION in the chosen code page. page: { pc, user, convert(job),
// ShowFiles() }.
export async function Download(page, name, extension = "fnt") {
    try {
        const bytes = ReadFile(page.pc.Disk(), name);
        if (extension === "fnt") {
            OnUserDisk(page.user, name, bytes);
            page.ShowFiles();
            Save(name, bytes);
            Say(`${name} downloaded (${bytes.length} bytes).`);
            return;
        }
        const output = DownloadName(name, extension);
        Say(`Converting ${name} to ${output}…`);
        const { bytes: converted, note } = await page.convert({ input: bytes, inputName: AsFontFile(name),
                                                                outputName: output, codePage: ChosenCodePage() });
        Save(output, converted);
        Say(`${name} downloaded as ${output} (${converted.length} bytes).${note ? ` ${Sentence(note)}` : ""}`);
    } catch (error) {
        Say(error.message, true);
    }
}
