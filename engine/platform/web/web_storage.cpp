#include "engine/platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include "engine/core/world_api.h"
#include "engine/platform/preference_store.h"

namespace {

// One copy at a time; a flush during a copy asks for another after it.
// `copies` counts the finished ones, so the page (and its tests) can tell
// when what was saved has reached IndexedDB.
EM_JS(void, ZsPersistSaves, (), {
  const s = Module.zsStorage = Module.zsStorage || {};
  if (!s.mounted) return;
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  FS.syncfs(false, (err) => {
    s.busy = false;
    s.copies = (s.copies || 0) + 1;
    if (err && Module.zsStorageUnusable) Module.zsStorageUnusable(String(err));
    if (s.again) { s.again = false; _zs_persist_saves_again(); }
  });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zs_persist_saves_again() { ZsPersistSaves(); }

namespace eng {

void InstallWebStorage(World& world) {
  world.Service<PreferenceStore>().SetFlushListener([](bool ok) {
    if (ok) ZsPersistSaves();
  });
}

void PersistWebStorage() { ZsPersistSaves(); }

}  // namespace eng
