// Leak checking in sanitizer builds: SDL keeps a small per-thread error buffer for the life of the
// process (any failed load sets an error), and never frees it. Everything else still counts.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }
