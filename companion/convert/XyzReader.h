#pragma once
// The XYZ member: an atom count line, a comment line and one line per atom (a symbol, or an
// atomic number, and three coordinates). Written to a structure data file <stem>.sxs.
#include "companion/convert/Reader.h"

namespace qb::conv {

class XyzReader : public Reader {
public:
    QString Name() const override { return QStringLiteral("XYZ"); }
    QStringList Extensions() const override { return {QStringLiteral("xyz")}; }
    QString Title() const override
    {
        return QStringLiteral("XYZ Structural Data Files => Corvane's Data Files");
    }
    QString NamePrompt() const override { return QStringLiteral("Enter the XYZ file's Name"); }
    QString AnotherQuestion() const override { return QStringLiteral("Convert another XYZ file?"); }
    ConvertResult Convert(const ConvertRequest& request) const override;
};

// The element an XYZ label names: an atomic number, or a symbol of one or two letters in any case
// with anything but letters after it ("C1", "CL"); "" when the label names no element ("Xx", "??").
QString XyzLabelElement(const QString& label);

// One atom line: a label (symbol or atomic number) and three numbers, read by position after the
// line is tidied. False for anything else (a title, a comment, a count); a line of that shape
// whose label names no element is false too, with the label in `unknown` when it is given.
bool ParseXyzAtomLine(const QString& line, QString& symbol, double& x, double& y, double& z,
                      QString* unknown = nullptr);

} // namespace qb::conv
