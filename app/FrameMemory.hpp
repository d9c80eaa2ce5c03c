#pragma once

// From the first frame on, the memory the GL driver takes and gives back every frame stays with
// the process. A software driver (llvmpipe) bins each frame's triangles into blocks it allocates
// and frees again; the C library handed the top of the heap back to the kernel after a frame and
// the next frame faulted it in anew, page by page: a third of the main thread's time at 1,000
// sprites. Call once loading is done, when what loading freed has been handed back: what stays
// is what a frame needs again. One definition per system: FrameMemory<System>.cpp.
void KeepFrameMemory();
