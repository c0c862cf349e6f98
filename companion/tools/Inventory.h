#pragma once
// The inventory: every structure file matching a pattern below a folder (its sub-folders too) is
// listed into <TEMP>\QLBXInvData.txt, then handed to the modeller in inventory mode ("invnt"), which
// loads it and writes its molecule log record.
#include "companion/tools/ToolWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qb::tools {

// The tool's argument: the pattern ("*.?xs" by default) and the window style of the modeller runs.
struct InventoryArgs {
    QString pattern;
    int windowState = 0;
};
InventoryArgs ParseInventoryArg(const QString& arg);

// The list file.
QString InventoryListFile();

// The window "QLBXInvForm1".
class InventoryWindow : public QWidget {
public:
    InventoryWindow();
    QLabel* Label1;
    QLabel* Label3;
    QLineEdit* Text1; // the folder and pattern
    QLabel* Label4;   // progress
    QPushButton* Command1; // "START", "EXECUTE", "Working, Wait", "EXIT"

private:
    void Click();
};

// The keyword "inventory" (modal) and the launcher's label (modeless).
InventoryWindow* ShowInventory(bool modal);

} // namespace qb::tools
