#pragma once
// Controls the tool windows share: the drive and folder lists of a folder choice, and the window
// that keeps the key pressed in it for the tools' pauses.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace qb::tools {

// The folder list: the chosen folder's chain and its sub-folders; a double click (or Enter) opens
// the folder under it. Paths are the programs' own ("C:\qelbrix\data"). The chosen folder is
// the one selected by a click, else the one open.
class FolderList : public QListWidget {
public:
    explicit FolderList(QWidget* parent = nullptr);
    QString Path() const;
    void SetPath(const QString& path);

private:
    void Open(QListWidgetItem* item);
    QString path_;
};

// The drive list: the drives below the program root, and "Z:", the host's file system, as the
// modeller's file explorer offers it; a change shows that drive's root folder (for "Z:" the
// user's home folder).
class DriveList : public QComboBox {
public:
    DriveList(FolderList* folders, QWidget* parent = nullptr);
};

// A tool window whose key presses go to KeyFlag (the pressed character), which the pauses read.
class ToolWindow : public QWidget {
public:
    explicit ToolWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The controls the folder tools (batch minimiser, slide show) share: the designations, the folder
// choice, the status and file lines, and the buttons "START" (the state button), "About" and
// "EXIT", which closes the window (deleted when closed).
class FolderToolWindow : public ToolWindow {
public:
    FolderToolWindow();
    QLineEdit* Text1;
    DriveList* Drive1;
    FolderList* Dir1;
    QLabel* Label1; // status line
    QLabel* Label3; // the file being processed
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    // Lays the window out: `top`, the designations, `belowText`, the folder choice, the two lines
    // and the buttons.
    void LayOut(std::initializer_list<QWidget*> top, std::initializer_list<QWidget*> belowText);
};

// Shows a window (deleted when closed) modally and returns once it is closed.
void ShowModalUntilClosed(QWidget* w);

// A new tool window of type W: shown modally (nullptr once it is closed) or not (the window).
template <typename W>
W* ShowToolWindow(bool modal)
{
    auto* w = new W;
    if (!modal) {
        w->show();
        return w;
    }
    ShowModalUntilClosed(w);
    return nullptr;
}

// A label's background colour.
void PaintBackground(QLabel* label, const QColor& colour);

// The about window of a tool shown modally: the status line reads "Program Information" while it
// is open and gets its text back afterwards. The window is deleted when closed.
void ShowAbout(QLabel* statusLine, QWidget* about);

} // namespace qb::tools
