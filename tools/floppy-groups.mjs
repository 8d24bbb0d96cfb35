// Whose the files on the page's floppy are, for the page's list and for what
// it may replace: node floppy-groups.mjs SYSTEM.IMG RELEASE.IMG OUT.json.
// SYSTEM.IMG is the floppy before the release's files go on it: every name
// on it (hidden files and folders too) is the system's, unless the release
// brings a file of that name.
import fs from "node:fs";
import { ListNames } from "../web/fat12.js";

const [system, release, out] = process.argv.slice(2);
const Names = file => ListNames(new Uint8Array(fs.readFileSync(file)));
const releaseNames = Names(release);
const groups = { system: Names(system).filter(n => !releaseNames.includes(n)), release: releaseNames };
fs.writeFileSync(out, JSON.stringify(groups, null, 1) + "\n");
