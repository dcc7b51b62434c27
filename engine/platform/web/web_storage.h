#pragma once
// The browser's save folder. The page mounts IndexedDB (emscripten's IDBFS)
// over the data folder and copies it into memory before the game starts;
// from then on the preference store reads and writes its files as on the
// desktop, so a corrupt save is set aside and the backup used the same way.
// After every flush the folder is copied back to IndexedDB, so a closed tab
// loses nothing. Where IndexedDB cannot be used (private windows, a full
// quota) the game still plays and the page says once that progress will not
// be kept.
namespace eng {

class World;

// Copies the save folder to IndexedDB after each flush of the World's store.
void InstallWebStorage(World& world);
// Starts a copy now (the page is being hidden or closed).
void PersistWebStorage();

}  // namespace eng
