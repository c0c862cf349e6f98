#pragma once
// Whether delocalised (aromatic) bonds are sought: yes, no, or "AUTO". Settings and option codes
// hold it as the texts "YEA", "NAY" and "AUTO"; in code it takes only the three values below, so a
// misspelt text cannot slip into an assignment or a comparison (it does not compile).
#include <QString>

namespace qb {

enum class DelocMode : unsigned char { Nay, Yea, Auto };

// The mode's text, as the settings hold it.
inline QString DelocText(DelocMode m)
{
    switch (m) {
    case DelocMode::Yea: return QStringLiteral("YEA");
    case DelocMode::Auto: return QStringLiteral("AUTO");
    case DelocMode::Nay: break;
    }
    return QStringLiteral("NAY");
}

// A mode read from a text: "YEA" and "AUTO" are themselves; every other text (a misspelt or
// missing one) is no.
inline DelocMode DelocFromText(const QString& text)
{
    if (text == QLatin1String("YEA")) return DelocMode::Yea;
    if (text == QLatin1String("AUTO")) return DelocMode::Auto;
    return DelocMode::Nay;
}

// The option code "D" steps yes -> no -> auto -> yes.
constexpr DelocMode NextDelocMode(DelocMode m)
{
    return m == DelocMode::Yea ? DelocMode::Nay : m == DelocMode::Nay ? DelocMode::Auto : DelocMode::Yea;
}

} // namespace qb
