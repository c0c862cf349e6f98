/*
 * Turns numbers into text and text into numbers, and offers string functions whose positions count
 * from 1. Floating-point output meets in FormatNumber, which gets its digits from
 * SignificantDigits. Val, TryVal and IsNumeric share ParseVal, which reads as far as the text
 * makes sense and reports where it stopped. Bad arguments and overflow leave as an RtError through
 * RaiseRt.
 */
#include "platform/Text.h"
#include "platform/RtError.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {

// Digits and decimal exponent of |x| rounded to `digits` significant digits, trailing zeros cut.
void SignificantDigits(double ax, int digits, std::string& mantissa, int& exp10)
{
    char buf[64];
    // The library does the rounding: 1234.5 with 7 digits prints as "1.234500e+03", which gives
    // the mantissa "12345" and the exponent 3.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, ax);
    std::string s(buf);
    const auto epos = s.find('e');
    exp10 = std::atoi(s.c_str() + epos + 1);
    mantissa.clear();
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] >= '0' && s[i] <= '9') mantissa += s[i];
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
}

QString FormatNumber(double x, int digits, bool leadingBlank)
{
    if (std::isnan(x)) return leadingBlank ? QStringLiteral(" NaN") : QStringLiteral("NaN");
    if (std::isinf(x)) return x > 0 ? (leadingBlank ? QStringLiteral(" Inf") : QStringLiteral("Inf")) : QStringLiteral("-Inf");
    // Negative zero counts as zero and gets no minus sign.
    const QString sign = std::signbit(x) && x != 0 ? QStringLiteral("-") : (leadingBlank ? QStringLiteral(" ") : QString());
    if (x == 0) return sign + QLatin1Char('0');
    std::string m;
    int e = 0;
    SignificantDigits(std::fabs(x), digits, m, e);
    std::string out;
    // Plain notation while the exponent lies from -4 to digits - 1: .0001 stays plain, 0.00001
    // becomes "1E-05". The exponent is the one after rounding, so a value rounded up to the next
    // power of ten is judged by its new size.
    if (e >= -4 && e < digits) {
        if (e >= 0) {
            const std::size_t intLen = static_cast<std::size_t>(e) + 1;
            if (m.size() <= intLen) {
                // Puts back zeros that were cut from the mantissa: 1200 arrives as "12" with
                // exponent 3 and needs two.
                out = m + std::string(intLen - m.size(), '0');
            } else {
                out = m.substr(0, intLen) + "." + m.substr(intLen);
            }
        } else {
            // No zero before the point: 0.05 has mantissa "5" and exponent -2, so one zero follows
            // the point and the result is ".05".
            out = "." + std::string(static_cast<std::size_t>(-e - 1), '0') + m;
        }
    } else {
        out = m.substr(0, 1);
        if (m.size() > 1) out += "." + m.substr(1);
        char eb[16];
        std::snprintf(eb, sizeof eb, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        out += eb;
    }
    return sign + QString::fromLatin1(out.c_str());
}

bool IsBlankInNumber(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// The lenient reader: returns the value, the index after the last character used and whether any
// digit was seen.
double ParseVal(const QString& s, int& end, bool& sawDigit)
{
    const int n = s.size();
    int i = 0;
    sawDigit = false;
    auto skip = [&] {
        while (i < n && IsBlankInNumber(s[i])) ++i;
    };
    skip();
    if (i < n && s[i] == u'&') {
        int j = i + 1;
        // A bare "&" reads octal, the same as "&O".
        int base = 8;
        if (j < n && (s[j] == u'H' || s[j] == u'h')) { base = 16; ++j; }
        else if (j < n && (s[j] == u'O' || s[j] == u'o')) { ++j; }
        unsigned long long v = 0;
        bool any = false;
        i = j;
        while (i < n) {
            if (IsBlankInNumber(s[i])) { ++i; continue; }
            const int d = s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - '0'
                        : (base == 16 && s[i].toLower() >= u'a' && s[i].toLower() <= u'f')
                              ? s[i].toLower().unicode() - 'a' + 10 : 99;
            if (d >= base) break;
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            // Tested after each digit, so v cannot grow far enough to wrap its 64 bits unnoticed.
            if (v > 0xFFFFFFFFull) RaiseRt(6, "Val");
            any = true;
            ++i;
        }
        end = i;
        sawDigit = any;
        // As the runtime reads them: up to 16 bits a signed Integer, up to 32 bits a signed Long.
        if (v <= 0xFFFFull) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
        // Reached from "&H10000" (65536) upwards. "&HFFFF" was settled above as -1, and
        // "&HFFFFFFFF" becomes -1 here.
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    }
    std::string txt;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) { txt += char(s[i].unicode()); ++i; }
    bool point = false;
    // Follows the last character that belongs to the number, while i also runs over blanks. Blanks
    // inside a number are skipped, so "12 3" reads as 123, and blanks after it are left to the
    // caller.
    int lastUsed = i;
    while (i < n) {
        const QChar c = s[i];
        if (IsBlankInNumber(c)) { ++i; continue; }
        if (c.unicode() < 128 && c.isDigit()) { txt += char(c.unicode()); sawDigit = true; lastUsed = ++i; continue; }
        if (c == u'.' && !point) { point = true; txt += '.'; lastUsed = ++i; continue; }
        break;
    }
    if (sawDigit && i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        int j = i + 1;
        // A "D" exponent is written as "e" as well, the form strtod understands: "1D3" gives 1000.
        std::string ex = "e";
        while (j < n && IsBlankInNumber(s[j])) ++j;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) { ex += char(s[j].unicode()); ++j; }
        bool expDigit = false;
        while (j < n) {
            if (IsBlankInNumber(s[j])) { ++j; continue; }
            if (s[j].unicode() < 128 && s[j].isDigit()) { ex += char(s[j].unicode()); expDigit = true; ++j; lastUsed = j; continue; }
            break;
        }
        if (expDigit) txt += ex;
        else lastUsed = i + 1;  // a bare "E" is taken and ignored
    }
    end = lastUsed;
    if (!sawDigit) return 0.0;
    errno = 0;
    const double v = std::strtod(txt.c_str(), nullptr);
    // Only overflow is an error; a value too small for a double also sets ERANGE but is returned
    // as strtod rounds it.
    if (errno == ERANGE && std::isinf(v)) RaiseRt(6, "Val");
    return v;
}

} // namespace

QString Str(double x) { return FormatNumber(x, 15, true); }
// Seven digits hide the noise of widening: 0.1f prints as " .1", where 15 digits would show
// .100000001490116.
QString Str(float x) { return FormatNumber(static_cast<double>(x), 7, true); }
QString Str(int x) { return Str(static_cast<long long>(x)); }
QString Str(long x) { return Str(static_cast<long long>(x)); }
// The leading blank holds the place of the sign; negative numbers bring their own minus.
QString Str(long long x) { return (x >= 0 ? QStringLiteral(" ") : QString()) + QString::number(x); }

QString Str(unsigned x) { return u' ' + QString::number(x); }
QString Str(unsigned long x) { return u' ' + QString::number(x); }

QString NumberText(double x, int digits) { return FormatNumber(x, digits, false); }

double Val(const QString& s)
{
    int end = 0;
    bool digit = false;
    return ParseVal(s, end, digit);
}

// On overflow `value` keeps what it had. Text without digits is no failure here: it returns true
// with 0.
bool TryVal(const QString& s, double& value)
{
    try {
        value = Val(s);
        return true;
    } catch (const RtError&) {
        return false;
    }
}

bool IsNumeric(const QString& s)
{
    int end = 0;
    bool digit = false;
    ParseVal(s, end, digit);
    if (!digit) return false;
    // Only blanks and tabs may follow the number: "12 " passes, "12a" does not.
    for (int i = end; i < s.size(); ++i)
        if (s[i] != u' ' && s[i] != u'\t') return false;
    return true;
}

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
double RoundHalfEven(double x) { return std::nearbyint(x); }

int CLng(double x)
{
    // NaN would pass both range comparisons below, and converting it to int is undefined.
    if (std::isnan(x)) RaiseRt(6, "CLng");
    const double r = std::nearbyint(x);
    // Tested after rounding, so 2147483647.4 still fits, while 2147483647.5 rounds to 2147483648
    // and raises.
    if (r < -2147483648.0 || r > 2147483647.0) RaiseRt(6, "CLng");
    return static_cast<int>(r);
}

int CInt(double x) { return CLng(x); }

// False for NaN too, since both comparisons fail.
bool FitsLong(double v) { return v > -2147483648.5 && v < 2147483647.5; }

double Checked(double x)
{
    if (!std::isfinite(x)) RaiseRt(6);
    return x;
}

double Divide(double a, double b)
{
    // 0/0 and NaN/0 raise error 6 (overflow), any other division by zero raises 11. A quotient too
    // large for a double is caught by Checked as 6.
    if (b == 0) RaiseRt(a == 0 || std::isnan(a) ? 6 : 11);
    return Checked(a / b);
}

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStr(int start, const QString& s, const QString& find)
{
    if (start < 1) RaiseRt(5, "InStr");
    // Comes before the test for an empty `find`, so an empty `s` gives 0 whatever is searched for.
    if (s.isEmpty() || start > s.size()) return 0;
    if (find.isEmpty()) return start;
    const auto at = s.indexOf(find, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

int InStrRev(const QString& s, const QString& find, int start)
{
    if (start == 0 || start < -1) RaiseRt(5, "InStrRev");
    if (s.isEmpty()) return 0;
    if (start == -1) start = static_cast<int>(s.size());
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    // The match must end at or before `start`: for "bc" in "abcabc" with start 5, `from` is 3, the
    // match at position 4 would end at 6, and the result is 2.
    const int from = start - static_cast<int>(find.size());
    // Qt counts a negative `from` from the end of the string, so it must not get through.
    if (from < 0) return 0;
    const auto at = s.lastIndexOf(find, from, Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString Left(const QString& s, int n)
{
    if (n < 0) RaiseRt(5, "Left");
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    if (n < 0) RaiseRt(5, "Right");
    return s.right(n);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1) RaiseRt(5, "Mid");
    if (start > s.size()) return {};
    // A negative length means up to the end of the string.
    if (length < 0) return s.mid(start - 1);
    return s.mid(start - 1, length);
}

int Len(const QString& s) { return static_cast<int>(s.size()); }

// Takes off blanks only; tabs and line ends stay.
QString LTrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    auto n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString UCase(const QString& s)
{
    QString r = s;
    for (auto& c : r)
        if (c.unicode() < 256) {
            const QChar u = c.toUpper();
            // A letter whose capital lies beyond code 255 stays as it is, such as ÿ (capital
            // U+0178), so converted characters remain in the range Chr covers.
            if (u.unicode() < 256) c = u;
        }
    return r;
}

QString LCase(const QString& s)
{
    QString r = s;
    for (auto& c : r)
        if (c.unicode() < 256) {
            const QChar l = c.toLower();
            if (l.unicode() < 256) c = l;
        }
    return r;
}

QString Space(int n)
{
    if (n < 0) RaiseRt(5, "Space");
    return QString(n, u' ');
}

QString Chr(int code)
{
    if (code < 0 || code > 255) RaiseRt(5, "Chr");
    return QString(QChar(static_cast<char16_t>(code)));
}

int Asc(const QString& s)
{
    if (s.isEmpty()) RaiseRt(5, "Asc");
    // Gives the first UTF-16 unit, which can exceed 255, so Chr does not accept every result.
    return s[0].unicode();
}

} // namespace plat
