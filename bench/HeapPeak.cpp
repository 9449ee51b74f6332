// Counting versions of glibc's allocation entry points; the real work is done
// by glibc's own __libc_* functions.
#include "HeapPeak.h"
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_realloc(void*, size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
// The counting flag and both totals are atomics because malloc and free may be called from several
// threads at once. Relaxed order suffices, as no other data is published through them.
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gHeld{0};
std::atomic<int64_t> gPeak{0};

// A block is counted by its usable size, not the size asked for, because free() is given no size.
// Added() and Removed() thus use the same figure and cancel out.
void Added(void* p)
{
    if (!p || !gCounting.load(std::memory_order_relaxed))
        return;
    const int64_t held = gHeld.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed)
        + int64_t(malloc_usable_size(p));
    int64_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the stored value. With held 300 and a stored peak raised
    // from 200 to 250 meanwhile, the loop tries again against 250; had it become 400, the loop
    // would end.
    while (held > peak && !gPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

void Removed(void* p)
{
    if (p && gCounting.load(std::memory_order_relaxed))
        gHeld.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
}
} // namespace

void HeapPeakStart()
{
    gHeld = 0;
    gPeak = 0;
    gCounting = true;
}

int64_t HeapPeakStop()
{
    gCounting = false;
    return gPeak;
}

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    Added(p);
    return p;
}

void free(void* p)
{
    // The size has to be asked for while the block still exists, so the count comes before the
    // release.
    Removed(p);
    __libc_free(p);
}

void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    Added(p);
    return p;
}

void* realloc(void* old, size_t n)
{
    // counted as a free and a new block: the old size is only known before
    if (old && n == 0) {
        Removed(old);
        return __libc_realloc(old, n);
    }
    const int64_t before = old && gCounting.load(std::memory_order_relaxed) ? int64_t(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    // When realloc fails the old block stays allocated, so the total is left alone.
    if (p) {
        gHeld.fetch_sub(gCounting.load(std::memory_order_relaxed) ? before : 0, std::memory_order_relaxed);
        Added(p);
    }
    return p;
}

void* memalign(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    Added(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }

int posix_memalign(void** out, size_t alignment, size_t n)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t n) { return memalign(4096, n); }

// The size is rounded up to whole pages: 5000 + 4095 = 9095, which the mask cuts to 8192.
void* pvalloc(size_t n) { return memalign(4096, (n + 4095) & ~size_t(4095)); }
}
