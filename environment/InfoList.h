#pragma once
// The information list window: one list of lines beside the main window (the command array, the
// dihedral array, search hits) and a CLOSE button.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace qb {

class QbForm10 : public QWidget {
    Q_OBJECT
public:
    explicit QbForm10(QWidget* owner = nullptr);
    ~QbForm10() override;

    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;  // "CLOSE"
    // The page a report is printed on (shown instead of the list).
    QLabel* Page = nullptr;

    void Form_Load();
    void Command1_Click();
    void List1_DblClick();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// The window of this process, loaded (placed beside the main window, list hidden) when missing.
QbForm10& LoadForm10();
// Null while it is not loaded.
QbForm10* Form10();
// Shows it modeless with its list visible and empty and its CLOSE button shown.
QbForm10& ShowInfoList();
// The dihedral array's entries added to the list (when the list is shown).
void ShowDihedArray();
// The window as a printed page: shown with the caption, its list and CLOSE hidden; the page
// cleared and the lines printed; the window unloaded.
void ShowInfoPage(const QString& caption);
void PrintInfoPage(const QStringList& lines);
void UnloadInfoPage();

} // namespace qb
