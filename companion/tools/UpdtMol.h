#pragma once
// The molecule database update: the records of the molecule log that are not yet transferred go
// into the database subfiles <DataDrive>\ostrel\molecule.NNN by the field map of updtmol.dat, at
// most one subfile's room per GO, and are marked "*" in the log. A GO holds the log's lock from its
// count through the transfer and the marking, so a rewrite by the modeller cannot shift the marks.
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace qb::tools {

// The description cut into the three parts of fields of length L: pieces of L-1 characters; a
// text not longer than L stays whole; a missing part is "V".
std::array<QString, 3> DescriptionParts(const QString& description, int fieldLength);

// The window "UpdtMolForm1".
class UpdtMolWindow : public QWidget {
public:
    UpdtMolWindow();
    std::array<QLabel*, 7> Label{}; // Label[1] .. Label[6]
    QPushButton* Command1;          // "BEGIN", then "GO"
    QPushButton* Command2;          // "EXIT"
    // One step: BEGIN counts; GO transfers.
    void UpdtMolRun();
};

UpdtMolWindow* UpdtMolStart();

} // namespace qb::tools
