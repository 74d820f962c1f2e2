// Linked into every program of a sanitizer build (MIRUNE_SANITIZE=ON) and of a fuzz build.

#if !defined(MIRUNE_FUZZ_TARGET)
// Allocations are recorded with their whole call chain, also through the system libraries,
// which are built without frame pointers, so that the suppressions below can tell whose an
// allocation is. The fuzz targets, which allocate on every input and use none of those
// libraries, keep the fast way.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
#endif

// Suppressions matched tell nothing in a run that passes.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions() {
    // What system libraries allocate once and keep until the process ends, no more:
    return
        // fontconfig's configuration and caches;
        "leak:libfontconfig.so\n"
        // the D-Bus connection SDL opens when it starts, whose buffers libdbus keeps;
        "leak:libdbus-1.so\n"
        // the output an ALSA plugin attaches to stdio when SDL tries ALSA for sound;
        "leak:snd_output_stdio_attach\n"
        // what the OpenGL driver sets up once when SDL first makes a context through GLX (the
        // driver is unloaded before the check, so only the GLX frames that called it have a
        // name).
        "leak:libGLX_mesa.so\n";
}
