/*
 * Answers the input calls without any input: the handlers do nothing, no atom is near a point, and
 * a wait returns at once with "NAY".
 */
#include "core/Answers.h"

namespace qb {

int LastWaitEnd = 0;

bool IsSettingCommand(const QString& answer)
{
    const QString t = answer.trimmed();
    if (!t.startsWith(QLatin1Char('~'))) return false;
    // "~x" and a lone "~" count as settings, "~/x" and "~\x" do not. The size test guards the
    // access to the second character.
    return !(t.size() > 1 && (t.at(1) == QLatin1Char('/') || t.at(1) == QLatin1Char('\\')));
}

void TakeIOEntry(int) {}
void WaitForUser(QString& mode, int& t0, int) { mode = QStringLiteral("NAY"); t0 = 0; }
QString WaitForUser(const QString& mode, int ms)
{
    QString m = mode;
    int t0 = 0;
    WaitForUser(m, t0, ms);
    return m;
}
void Command1Click() {}
void Command2Click() {}
void GetKeyDown(int) {}
void GetKeyPress(int) {}
void AnswerLabelClick(int) {}
void Label6Click() {}
void Text2Click() {}
void Text2MouseMove() {}
void FormMouseDown() {}
void PictureMouseDown(int, int, double, double) {}
int AtomNearPoint(double, double) { return 0; }

} // namespace qb
