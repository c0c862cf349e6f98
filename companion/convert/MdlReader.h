#pragma once
// The MDL member: a molfile or the first record of an SD file (V2000). Line 1 is the title, line 4
// the counts line, then the atom block by its count. Written to a structure data file <stem>.sxs.
#include "companion/convert/Reader.h"

namespace qb::conv {

class MdlReader : public Reader {
public:
    QString Name() const override { return QStringLiteral("MDL"); }
    QStringList Extensions() const override { return {QStringLiteral("mol"), QStringLiteral("sdf")}; }
    QString Title() const override
    {
        return QStringLiteral("MDL (MOL/SDF) Structural Data Files => Corvane's Data Files");
    }
    QString NamePrompt() const override { return QStringLiteral("Enter the MDL file's Name"); }
    QString AnotherQuestion() const override { return QStringLiteral("Convert another MDL file?"); }
    ConvertResult Convert(const ConvertRequest& request) const override;
};

} // namespace qb::conv
