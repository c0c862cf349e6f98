/*
 * Each request for a message box is settled in one of four ways, tried in this order: a queued
 * scripted answer, a real modal box, a note on the error stream, or a silent OK while a script is
 * active with nothing queued. Whichever way it goes, the request and its answer are appended to
 * one process-wide list that callers can read and clear. The unattended switch affects only the
 * calls made after it is set.
 */
#include "platform/MsgBox.h"
#include "platform/Console.h"
#include "platform/ScriptedAnswers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace plat {

namespace {
std::vector<ShownMessage>& Shown()
{
    static std::vector<ShownMessage> v;
    return v;
}

bool& Unattended()
{
    static bool unattended = false;
    return unattended;
}

bool Headless()
{
    if (Unattended()) return true;
    // Widgets need a QApplication, so a run without one counts as headless before the platform
    // name is looked at.
    return !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
           QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}
} // namespace

void SetUnattendedRun(bool on) { Unattended() = on; }

void ErrorStreamNote(const QString& title, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(),
                 QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toLocal8Bit().constData());
    std::fflush(stderr);
}

void OutputStreamLine(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

int MsgBox(const QString& text, int buttons, const QString& title)
{
    const bool withCancel = (buttons & 1) != 0;
    int answer = vbOK;
    if (const auto scripted = TakeMsgBoxAnswer()) {
        // A scripted Cancel counts only when the box has a Cancel button; otherwise it becomes OK.
        answer = (*scripted == vbCancel && withCancel) ? vbCancel : vbOK;
    } else if (!Headless() && !ScriptActive()) {
        QString shown = text;
        // CR LF is replaced first: taking lone CRs first would turn each CR LF into two breaks.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        QMessageBox box(QMessageBox::Information, title, shown,
                        withCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
        answer = box.exec() == QMessageBox::Cancel ? vbCancel : vbOK;
    } else if (!ScriptActive()) {
        // Nobody can see a box on a headless run: the text goes to the error stream, so a program
        // that ends after its message still says why.
        ErrorStreamNote(title, text);
    }
    Shown().push_back({text, title, buttons, answer});
    return answer;
}

const std::vector<ShownMessage>& ShownMessages() { return Shown(); }
void ClearShownMessages() { Shown().clear(); }

} // namespace plat
