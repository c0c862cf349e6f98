#pragma once
// The companion program's windows: the launcher `QelbrixUtils`, the file chooser `FileConv` and
// the converter window every format member shares. The conversion itself is headless
// (companion/convert); the windows show it and take the user's choices.
#include "companion/convert/ConvertJob.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QListView;
class QTreeView;

namespace qb {

inline const QString SelectMsg = QStringLiteral("Select a File Above to Process");
inline const QString ExplorerMsg =
    QStringLiteral("Identify the target file using the directory explorer below, and then click the go button.");

// A label used as a push button.
class ToolLabel : public QLabel {
public:
    explicit ToolLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The launcher (object name "QelbrixUtils", caption "Qelbrix Utilities").
class LauncherWindow : public QWidget {
public:
    LauncherWindow();
    QLabel* Label1;
    std::array<ToolLabel*, 8> Tools{}; // Label2 .. Label9
    QLabel* Label10;
    QPushButton* Command1;
};

// The file chooser (object name "FileConv").
class ChooserWindow : public QWidget {
public:
    ChooserWindow();
    QComboBox* Drive1;
    QTreeView* Dir1;
    QListView* File1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command6;
    // Converts the chosen file (the action button's click).
    void ProcessChosen();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QFileSystemModel* dirs_;
    QFileSystemModel* files_;
};

// The converter window of one member (object name: the member's name, "XYZ").
class ConverterWindow : public QWidget {
public:
    explicit ConverterWindow(const conv::Reader& member);
    std::array<QLabel*, 6> Labels{}; // Label1 .. Label6
    QLineEdit* Text1;
    QPushButton* Command1; // "Convert"
    QPushButton* Command2; // "Cancel"
    QPushButton* Command3; // "YES"
    QPushButton* Command4; // "EXIT"
    // Sets the window up and converts the file when one is given.
    conv::FileOutcome StartConv(const QString& file);
    // Sets the window up for the next typed conversion.
    void EndConv();
    // The second line says where the output went, or why there is none.
    void ShowOutcome(const conv::FileOutcome& o);

private:
    const conv::Reader& member_;
    bool givenFile_ = false;
};

void ShowLauncher();
// Shows the chooser (or brings it back); the program ends when it is closed.
ChooserWindow* ShowChooser();
// The chooser when it is open, else nullptr.
ChooserWindow* OpenChooser();
// A "FileConv" job watched by the user: each file in its converter window, the chooser's button
// saying "Done", a pause of 1 s after each.
void RunFileConvJobInWindows(const QStringList& files);
// What the windows show of a conversion that failed: the reason, after the file's name.
QString NotConvertedText(const conv::FileOutcome& o);

} // namespace qb
