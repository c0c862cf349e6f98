// Services of other tools that the dialogue reaches, one door each: the I/O BOX expression
// evaluator, the setting commands, the molecule-log keyword question and the transition-state
// review state.
#include "dialogue/DialogueServices.h"

#include "model/Globals.h"
#include "model/Hooks.h"
#include "dialogue/NumberHelpers.h"
#include "platform/Text.h"

#include <cmath>
#include <optional>

namespace qb {

namespace {

// Arithmetic on + - * / ^ and brackets, as the I/O BOX hint needs it (stand-in for the
// expression evaluator).
class HintExpr {
public:
    explicit HintExpr(QString s) : s_(std::move(s)) {}
    std::optional<double> Value()
    {
        auto v = Sum();
        Skip();
        if (!v || pos_ != s_.size() || !std::isfinite(*v)) return std::nullopt;
        return v;
    }

private:
    void Skip()
    {
        while (pos_ < s_.size() && s_.at(pos_) == QLatin1Char(' ')) ++pos_;
    }
    bool Take(QChar c)
    {
        Skip();
        if (pos_ < s_.size() && s_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::optional<double> Sum()
    {
        auto v = Product();
        while (v) {
            if (Take(QLatin1Char('+'))) {
                auto r = Product();
                if (!r) return std::nullopt;
                *v += *r;
            } else if (Take(QLatin1Char('-'))) {
                auto r = Product();
                if (!r) return std::nullopt;
                *v -= *r;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> Product()
    {
        auto v = Power();
        while (v) {
            if (Take(QLatin1Char('*'))) {
                auto r = Power();
                if (!r) return std::nullopt;
                *v *= *r;
            } else if (Take(QLatin1Char('/'))) {
                auto r = Power();
                if (!r || *r == 0) return std::nullopt;
                *v /= *r;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> Power()
    {
        auto v = Unary();
        if (v && Take(QLatin1Char('^'))) {
            auto r = Power();
            if (!r) return std::nullopt;
            *v = std::pow(*v, *r);
        }
        return v;
    }
    std::optional<double> Unary()
    {
        if (Take(QLatin1Char('-'))) {
            auto v = Unary();
            if (v) *v = -*v;
            return v;
        }
        if (Take(QLatin1Char('+'))) return Unary();
        if (Take(QLatin1Char('('))) {
            auto v = Sum();
            if (!v || !Take(QLatin1Char(')'))) return std::nullopt;
            return v;
        }
        Skip();
        const int start = pos_;
        while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.'))) ++pos_;
        if (pos_ == start) return std::nullopt;
        bool ok = false;
        const double v = s_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok) return std::nullopt;
        return v;
    }

    QString s_;
    int pos_ = 0;
};

} // namespace

void EvaluateHint(QString& expr)
{
    if (!expr.startsWith(QLatin1Char('(')) || expr.size() < 5) return;
    const QString before = expr;
    if (HooksSt().CalcEvaluate) HooksSt().CalcEvaluate(1, expr, CalcEquations);
    if (expr != before) return;
    // Until the expression evaluator is built it hands the text back unchanged: the sums the
    // I/O BOX hints use (the four operations, powers, brackets, pi) are worked out here.
    QString text = plat::LCase(expr);
    text.replace(QStringLiteral("pi"), QStringLiteral("3.14159265359"));
    const auto value = HintExpr(text).Value();
    if (!value) return;
    expr = NumToStr(RoundedTo(*value, 4));
}

void RunSettingCommand(const QString& line)
{
    HooksSt().SetEnvVars(line);
}

void AskMolLogKeywords()
{
    if (HooksSt().UpdtMolLogKW) HooksSt().UpdtMolLogKW();
}

bool TsBondingUncertain() { return HooksSt().TsBondingUncertain(); }

} // namespace qb
