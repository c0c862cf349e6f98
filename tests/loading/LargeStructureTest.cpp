// A structure beyond the energy tables' 2,048 atoms, loaded as a chemist meets it: a whole
// C700H1402 chain is not called incomplete, the energy commands name the limit, and every fit of
// the picture (the load's own, a double click) holds the whole chain.
#include "loading/LoadingWorld.h"

#include "analysis/Analyse.h"
#include "app/QbForm1.h"
#include "display/Redisplay.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/PictureBox.h"
#include "platform/ScriptedAnswers.h"
#include "platform/UiEvents.h"

#include <QAction>

#include <cmath>

using namespace loadtest;

namespace {

const QString kChain = QStringLiteral("C:\\work\\c700.sxs");

// A straight zig-zag chain of n carbons (1.54 Angstrom bonds, 109.5 degree angles) along x, two
// hydrogens on each carbon and one more on each end carbon.
std::vector<AtomLine> Alkane(int n)
{
    std::vector<AtomLine> atoms;
    const double dx = 1.2574, half = 0.4446;
    for (int i = 0; i < n; ++i) atoms.push_back({i * dx, i % 2 ? -half : half, 0, "C"});
    for (int i = 0; i < n; ++i) {
        const double side = i % 2 ? -1 : 1;
        const double x = i * dx, y = side * half;
        atoms.push_back({x, y + side * 0.63, 0.89, "H"});
        atoms.push_back({x, y + side * 0.63, -0.89, "H"});
        if (i == 0) atoms.push_back({x - 1.03, y - side * 0.36, 0, "H"});
        if (i == n - 1) atoms.push_back({x + 1.03, y - side * 0.36, 0, "H"});
    }
    return atoms;
}

class LargeStructureTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteStructure(kChain, Alkane(700), QStringLiteral("C700H1402"));
    }
    // The atoms that lie outside the picture's present scale.
    static int AtomsOutsideThePicture()
    {
        int outside = 0;
        for (int i = 1; i <= qb::NumAtoms; ++i)
            if (std::abs(qb::AtomX(i)) > qb::PicHalfW || std::abs(qb::AtomY(i)) > qb::PicHalfH) ++outside;
        return outside;
    }
    static QString Said(const char* menuItem)
    {
        QString said;
        Do([&] { said = Label1() + "|" + Label2(); });
        OK();
        qb::Form1()->MenuItem(QLatin1String(menuItem))->trigger();
        Settle();
        return said;
    }
};

TEST_F(LargeStructureTest, AWholeChainIsNotCalledIncompleteAndTheEnergyCommandsNameTheLimit)
{
    LoadByMenu(kChain);
    ASSERT_EQ(qb::NumAtoms, 2102);
    const QString note = QStringLiteral("Over 2048 atoms: delocalization and valence elaboration are not analysed.");
    EXPECT_EQ(qb::AlertMsg, note);
    EXPECT_EQ(ReadLines(qb::ProgDrive + qb::ProgFolder + "\\logs\\C700-DAT.log"), QStringList{"\"" + note + "\""});

    const QString limit = "|The energy tables hold 2048 atoms at most.  Click {OK}";
    EXPECT_EQ(Said("mnuEngyMsr"), "Molecules of more than 2048 atoms cannot be given an energy." + limit);
    EXPECT_EQ(Said("mnuEngyMol"), "Molecules of more than 2048 atoms cannot be minimised." + limit);
    EXPECT_EQ(Said("mnuEngyDihedGlob"), "Molecules of more than 2048 atoms cannot be minimised." + limit);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

TEST_F(LargeStructureTest, TheLoadAndADoubleClickFitTheWholeChain)
{
    LoadByMenu(kChain);
    ASSERT_EQ(qb::NumAtoms, 2102);
    EXPECT_EQ(AtomsOutsideThePicture(), 0) << "half width " << qb::PicHalfW;

    // A typed size shows part of the chain; a double click in the picture fits it whole again.
    qb::PicHalfW = 4 * 30;
    qb::PicHalfH = 3 * 30;
    qb::AutoSize = qb::Nay;
    ASSERT_GT(AtomsOutsideThePicture(), 0);
    plat::DoubleClickWidget(&qb::MainPicture());
    Settle();
    EXPECT_EQ(AtomsOutsideThePicture(), 0) << "half width " << qb::PicHalfW;
    // Whole, not lost: the chain spans more than half the picture's width.
    EXPECT_GT(2 * 1.2574 * 699, qb::PicHalfW);
}

} // namespace
