// The movements panel after a load: it opens when the user's display settings ask for it, shows
// the molecule's energy, and holds the only code on the command stack.
#include "loading/LoadingWorld.h"

#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "model/Globals.h"
#include "ui/MovementPanel.h"
#include "model/SettingsState.h"

#include <QCoreApplication>

using namespace loadtest;

namespace {

class PanelAfterLoadTest : public LoadingWorld {};

TEST_F(PanelAfterLoadTest, OpensAfterTheLoadWhenTheSettingAsks)
{
    struct Case {
        const char* setting;
        bool opens;
    };
    for (const Case& c : {Case{"YEA", true}, Case{"NAY", false}}) {
        SCOPED_TRACE(c.setting);
        qb::StartMoveWin = qb::YesNo::FromText(QString::fromLatin1(c.setting));
        qb::BeginnerMode = qb::Nay;
        const QString file = QStringLiteral("C:\\work\\benzene-") + QString::fromLatin1(c.setting) + QStringLiteral(".sxs");
        WriteStructure(file, Benzene(), QStringLiteral("benzene"));
        const int before = qb::NumAtoms;
        LoadByMenu(file);  // molecule A, then B
        ASSERT_EQ(qb::NumAtoms, before + 12);
        EXPECT_EQ(qb::Form5() != nullptr, c.opens);
        if (c.opens) {
            EXPECT_TRUE(qb::Form5()->isVisible());
            // Benzene with its hydrogens is elaborated: strain measures, and the energy field shows
            // the molecule's energy.
            EXPECT_EQ(qb::CurCmd, QStringLiteral("MVMSX"));
            EXPECT_NE(qb::MolEnergyNow(1), 0.0);
            EXPECT_EQ(qb::Form5()->Label(31)->text(), qb::NumToStr(qb::RoundedTo(qb::MolEnergyNow(1), 4)).left(12));
            EXPECT_EQ(qb::CmdDepth, 1);
            qb::Form5()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(qb::Form5(), nullptr);
        EXPECT_TRUE(qb::CurCmd.isEmpty());
        EXPECT_EQ(qb::CmdDepth, 0);
    }
}

} // namespace
