#pragma once
// The modeller on the user's desktop: its structure file types, the applications menu entries
// and launchers (Help > "&Create Corvane Shortcut"), and the association of the data files with
// the modeller (Help > "&Associate Corvane with data files"). Everything goes into the user's own
// XDG folders; a default application the user chose for a type is never replaced.
#include <QString>
#include <QStringList>

namespace qb {

// One argument of a desktop entry's Exec key, quoted as the Desktop Entry rules ask.
QString DesktopExecArg(const QString& arg);
// A desktop entry's string value with its backslashes and line breaks escaped.
QString DesktopStringValue(const QString& value);

// The texts of the two entries and of the MIME package.
QString CorvaneDesktopEntry();
QString CorvaneXDesktopEntry();
QString QelbrixMimePackage();
// The modeller's own types ("application/x-qelbrix-sxs" ...).
QStringList QelbrixMimeTypes();

// The host folders used: applications, MIME packages, the desktop ("" when it does not exist).
QString ApplicationsFolder();
QString MimeFolder();
QString DesktopFolder();

// Help > "&Create Corvane Shortcut" and Help > "&Associate Corvane with data files". Both report
// what they did, and name a missing desktop tool, in the I/O BOX.
void MakeShortcuts();
void AssocDataFiles();
// The lines of the last report.
QStringList DesktopReport();

} // namespace qb
