#include "platform/Memory.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace plat {

namespace {

// The heap's address range (all of its parts), from the process's own map; false when it has none.
bool HeapRange(std::uintptr_t& from, std::uintptr_t& to)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    bool found = false;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.endsWith("[heap]")) continue;
        const QByteArray range = line.left(line.indexOf(' '));
        const int dash = range.indexOf('-');
        bool okFrom = false, okTo = false;
        const auto a = static_cast<std::uintptr_t>(range.left(dash).toULongLong(&okFrom, 16));
        const auto b = static_cast<std::uintptr_t>(range.mid(dash + 1).toULongLong(&okTo, 16));
        if (!okFrom || !okTo || b <= a) continue;
        from = found ? std::min(from, a) : a;
        to = found ? std::max(to, b) : b;
        found = true;
    }
    return found;
}

} // namespace

bool PreferLargePagesForHeap()
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr int kMiB = 1 << 20;
    // Blocks up to 32 MB (the most the allocator allows) come from the heap, the heap grows 64 MB
    // at a time, and memory freed stays with the heap for the next table.
    if (mallopt(M_MMAP_THRESHOLD, 32 * kMiB) != 1) return false;
    mallopt(M_TRIM_THRESHOLD, 256 * kMiB);
    mallopt(M_TOP_PAD, 64 * kMiB);
    // One block larger than any free one grows the heap by the pad now, so the advice below
    // covers the room the next loads take. Untouched, that room costs no memory.
    void* volatile grow = std::malloc(static_cast<std::size_t>(4 * kMiB));  // volatile: never left out
    std::free(grow);
    std::uintptr_t from = 0, to = 0;
    if (!HeapRange(from, to)) return false;
    const std::uintptr_t page = 4096;
    from = (from + page - 1) & ~(page - 1);
    return madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
#else
    return false;
#endif
}

} // namespace plat
