// The modeller asks for large pages for its heap at its start: tables then read exactly as before
// (zeroed where new, kept where resized), and the heap carries the advice where the system honours
// such requests.
#include "harness/Sanitizers.h"
#include "platform/Array.h"
#include "platform/Memory.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

bool SystemHonoursAdvice()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return f.open(QIODevice::ReadOnly) && !f.readAll().contains("[never]");
}

// The flags of the heap's parts in the process's memory map.
QList<QByteArray> HeapFlags()
{
    QFile f(QStringLiteral("/proc/self/smaps"));
    QList<QByteArray> flags;
    if (!f.open(QIODevice::ReadOnly)) return flags;
    bool inHeap = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.contains(" rw-p ") || line.contains(" r--p ") || line.contains(" r-xp ") || line.contains(" ---p "))
            inHeap = line.endsWith("[heap]");
        else if (inHeap && line.startsWith("VmFlags:"))
            flags << line;
    }
    return flags;
}

} // namespace

TEST(Memory, TheHeapIsAdvisedAndTablesReadAsBefore)
{
    if (qtest::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer keeps its own heap";
    const bool advised = plat::PreferLargePagesForHeap();
    if (SystemHonoursAdvice()) {
        EXPECT_TRUE(advised);
        const QList<QByteArray> flags = HeapFlags();
        ASSERT_FALSE(flags.isEmpty());
        for (const QByteArray& f : flags) EXPECT_TRUE(f.contains(" hg")) << f.constData();
    }
    // A table of a 20,000-atom load, on the advised heap: new elements zero, kept ones kept.
    plat::VbArray2<int> ligands(0, 40962, 0, 16);
    plat::VbArray<double> x(0, 40967);
    for (long a = 1; a <= 20000; ++a) {
        ligands(a, 1) = static_cast<int>(a % 97) + 1;
        x(a) = a * 0.5;
    }
    ligands.ReDimPreserve(0, 40002, 0, 16);
    x.ReDimPreserve(0, 40007);
    for (long a = 1; a <= 40002; ++a) {
        ASSERT_EQ(ligands(a, 1), a <= 20000 ? static_cast<int>(a % 97) + 1 : 0) << a;
        ASSERT_EQ(ligands(a, 2), 0) << a;
        ASSERT_EQ(x(a), a <= 20000 ? a * 0.5 : 0.0) << a;
    }
}
