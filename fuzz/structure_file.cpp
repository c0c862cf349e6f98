// Fuzz target: the structure data file reader, given the input as a structure file. It is read
// into a Structure of its own, with no program state, and then loaded into an empty memory as a
// load reads it. The file is named ".xxs" so the R-factor pass runs as well as the cleaning,
// counting, reading, pair-detection and installing passes.
#include "fuzz/FuzzWorld.h"

#include "app/StructureFile.h"
#include "model/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = qfuzz::PutMoleculeFile(QStringLiteral("fuzz.xxs"), data, size);
    qfuzz::RunReader([&] {
        const qb::Structure read = qb::ReadStructureFile(path);
        (void)read;
    });
    qfuzz::RunReader([] {
        int counter = 0;
        QString molName = qb::MolName(1);
        qb::ReadStrFile(counter, molName);
    });
    return 0;
}
