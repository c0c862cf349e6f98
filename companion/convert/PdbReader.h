#pragma once
// The PDB member: protein-database text files (.pdb, .ent) into structure data files of the
// diffraction kind (<stem>.xxs). A library of several structures (one HEADER each) is split into
// <stem>_<i>.pdb parts, each converted; the resolution and a crystallographic entry code are
// carried over.
#include "companion/convert/Reader.h"

namespace qb::conv {

class PdbReader : public Reader {
public:
    QString Name() const override { return QStringLiteral("PDB"); }
    QStringList Extensions() const override { return {QStringLiteral("pdb"), QStringLiteral("ent")}; }
    QString Title() const override
    {
        return QStringLiteral("Brookhaven Protein Database Files => Corvane3's Data Files");
    }
    QString NamePrompt() const override { return QStringLiteral("Enter the Name of the PDB file"); }
    QString AnotherQuestion() const override { return QStringLiteral("Convert another PDB file?"); }
    ConvertResult Convert(const ConvertRequest& request) const override;
};

// The element of an ATOM or HETATM record: columns 77-78 when they hold letters; otherwise the
// atom name (columns 13-16): a name starting in column 13 is a two-letter element when it is one
// ("CA  " calcium, "FE  " iron) or hydrogen when four characters start with H; a name starting
// in column 14 is one letter (" CA " is carbon).
QString PdbElement(const QString& record);

} // namespace qb::conv
