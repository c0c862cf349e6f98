#pragma once
// The standard output of a run started from a shell.
#include <QString>

namespace plat {

// One line of a batch run's result on the standard output.
void OutputStreamLine(const QString& text);

} // namespace plat
