// Fuzz target: the atom data file, read as start-up reads it (the installed file replaced by the
// input), with the element lookups that every analysis makes of its entries.
#include "fuzz/FuzzWorld.h"

#include "app/FileHelpers.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/StartupState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qfuzz::FreshModel();
    qfuzz::PutFile(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\qlbdata.dat"), data, size);
    qfuzz::RunReader([] {
        qb::LoadAtomData();
        for (const char* sym : {"C", "H", "lp", "Cl", "Fe", "Xq", ""}) {
            QString s = QString::fromLatin1(sym);
            int idx = -1;
            qb::ElementIndex(s, idx);
        }
    });
    qfuzz::RestoreInstalledFile(QStringLiteral("qlbdata.dat"));
    return 0;
}
