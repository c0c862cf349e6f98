// Fuzz target: the structure data file reader, given the input as a structure file to load into an
// empty memory. The file is named ".xxs" so the R-factor pass runs as well as the cleaning,
// counting, loading and pair-detection passes.
#include "fuzz/FuzzWorld.h"

#include "app/StructureFile.h"
#include "model/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qfuzz::PutMoleculeFile(QStringLiteral("fuzz.xxs"), data, size);
    qfuzz::RunReader([] {
        int counter = 0;
        QString molName = qb::MolName(1);
        qb::ReadStrFile(counter, molName);
    });
    return 0;
}
