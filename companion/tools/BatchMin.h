#pragma once
// The batch minimiser: for every .sxs file that matches the user's designations in a folder, the
// modeller minimises it unattended ("minx" with the chosen cycles, mode and log), one after the
// other. With a named log it first gathers the files of an earlier run whose energy fell and
// minimises those again, each result going back to the folder it came from.
#include "companion/tools/ToolWidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace qb::tools {

// The window "QLBXBatchForm1".
class BatchMinWindow : public FolderToolWindow {
public:
    BatchMinWindow();
    std::array<QRadioButton*, 12> Option{}; // Option[1] .. Option[11]
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QLineEdit* Text2; // custom log name
    QLabel* Label2;
    QLabel* Label5;

    // With "start": the start state (the default options, "START").
    void StartUp(QString& mode);
    // Gathers the files of the log whose energy fell into the gathering folder; returns that folder
    // in `logPath`, or "" when nothing was gathered.
    void RepeatMin(QString& logPath);

private:
    void Click();
    void Start();
    void Go();
    bool RunOne(const QString& file, const QString& cycles, const QString& mode);
    void CopyBack();
    struct Gathered {
        QString name;   // the file's name in the gathering folder
        QString folder; // the folder it came from
    };
    std::vector<Gathered> gathered_;
    QString failure_;
    int minimised_ = 0;
    int aborted_ = 0;
};

// The window "QLBXBatchForm2", the about window.
class BatchAboutWindow : public QWidget {
public:
    BatchAboutWindow();
    QLabel* Label3;
    QPushButton* Command1;
};

// The keyword "qelbrixbatch" and the launcher's label: the window style from the argument, then
// the window shown without waiting.
BatchMinWindow* BatchMinStart(const QString& arg);

// The file of a minimisation log the modeller names by the selector ("newlog", "lastlog" or a
// name), as the modeller names it (environment/MinimisationLog.h); "" when it names none.
QString MinLogFile(const QString& selector);

} // namespace qb::tools
