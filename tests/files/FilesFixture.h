#pragma once
// Fixture for the structure file tests: a temporary program drive with the program folder tree,
// fresh model tables, a tiny atom data table, and helpers to put a molecule into the tables.
#include "harness/QelbrixFixture.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "app/QbForm1.h"
#include "platform/Environ.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TestAtom {
    QString sym;
    double x, y, z;
};

class FilesFixture : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        qb::InitGlobals();
        qb::ProgDrive = QStringLiteral("C:");
        qb::CurDrive = QStringLiteral("C:");
        qb::TempDir = plat::TempDir();
        qb::LogoExt.clear();
        qb::EngUnitFactor = 1.0;
        qb::AtomCapacity = qb::StartAtomCapacity;
        qb::DimAtomArrays(qb::AtomCapacity);
        qb::DimAtomArrays(11);
        qb::NumAtoms = qb::LastAtomA = qb::LastAtomB = qb::NumMols = qb::CurMol = 0;
        qb::FirstAtomB = 1;
        qb::UpdateCmdStack(-1, QString());
        for (const char* f : {"data", "xray", "xray\\xlcxcc", "templates", "logs", "searches", "temp"})
            MakeFolder(QStringLiteral("C:\\qelbrix\\") + QString::fromLatin1(f));
        // Atom data: two entries for Cl, so that "the first entry" can be told apart.
        const QStringList syms = {"C", "H", "Cl", "Cl", "lp", "le", "O"};
        const double weights[] = {12.011, 1.008, 35.453, 35.453, 0, 0, 15.999};
        const int n = static_cast<int>(syms.size());
        qb::ElemSym.ReDim(0, n);
        qb::ElemData.ReDim(0, 4, 0, n);
        qb::ElemData(0, 0) = n;
        for (int k = 1; k <= n; ++k) {
            qb::ElemSym(k) = syms[k - 1];
            qb::ElemData(3, k) = weights[k - 1];
        }
    }

    void TearDown() override
    {
        qb::UpdateCmdStack(-1, QString());
        qb::DiscardForm1();
        QelbrixFixture::TearDown();
    }

    // The main window, for tests whose scripted answers go through the I/O BOX.
    static void WithWindow() { qb::LoadForm1(); }

    // Molecule A (and optionally B) in the tables.
    static void PutMolecules(const std::vector<TestAtom>& a, const std::vector<TestAtom>& b = {})
    {
        const int total = static_cast<int>(a.size() + b.size());
        if (2 * qb::MaxAtoms < total + 2) qb::DimAtomArrays(total + 2);
        int i = 0;
        for (const TestAtom& t : a) Put(++i, t);
        qb::LastAtomA = i;
        qb::FirstAtomB = i + 1;
        for (const TestAtom& t : b) Put(++i, t);
        qb::LastAtomB = b.empty() ? 0 : i;
        qb::NumAtoms = i;
        qb::NumMols = b.empty() ? 1 : 2;
        qb::CurMol = 1;
        qb::StrLoaded = 1;
    }

    static void Put(int i, const TestAtom& t)
    {
        qb::AtomSym(i) = t.sym;
        qb::AtomX(i) = t.x;
        qb::AtomY(i) = t.y;
        qb::AtomZ(i) = t.z;
        qb::AtomType(i) = t.sym == QLatin1String("lp") ? 43 : 1;
    }

    static QString DataPath(const QString& name) { return QStringLiteral("C:\\qelbrix\\data\\") + name; }
};
