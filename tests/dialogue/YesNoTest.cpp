// Yes/no flags: written and read as "YEA" and "NAY", and a text cannot stand in for one. The
// delocalisation mode adds "AUTO" and holds to the same rules.
#include "model/DelocMode.h"
#include "model/YesNo.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using qb::Nay;
using qb::Yea;
using qb::YesNo;

// A misspelt text must not compile where a flag is set or compared.
static_assert(!std::is_assignable_v<YesNo&, QString>);
static_assert(!std::is_assignable_v<YesNo&, const char*>);
static_assert(!std::is_convertible_v<QString, YesNo>);
static_assert(!std::is_convertible_v<YesNo, QString>);
static_assert(YesNo() == Nay && Yea != Nay && Yea.IsYea() && !Nay.IsYea());

TEST(YesNo, ReadsAndWritesTheTexts)
{
    EXPECT_EQ(Yea.Text(), QStringLiteral("YEA"));
    EXPECT_EQ(Nay.Text(), QStringLiteral("NAY"));
    struct {
        const char* text;
        bool yes;
    } cases[] = {{"YEA", true}, {"NAY", false}, {"", false}, {"yea", false}, {"YES", false}};
    for (auto c : cases) {
        EXPECT_EQ(YesNo::FromText(QString::fromLatin1(c.text)), YesNo::Of(c.yes)) << c.text;
    }
    for (YesNo f : {Yea, Nay}) EXPECT_EQ(YesNo::FromText(f.Text()), f);
}

using qb::DelocMode;
static_assert(!std::is_assignable_v<DelocMode&, QString>);
static_assert(!std::is_convertible_v<QString, DelocMode>);
static_assert(!std::is_convertible_v<DelocMode, QString>);

TEST(DelocMode, ReadsWritesAndStepsTheTexts)
{
    struct {
        const char* text;
        DelocMode mode;
    } cases[] = {{"YEA", DelocMode::Yea}, {"NAY", DelocMode::Nay}, {"AUTO", DelocMode::Auto},
                 {"", DelocMode::Nay},    {"auto", DelocMode::Nay}, {"Clear", DelocMode::Nay}};
    for (auto c : cases) EXPECT_EQ(qb::DelocFromText(QString::fromLatin1(c.text)), c.mode) << c.text;
    for (DelocMode m : {DelocMode::Yea, DelocMode::Nay, DelocMode::Auto})
        EXPECT_EQ(qb::DelocFromText(qb::DelocText(m)), m);
    // The option code steps yes -> no -> auto and back to yes.
    EXPECT_EQ(qb::NextDelocMode(DelocMode::Yea), DelocMode::Nay);
    EXPECT_EQ(qb::NextDelocMode(DelocMode::Nay), DelocMode::Auto);
    EXPECT_EQ(qb::NextDelocMode(DelocMode::Auto), DelocMode::Yea);
}

} // namespace
