// Linked into every executable of the sanitizer build (VAELMOOR_SANITIZE, see CMakeLists.txt).
//
// Mesa unloads its GL driver (swrast_dri.so) when SFML closes the X display. Objects the driver
// still held through its own globals then show up as leaks whose allocation stacks end in code
// that is no longer mapped, so no suppression pattern can name them. A dlclose that unloads
// nothing keeps those globals in place until the process ends: LeakSanitizer then sees the
// driver's memory as reachable, while a leak in our own code is still reported. The executable
// exports this definition, so it takes the place of the C library's for every caller.
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
