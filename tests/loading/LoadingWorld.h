#pragma once
// The modeller started for real on a temporary root, driven through its main window with
// scripted answers, plus small structure files to load.
#include "harness/QelbrixFixture.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace qb {
class QbForm5;
}

namespace loadtest {

// While it lives, the movement panel is closed with its EXIT as soon as it is shown, as the user
// closes it; what was seen at each showing is noted first ("shown", or what `note` says).
class MovementPanelCloser {
public:
    explicit MovementPanelCloser(std::function<QString(const qb::QbForm5&)> note = nullptr);
    QStringList seen() const { return seen_; }

private:
    QTimer poll_;
    QStringList seen_;
};

// Where the sessions keep their two everyday structures.
inline const QString kBenzene = QStringLiteral("C:\\work\\benzene.sxs");
inline const QString kEthanol = QStringLiteral("C:\\work\\ethanol.sxs");
inline const QString kMethanol = QStringLiteral("C:\\work\\methanol.sxs");

// Atom lines of a structure file (x, y, z, symbol) and the file text with its trailer.
struct AtomLine {
    double x, y, z;
    const char* sym;
};
QStringList StructureLines(const std::vector<AtomLine>& atoms, int marker, const QString& title);

// Small molecules with chemist's geometry.
std::vector<AtomLine> Benzene();
std::vector<AtomLine> Ethanol();
std::vector<AtomLine> Methane();
// Methanol with its two lone pairs: complete valences, so it needs no elaboration.
std::vector<AtomLine> Methanol();
std::vector<AtomLine> Water();

class LoadingWorld : public QelbrixFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a one-molecule structure file.
    static void WriteStructure(const QString& virtualPath, const std::vector<AtomLine>& atoms,
                               const QString& title = QStringLiteral("test"));
    // Picks answer label index (1..3) of a choice prompt and confirms it with O K.
    static void Choose(int index)
    {
        ClickLabel(index);
        OK();
    }
    // Structure > Load with a typed file name (and any answers queued before).
    static void LoadByMenu(const QString& typedPath);
    // A menu item chosen by the user (answers queued before), then the events it left.
    static void RunMenu(const char* item);
    // Lets queued events (the restart after an error) run.
    static void Settle();
    // Puts a companion program into the program folder that plays the given steps when started
    // (see tests/harness/fakecompanion): each step is made by one of the helpers below.
    void InstallFakeCompanion(const QStringList& steps);
    static QString WriteStep(const QString& virtualPath, const QString& text);
    static QString CopyStep(const QString& fromVirtual, const QString& toVirtual);
    static QString MoveStep(const QString& fromVirtual, const QString& toVirtual);
    static QString AwaitStep(const QString& virtualPath);
    // The command lines the fake companion was started with, one per start.
    QStringList FakeCompanionArgs() const;
    // The companion's status folder (in the program's TEMP folder), with its final backslash.
    static QString StatusFolder();
    // Benzene loaded as A and ethanol as B from the files named, then Add Atoms on B (its lone
    // pairs): B's formula has changed since the load.
    static void LoadPairAndCompleteB(const QString& benzeneFile, const QString& ethanolFile);
    // The quoted element symbols of a structure file's atom records, in order.
    static QStringList FileSymbols(const QString& virtualPath);
    static QString Label1();
    static QString Label2();
    static QString Text2();
    static QString Caption();

    QStringList endMessages_;
};

} // namespace loadtest
