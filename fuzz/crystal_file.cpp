// Fuzz target: the crystal coordinate file reader and its conversion into a structure file, given
// the input as a stored ".xcc" file to load into an empty memory.
#include "fuzz/FuzzWorld.h"

#include "app/CrystalFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString path = qfuzz::PutMoleculeFile(QStringLiteral("fuzz.xcc"), data, size);
    qfuzz::RunReader([&] {
        int counter = 0;
        QString ext = QStringLiteral(".xcc");
        qb::XrayCoords(counter, ext, path);
    });
    return 0;
}
