#pragma once
// Rounding to decimal places as the runtime rounds (halves to even), and the message text of a
// number, for every layer.
#include <QString>

namespace qb {

// Rounds x in place to n decimals, halves to even; 0 and values too large to scale stay.
void RoundTo(double& x, int n);
// The rounded value, for expressions.
double RoundedTo(double x, int n);

// Message text of a number, beginning with a blank: " 0", "  12.5", " -12.5", " 0.5", " -0.5".
QString NumToStr(double x);
// The same text without its blanks, for labels and lists.
inline QString PlainNum(double x) { return NumToStr(x).trimmed(); }

} // namespace qb
