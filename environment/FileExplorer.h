#pragma once
// The structure data file explorer "Structure Data File Explorer": a recent-file list, a drive
// list, a folder tree and a file list with its pattern box, a path field, instruction lines and
// the folder buttons. The file dialogue sets it up, shows it modally and reads its answer; picking
// here answers the dialogue exactly as a typed name would. Closing it without a choice answers
// "Escape".
#include "platform/ScriptedAnswers.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace qb {

class QbForm8 : public QWidget {
    Q_OBJECT
public:
    explicit QbForm8(QWidget* owner = nullptr);
    ~QbForm8() override;

    QListWidget* List1 = nullptr;    // recently used structure files
    QWidget* ListGap = nullptr;      // room above the recent list while it answers an empty request
    QComboBox* Drive1 = nullptr;     // drives, as the programs name them ("C:", "Z:" the host)
    QTreeWidget* Dir1 = nullptr;     // folders of the drive
    QListWidget* File1 = nullptr;    // files of the folder matching the pattern box
    QLineEdit* Pattern1 = nullptr;   // the file list's pattern ("*.*" by default)
    QLineEdit* Text1 = nullptr;      // path or pattern to open
    QLabel* Label[10] = {};          // Label[1] .. Label[9]: instruction lines
    QPushButton* Command[9] = {};    // Command[1] .. Command[8]

    // The data folder the dialogue works in ("C:\qelbrix\data"), seeding the folder buttons.
    QString dataFolder;
    // The answer: the chosen path, or "Escape". Empty while nothing is chosen.
    QString pick;

    // The file list's drive, folder and pattern; the folder tree follows the folder.
    void SetDrive(const QString& drive);
    void SetDirPath(const QString& folder);
    QString DirPath() const { return dirPath_; }
    void SetPattern(const QString& pattern);
    // Selects the file of that name in the file list, when it is there.
    void SelectFile(const QString& name);
    // Puts a standard folder's pattern into the path field (a folder below the program folder).
    void SetFolder(const QString& name);
    // Puts a path the program offers into the path field: what the user types after it, at its
    // end, replaces it.
    void OfferPath(const QString& path);

    // Shows the window modally and returns when it closes; `pick` then holds the answer. While a
    // script drives the program the queued actions are performed here.
    void ShowModal();
    // Performs one scripted action as the user would in this window.
    void Perform(const plat::ScriptedAction& a);

    // Button and list handlers.
    void Command1_Click();
    void Command2_Click();
    void FolderButton_Click(int button);
    void File1_Click();
    void List1_Click();
    void Dir1_Click();
    void Text1_Enter();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FillFolderTree();
    void FillFiles();
    void Finish();
    // The user's edit of the path field; the answer the path field gives.
    void PathEdited(const QString& text);
    QString TypedAnswer() const;
    QString dirPath_;
    // The path the program put into the path field, until the user edits it.
    QString offered_;
    bool finished_ = false;
};

// The explorer of this process, loaded (empty, hidden, owned by `owner` and placed at its left
// edge below its top) when missing; null while it is not loaded.
QbForm8& LoadForm8(QWidget* owner);
QbForm8* Form8();
void UnloadForm8();

} // namespace qb
