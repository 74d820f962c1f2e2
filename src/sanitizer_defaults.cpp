// Linked into every program of a sanitizer build (MIRUNE_SANITIZE=ON).

extern "C" const char* __lsan_default_suppressions() {
    // fontconfig keeps its configuration and caches until the process ends.
    return "leak:libfontconfig.so\n";
}
