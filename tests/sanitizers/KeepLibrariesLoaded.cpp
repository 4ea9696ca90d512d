// Preloaded into every program of the sanitizer run (scripts/sanitize), built without
// sanitizers: libraries are never unloaded. Mesa unloads its driver and LLVM before the
// program ends, and LeakSanitizer, which looks at the end, could then neither name the
// library of a frame nor see the pointers that the library's own data still holds.

extern "C" int dlclose(void* handle) {
    (void)handle;
    return 0;
}
