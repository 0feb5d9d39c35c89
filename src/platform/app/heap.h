#pragma once

#include <QImage>
#include <QSize>

// The console's heap on glibc (elsewhere these do nothing). While work runs, large blocks stay in the heap to be used
// again (a page of a fresh mapping costs a fault when first written); once a large piece of work has ended (a
// dashboard of many feedbacks, a refused large answer, an export), the free heap goes back to the system, so that
// resident memory comes back after a peak instead of staying at the highest it ever was.
class ZHeap {
public:
    // The heap settings the console runs with; once, at start-up.
    static void keepLargeBlocks();
    // Gives the free heap back shortly after the current work (one release however many ask meanwhile, run from the
    // event loop once the work that asked has unwound and what it freed is free). Without an event loop: at once.
    static void releaseAfterLargeWork();
    // Gives the free heap of every arena back to the system: the main thread's at once, the ends of the thread pool's
    // arenas as soon as its threads are free (they wait for each other, so a busy pool delays it).
    static void releaseNow();
    // An image whose pixels lie in a mapping of their own, given back to the system when the last copy of the image
    // goes, for a large picture read and dropped at once: in the heap, its freed block would stay resident with the
    // kept large blocks. An ordinary image elsewhere, and for an empty size or a block past the image allocation
    // limit (which the ordinary image then refuses).
    static QImage imageOfItsOwn(QSize size, QImage::Format format);
};
