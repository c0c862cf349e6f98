#pragma once
// The about box "About  Corvane and Halvex": the program's title lines, its version line (taken
// from the build), a picture, and a short history shown while the mouse is over the picture.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace qb {

// "Version " and the version of this build.
QString ProgramVersionLine();
// The bare version text of this build ("1.0.0"): the content of the update probe file.
QString ProgramVersion();

class QbForm9 : public QDialog {
    Q_OBJECT
public:
    explicit QbForm9(QWidget* owner = nullptr);
    ~QbForm9() override;

    QLabel* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;  // "OK"
    QLabel* Label[16] = {};           // Label[1] .. Label[15]: title lines, Label[3] the version
    QLabel* Label12 = nullptr;        // the history, shown while the mouse is over the picture

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// Shows the about box modally; returns when it has been closed.
void ShowAboutBox();
// The open about box (null while none is shown).
QbForm9* Form9();

} // namespace qb
