#pragma once
// A flag that is either yes or no. The system writes and reads such flags as the texts "YEA" and
// "NAY"; in code a flag of this type takes only `Yea` or `Nay`, so a misspelt text cannot slip
// into an assignment or a comparison (it does not compile).
#include <QString>

namespace qb {

class YesNo {
public:
    constexpr YesNo() = default;  // no
    static constexpr YesNo Of(bool yes)
    {
        YesNo f;
        f.yes_ = yes;
        return f;
    }
    constexpr bool IsYea() const noexcept { return yes_; }
    // The flag's text, as records and settings hold it.
    QString Text() const { return yes_ ? QStringLiteral("YEA") : QStringLiteral("NAY"); }
    // A flag read from a text: "YEA" is yes; every other text (a misspelt or missing one) no.
    static YesNo FromText(const QString& text) { return Of(text == QLatin1String("YEA")); }
    friend constexpr bool operator==(YesNo, YesNo) = default;

private:
    bool yes_ = false;
};

inline constexpr YesNo Yea = YesNo::Of(true);
inline constexpr YesNo Nay = YesNo::Of(false);

} // namespace qb
