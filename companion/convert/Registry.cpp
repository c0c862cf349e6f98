#include "companion/convert/MdlReader.h"
#include "companion/convert/PdbReader.h"
#include "companion/convert/Reader.h"
#include "companion/convert/XyzReader.h"

namespace qb::conv {

namespace {

// The members, one row each.
const XyzReader kXyz;
const MdlReader kMdl;
const PdbReader kPdb;
const Reader* const kReaders[] = {&kXyz, &kMdl, &kPdb};

} // namespace

const Reader* ReaderFor(const QString& extension)
{
    QString ext = extension.trimmed().toLower();
    if (ext.startsWith(u'.')) ext.remove(0, 1);
    if (ext.isEmpty()) return nullptr;
    for (const Reader* r : kReaders)
        if (r->Extensions().contains(ext)) return r;
    return nullptr;
}

std::vector<const Reader*> AllReaders() { return {std::begin(kReaders), std::end(kReaders)}; }

} // namespace qb::conv
