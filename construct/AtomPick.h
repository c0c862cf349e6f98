#pragma once
// The atom named by an answer of the I/O BOX: a typed number, or an atom clicked in the picture,
// which writes its number and symbol ("4 C") into the box.
#include "dialogue/Ask.h"
#include "platform/Text.h"

#include <QString>

#include <cmath>

namespace qb {

// The answer's leading whole number; 0 when it begins with none (or with a fraction).
inline int PickedAtom(const QString& answer)
{
    double v = 0;
    if (!plat::TryVal(answer, v) || v != std::floor(v) || v < -2e9 || v > 2e9) return 0;
    return static_cast<int>(v);
}

// Asks q until the answer names an atom of the structure other than `other`: returns it, or 0 for
// an answer of 0 or none (which ends the caller's command).
int AskAtom(const Question& q, int other = 0);

} // namespace qb
