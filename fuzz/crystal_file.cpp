// Fuzz target: the crystal coordinate file reader and its conversion into a structure file, given
// the input as a stored ".xcc" file. It is read into a Structure of its own, with no program
// state, and then loaded into an empty memory as a load reads it.
#include "fuzz/FuzzWorld.h"

#include "app/CrystalFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString path = qfuzz::PutMoleculeFile(QStringLiteral("fuzz.xcc"), data, size);
    qfuzz::RunReader([&] {
        QString rField, refusal;
        const qb::Structure read = qb::ReadCrystalStructure(path, rField, refusal);
        (void)read;
    });
    qfuzz::RunReader([&] {
        int counter = 0;
        QString ext = QStringLiteral(".xcc");
        qb::XrayCoords(counter, ext, path);
    });
    return 0;
}
