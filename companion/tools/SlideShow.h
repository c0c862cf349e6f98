#pragma once
// The slide show: every file matching the user's designations in a folder is shown in the
// modeller ("show"), one after the other, each until the user closes the modeller. A crystal or
// protein file (.cif, .xcc, .pdb) is shown as its converted .xxs structure when one lies beside it.
#include "companion/tools/ToolWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qb::tools {

// The window "CorvaneSlideShowForm1".
class SlideShowWindow : public FolderToolWindow {
public:
    SlideShowWindow();
    QLineEdit* Text2;
    QLabel* Label2;
    QLabel* Label5;
    void StartUp();

private:
    void Click();
    void Go();
};

// The file a listed file is shown as: its .xxs sibling for a .cif, .xcc or .pdb file when that
// exists, else itself.
QString ShownFile(const QString& path);

// The keyword "slideshow" and the launcher's label.
SlideShowWindow* SlideShowStart(const QString& arg);

} // namespace qb::tools
