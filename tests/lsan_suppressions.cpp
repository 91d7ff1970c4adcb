// Leaks that are not ours, for LeakSanitizer in the sanitizer build; linked
// into the GUI test programs. Qt is not instrumented; its font database hands
// fontconfig's pattern caches to the process and never frees them before exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
