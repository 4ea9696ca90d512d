// The player's data folder of the browser build (/data, given to the game as --data-dir):
// mounted on IndexedDB and filled from it before main runs, saved back on request (after
// each change the stored settings commit) and when the page is hidden. See WebStorage.h.
Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir', '/data']);
Module['preRun'] = [].concat(Module['preRun'] || [], function mountDataFolder() {
  var folder = '/data';
  var storage = {
    persistent: false,
    saving: false,
    again: false,
    waiting: [],
    // Resolves once no copy to the browser's storage is running or due.
    saved: function () {
      return storage.saving ? new Promise(function (resolve) { storage.waiting.push(resolve); }) : Promise.resolve();
    },
    save: function () {
      if (!storage.persistent) return;
      if (storage.saving) {
        storage.again = true;
        return;
      }
      storage.saving = true;
      FS.syncfs(false, function saved(error) {
        if (error) console.warn('Stored settings: saving to the browser\'s storage failed: ' + error);
        if (storage.again) {
          storage.again = false;
          FS.syncfs(false, saved);
        } else {
          storage.saving = false;
          storage.waiting.splice(0).forEach(function (resolve) { resolve(); });
        }
      });
    },
  };
  Module['webStorage'] = storage;
  FS.mkdir(folder);
  function refused(reason) {
    try { FS.unmount(folder); } catch (e) {}
    console.warn('Stored settings: this browser refuses to store data for the page (' + reason +
                 '); settings are kept in memory only and are lost when the page is closed');
  }
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    refused(error);
    return;
  }
  addRunDependency('data folder');
  FS.syncfs(true, function loaded(error) {
    if (error) refused(error);
    else storage.persistent = true;
    removeRunDependency('data folder');
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storage.save();
  });
  window.addEventListener('pagehide', function () { storage.save(); });
});
