#pragma once

// While alive, glibc's allocator keeps freed memory for reuse instead of handing it back to the
// kernel at once. Decoding threads free an image's worth of memory per file; by default their
// arenas return it (madvise) and fault it in again for the next file, which doubled the CPU
// time of a start-up. The GL driver does the same per frame with the buffer it copies a large
// vertex array into. Scopes nest; when the outermost ends, the defaults are back and the kept
// memory is released.
class KeepFreedMemory {
public:
    KeepFreedMemory();
    ~KeepFreedMemory();
    KeepFreedMemory(const KeepFreedMemory&) = delete;
    KeepFreedMemory& operator=(const KeepFreedMemory&) = delete;
};
