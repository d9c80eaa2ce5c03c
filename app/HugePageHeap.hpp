#pragma once

// The process's allocator policy while it loads textures. A process's first load makes its
// textures in memory the process has never touched, and on a cold start that first touch is most
// of what making a texture costs: the kernel faults in and clears every 4 KB page on its own,
// dearer still in a virtual machine. While a HugePageHeap lives and once the main heap (where the
// loading thread's allocations, the GL driver's texture storage among them, come from) has grown
// past what a small game needs, the heap grows in long steps, and Advise() asks the kernel for
// huge pages over what it grew by into memory the process never had: a fault per 2 MB. Only a
// hint: where the kernel has no huge pages for the asking, nothing changes. A thread of the
// policy's own then touches those pages (the kernel's fault and clearing) ahead of the loading
// thread, which finds them ready; it ends with the outermost scope. Scopes nest.
// The policy is the platform's: HugePageHeapLinux.cpp on Linux with glibc; a system without one
// builds HugePageHeapNone.cpp, which does nothing.
class HugePageHeap {
public:
    HugePageHeap();
    ~HugePageHeap();
    HugePageHeap(const HugePageHeap&) = delete;
    HugePageHeap& operator=(const HugePageHeap&) = delete;

    // While a HugePageHeap lives, asks for huge pages over what the main heap grew by into fresh
    // memory since the last call; nothing otherwise. Cheap when the heap has not grown: call it
    // on the loading thread after each allocation of note.
    static void Advise();

    // Makes every thread that allocates from now on take its memory from the main heap, not from
    // a heap of its own: what the decoding workers free is then what the textures made next on
    // the loading thread reuse, where each worker's own heap kept the last images it decoded
    // (measured on 15 cores, four workers: the bundled game's peak 159.5 against 149.8 MB, the
    // mixed pack's 1059 against 1009 MB, against a serial floor's 144 and 1006 MB; the start
    // no slower). Call before starting other threads.
    static void ShareMainHeap();
};

// Makes every texture load of the process (the asset loaders' TextureLoadHooks) run inside a
// HugePageHeap, advised after each texture is made, with the main heap shared by every thread
// (ShareMainHeap). Call once, before loading.
void UseHugePagesForTextures();
