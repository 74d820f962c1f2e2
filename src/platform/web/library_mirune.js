// The browser's storage for the program: the folder /storage is kept in IndexedDB, taken in
// before the program starts, and written back whenever the program flushes a file there, so
// that a save has reached the storage before the game goes on. A flush that the storage
// refuses fails the program's fsync, which makes the save fail as a full disk would.

mergeInto(LibraryManager.library, {
    $MiruneStorage__deps: ["$FS", "$IDBFS"],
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
            return MiruneStorage.sync(true);
        },
        flush: function() { return MiruneStorage.mounted ? MiruneStorage.sync(false) : Promise.resolve(false); },
        sync: function(populate) {
            return new Promise(function(resolve) {
                var mount = FS.lookupPath(MiruneStorage.folder).node.mount;
                try {
                    mount.type.syncfs(mount, populate, function(error) { resolve(!error); });
                } catch (e) {
                    resolve(false);
                }
            });
        },
        holds: function(path) {
            return path === MiruneStorage.folder || path.indexOf(MiruneStorage.folder + "/") === 0;
        },
    },

    __syscall_fsync__deps: ["$MiruneStorage", "$SYSCALLS", "$FS"],
    __syscall_fsync: function(fd) {
        var stream;
        try {
            stream = SYSCALLS.getStreamFromFD(fd);
        } catch (e) {
            if (typeof FS == "undefined" || !(e instanceof FS.ErrnoError)) throw e;
            return -e.errno;
        }
        if (!MiruneStorage.mounted || !MiruneStorage.holds(stream.path || "")) return 0;
        return Asyncify.handleSleep(function(wakeUp) {
            MiruneStorage.flush().then(function(ok) { wakeUp(ok ? 0 : -{{{ cDefine('EIO') }}}); });
        });
    },
});
