// Fuzz target: the companion's PDB converter, given the input as a .pdb file in the data
// folder and converting it beside itself, as a conversion job does.
#include "fuzz/FuzzWorld.h"

#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = qfuzz::PutDataFile(QStringLiteral("fuzz.pdb"), data, size);
    qfuzz::RunReader([&] {
        qb::conv::ConvertSt().DataDrive = QStringLiteral("C:");
        const qb::conv::Reader* member = qb::conv::ReaderFor(QStringLiteral("pdb"));
        // A converter answers bad input with its error, never by throwing.
        member->Convert({path, path.left(path.size() - 4)});
    });
    return 0;
}
