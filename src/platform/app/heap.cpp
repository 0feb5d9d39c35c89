#include "platform/app/heap.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <latch>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

// Long enough that the page the work leads to is painted first; short enough that the memory is back at once for
// an owner who looks.
constexpr std::chrono::milliseconds kReleaseDelay{500};

std::atomic_bool releasePending = false;

// Large enough that freeing it merges it into the end of its arena and checks that end against the threshold; far
// below the size glibc maps on its own.
constexpr std::size_t kProbeBytes = 256 * 1024;

#ifdef __GLIBC__
struct Mapping {
    void *start;
    std::size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}
#endif

} // namespace

// The console's large blocks come and go by the dozen: an answer of the backend is read into buffers of up to a
// megabyte, a page of records is decoded and dropped. Left to itself, glibc serves each block that large from a
// fresh mapping and returns it when freed, and every page of a fresh mapping costs a fault when first written
// (about a fifth of a dashboard's start on a virtual machine). Kept in the heap, the freed blocks are used again;
// the heap is trimmed only after large work (releaseAfterLargeWork), not between its pages.
void ZHeap::keepLargeBlocks()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

void ZHeap::releaseAfterLargeWork()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        releaseNow();
        return;
    }
    if (releasePending.exchange(true))
        return;
    // Queued to the main thread from any thread; the timer runs there.
    QMetaObject::invokeMethod(
        application,
        [] {
            QTimer::singleShot(kReleaseDelay, QCoreApplication::instance(), [] {
                releasePending = false;
                releaseNow();
            });
        },
        Qt::QueuedConnection);
}

void ZHeap::releaseNow()
{
#ifdef __GLIBC__
    malloc_trim(0);
    // malloc_trim gives back the free pages inside every arena but the end of a thread's arena only while a free
    // there finds that end above the trim threshold. Each thread of the pool (whose arenas the dashboard's pages are
    // read into) frees one block at its end under a threshold of nothing; the last one puts the threshold back.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = std::max(1, pool->maxThreadCount());
    auto meeting = std::make_shared<std::latch>(threads);
    auto remaining = std::make_shared<std::atomic_int>(threads);
    mallopt(M_TRIM_THRESHOLD, 0);
    for (int i = 0; i < threads; ++i) {
        pool->start([meeting, remaining] {
            // Together, so that each block is freed on a thread of its own.
            meeting->arrive_and_wait();
            void *volatile block = std::malloc(kProbeBytes);
            std::free(block);
            if (--*remaining == 0)
                keepLargeBlocks();
        });
    }
#endif
}

QImage ZHeap::imageOfItsOwn(QSize size, QImage::Format format)
{
#ifdef __GLIBC__
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage(size, format);
    const qsizetype bytesPerLine =
        (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const std::size_t length = std::size_t(bytesPerLine) * std::size_t(size.height());
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb > 0 && length > std::size_t(limitMb) * 1024 * 1024)
        return QImage(size, format);
    void *start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return QImage(size, format);
    return QImage(static_cast<uchar *>(start), size.width(), size.height(), bytesPerLine, format, unmap,
                  new Mapping{start, length});
#else
    return QImage(size, format);
#endif
}
