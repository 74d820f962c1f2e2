// The browser's storage for the program: the folder /storage is kept in IndexedDB, taken in
// before the program starts, and written back whenever the program flushes a file there, so
// that a save has reached the storage before the game goes on. A flush that the storage
// refuses fails the program's fsync, which makes the save fail as a full disk would.

mergeInto(LibraryManager.library, {
    // SDL2's audio for the browser calls the last two from its own JavaScript.
    $MiruneStorage__deps: ["$FS", "$IDBFS", "$autoResumeAudioContext", "$dynCall"],
    $MiruneStorage__postset: 'Module["MiruneStorage"] = MiruneStorage;',
    $MiruneStorage: {
        folder: "/storage",
        mounted: false,
        // Mounts the storage and reads what it holds; resolves to false when the browser
        // gives the page no storage (the game then plays, but keeps nothing).
        open: function() {
            FS.mkdirTree(MiruneStorage.folder);
            try {
                FS.mount(IDBFS, {}, MiruneStorage.folder);
            } catch (e) {
                return Promise.resolve(false);
            }
            MiruneStorage.mounted = true;
            return MiruneStorage.sync(true).then(function(ok) {
                // Without the storage the folder stays in memory, and the page says so.
                if (!ok) {
                    FS.unmount(MiruneStorage.folder);
                    MiruneStorage.mounted = false;
                }
                return ok;
            });
        },
        flush: function() { return MiruneStorage.mounted ? MiruneStorage.sync(false) : Promise.resolve(false); },
        mount: function() { return FS.lookupPath(MiruneStorage.folder).node.mount; },
        sync: function(populate) {
            return new Promise(function(resolve) {
                var mount = MiruneStorage.mount();
                try {
                    mount.type.syncfs(mount, populate, function(error) { resolve(!error); });
                } catch (e) {
                    resolve(false);
                }
            });
        },
    },

    // The program's fsync of a file in the storage writes the storage back. Emscripten's own
    // takes a failed write back for a success, which would lose a save without a word.
    fd_sync__deps: ["$MiruneStorage", "$SYSCALLS", "$FS"],
    fd_sync__sig: "ii",
    fd_sync: function(fd) {
        var stream;
        try {
            stream = SYSCALLS.getStreamFromFD(fd);
        } catch (e) {
            if (typeof FS == "undefined" || !(e instanceof FS.ErrnoError)) throw e;
            return e.errno;
        }
        if (!MiruneStorage.mounted || stream.node.mount !== MiruneStorage.mount()) return 0;
        return Asyncify.handleSleep(function(wakeUp) {
            MiruneStorage.flush().then(function(ok) { wakeUp(ok ? 0 : {{{ cDefine('EIO') }}}); });
        });
    },
});
