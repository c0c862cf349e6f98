// The parts of a path text, taken apart in one place: folder, last separator and extension dot
// must agree on every path, including a dot in a folder name and a leading share separator.
#include "model/PathNames.h"

#include <gtest/gtest.h>

namespace {

TEST(PathNames, PartsAgreeOnEveryPath)
{
    struct {
        const char* path;
        int slash, dot;
        const char* folder;
        const char* renamed;  // ChangeExt(path, "log")
        const char* name;
    } cases[] = {
        {"C:\\qelbrix\\data\\x.sxs", 16, 18, "C:\\qelbrix\\data\\", "C:\\qelbrix\\data\\x.log", "x.sxs"},
        {"C:\\my.dir\\mol", 10, 0, "C:\\my.dir\\", "C:\\my.dir\\mol.log", "mol"},
        {"C:\\my.dir\\mol.a.b", 10, 16, "C:\\my.dir\\", "C:\\my.dir\\mol.a.log", "mol.a.b"},
        {"C:\\", 3, 0, "C:\\", "C:\\.log", ""},
        {"mol.sxs", 0, 4, "", "mol.log", "mol.sxs"},
        {"\\x.sxs", 0, 3, "\\", "\\x.log", "x.sxs"},  // a separator in the first places is no folder cut
        {"", 0, 0, "", ".log", ""},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(qb::LastSlashPos(path), c.slash) << c.path;
        EXPECT_EQ(qb::ExtDotPos(path), c.dot) << c.path;
        EXPECT_EQ(qb::FolderOf(path), QString::fromLatin1(c.folder)) << c.path;
        EXPECT_EQ(qb::ChangeExt(path, QStringLiteral("log")), QString::fromLatin1(c.renamed)) << c.path;
        EXPECT_EQ(qb::FileNameOf(path), QString::fromLatin1(c.name)) << c.path;
    }
}

TEST(PathNames, SameFileIgnoresCaseOnly)
{
    EXPECT_TRUE(qb::SameFile(QStringLiteral("C:\\Data\\X.sxs"), QStringLiteral("c:\\data\\x.SXS")));
    EXPECT_FALSE(qb::SameFile(QStringLiteral("C:\\data\\x.sxs"), QStringLiteral("C:\\data\\x.txs")));
}

} // namespace
