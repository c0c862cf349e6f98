#pragma once
// The process environment and command line as the programs read them.
#include <QString>
#include <QStringList>

namespace plat {

// Value of an environment entry ("" when unset). "TEMP" always has a value (see TempDir).
QString Environ(const QString& name);
// Entry n (1-based) as "NAME=value"; "" past the last. Holds a "TEMP=" entry even when the host
// environment has none.
QString EnvironEntry(int n);
// The temporary folder as a virtual path: TEMP, else TMPDIR, else the system temp folder.
QString TempDir();

// The command line text after the program name: arguments joined with single blanks, an argument
// holding a blank quoted. An argument that is a host path (starting with "/" but not a switch such
// as "/s", "./", "../", or a first argument naming an existing host file) is given as its virtual
// path ("Z:\home\ann\x.sxs").
QString Command();
// Arguments as the program was started with them (tests set them).
void SetCommandArguments(const QStringList& args);

} // namespace plat
