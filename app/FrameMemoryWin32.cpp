#include "app/FrameMemory.hpp"

// The C runtime's heap on Windows keeps what is freed for the process (it does not trim its top
// the way glibc does): nothing to set.
void KeepFrameMemory() {}
