// The user's files kept in the browser (IndexedDB) between reloads and
// visits: one record a file, its name, its bytes and whether the user has
// these bytes on their own disk (put on the floppy from it, or downloaded).
const Database = "glyphedit-page";
const Files = "files";

function Done(request) {
    return new Promise((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
}

// The store, or null where the browser keeps nothing (IndexedDB missing or
// refused, as in some private windows).
export async function OpenStore() {
    try {
        const request = indexedDB.open(Database, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(Files, { keyPath: "name" });
        return await Done(request);
    } catch {
        return null;
    }
}

function Transaction(store, mode, work) {
    const transaction = store.transaction(Files, mode);
    const result = work(transaction.objectStore(Files));
    return new Promise((resolve, reject) => {
        transaction.oncomplete = () => resolve(result.result);
        transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
}

// Every kept file: [{ name, bytes, onUserDisk }].
export function KeptFiles(store) {
    return Transaction(store, "readonly", files => files.getAll());
}

export function Keep(store, name, bytes, onUserDisk) {
    return Transaction(store, "readwrite", files => files.put({ name, bytes, onUserDisk }));
}

export function Forget(store, name) {
    return Transaction(store, "readwrite", files => files.delete(name));
}

export function ForgetAll(store) {
    return Transaction(store, "readwrite", files => files.clear());
}
