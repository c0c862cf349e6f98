#pragma once
// Numbers and text as the old runtime treated them. The modeller's texts, logs and stored files
// depend on these exact forms: the printed number form with its leading blank, the lenient number
// reader, rounding of halves to the even neighbour, and 1-based text positions.
#include <QString>

namespace plat {

// Printed number form: a blank in place of the sign for values >= 0 ("-" otherwise), up to 15
// significant digits (7 for single precision), no trailing zeros, no point for whole numbers, no
// zero before the point (" .5", "-.5"), exponent form outside 1E-4 <= |x| < 1E15 ("1E+20",
// "1E-05"). Also what the print statement writes for a number.
QString Str(double x);
QString Str(float x);
QString Str(int x);
QString Str(long x);
QString Str(long long x);
QString Str(unsigned x);
QString Str(unsigned long x);

// The printed form without the leading blank of non-negative values: what the record output
// statement writes for a number (".5", "-.5", "12"). `digits` is 15 for double, 7 for single.
QString NumberText(double x, int digits = 15);

// Lenient numeric value of a text: leading blanks, tabs and line feeds skipped, blanks inside the
// number ignored ("1 2" is 12), optional sign, digits with at most one point, optional exponent
// with "E" or "D", "&H" / "&O" prefixes; stops at the first other character; no number gives 0.
// A value beyond the double range raises error 6.
double Val(const QString& s);
// Val for a number read from a file that may be damaged: false, and value untouched, when the
// number lies beyond the Double range (where Val raises error 6).
bool TryVal(const QString& s, double& value);

// True when the whole text (blanks around it allowed) reads as one number. Used by readers that
// must refuse "12abc" where the runtime would have raised an error.
bool IsNumeric(const QString& s);

// Half-to-even rounding to a whole number, in the default floating-point rounding mode.
double RoundHalfEven(double x);
// Conversion to a whole number: halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); beyond the
// 32-bit range (or not a number) raises error 6 (overflow). The modeller's Integer and Long are
// both 32-bit, so both conversions share the range.
int CLng(double x);
int CInt(double x);
// Whether a number read from a file fits the Long range as it stands, before any rounding (not
// a number does not).
bool FitsLong(double v);

// Arithmetic as the runtime checked it, for code that must raise an error where C++ would give an
// infinite or undefined value: a division by zero is error 11 (0 / 0 is error 6, as the runtime
// has it); a result beyond the double range, or not a number, is error 6.
double Divide(double a, double b);
double Checked(double x);

// Text helpers, 1-based like the runtime. InStr finds the empty text at `start` (so a list test
// with an empty value is true); it returns 0 when `s` is empty or start is past the end.
int InStr(const QString& s, const QString& find);
int InStr(int start, const QString& s, const QString& find);
// Last occurrence at or before `start` (-1: from the end); 0 when absent.
int InStrRev(const QString& s, const QString& find, int start = -1);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start, int length = -1);
int Len(const QString& s);
// Trimming removes blanks only, never tabs.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// Case change over the single-byte (Latin-1) characters; other characters are left as they are.
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int n);
// Latin-1 characters: Chr(176) is the degree sign, Chr(183) the middle dot. Out of range: error 5.
QString Chr(int code);
// Code of the first character; error 5 for the empty text.
int Asc(const QString& s);

} // namespace plat
