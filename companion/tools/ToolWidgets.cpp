/*
 * Builds the shared parts of the tool windows. A change in DriveList calls FolderList::SetPath,
 * which rebuilds the rows, and Path() gives a tool the folder finally chosen. FolderToolWindow
 * only creates the controls and connects EXIT; a derived window connects Command1 and Command2 and
 * calls LayOut() once its own controls exist. Key presses are left in ConvertSt().KeyFlag.
 */
#include "companion/tools/ToolWidgets.h"

#include "companion/convert/ConvertState.h"
#include "platform/Paths.h"

#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace qb::tools {

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    connect(this, &QListWidget::itemActivated, this, &FolderList::Open);
}

void FolderList::SetPath(const QString& path)
{
    // Copied before clear() deletes the rows. Trailing backslashes go, but a root keeps its own:
    // "C:\" has three characters.
    QString p = path;
    while (p.size() > 3 && p.endsWith(u'\\')) p.chop(1);
    path_ = p;
    clear();
    const QStringList parts = p.split(u'\\', Qt::SkipEmptyParts);
    QString chain;
    // Each row is indented by its depth and keeps its full path as item data. "C:\qelbrix\data"
    // gives three rows holding "C:\", "C:\qelbrix" and "C:\qelbrix\data".
    for (int i = 0; i < parts.size(); ++i) {
        chain += parts[i] + (i == 0 ? QStringLiteral("\\") : QString());
        auto* it = new QListWidgetItem(QString(i, u' ') + parts[i], this);
        it->setData(Qt::UserRole, chain);
        if (i > 0) chain += QStringLiteral("\\");
    }
    const QString base = p.endsWith(u'\\') ? p : p + QStringLiteral("\\");
    for (const QString& sub : plat::DirList(base + QStringLiteral("*"), plat::AttrDirectory)) {
        // Entries that exist as files are passed over; only folders are listed.
        if (plat::FileExists(base + sub)) continue;
        auto* it = new QListWidgetItem(QString(parts.size(), u' ') + sub, this);
        it->setData(Qt::UserRole, base + sub);
    }
}

QString FolderList::Path() const
{
    const QListWidgetItem* picked = currentItem();
    // The current row may be unselected, so both are checked before it overrides the open folder.
    if (!picked || !picked->isSelected()) return path_;
    QString p = picked->data(Qt::UserRole).toString();
    while (p.size() > 3 && p.endsWith(u'\\')) p.chop(1);
    return p;
}

void FolderList::Open(QListWidgetItem* item)
{
    if (!item) return;
    QString p = item->data(Qt::UserRole).toString();
    while (p.size() > 3 && p.endsWith(u'\\')) p.chop(1);
    SetPath(p);
}

DriveList::DriveList(FolderList* folders, QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("Drive1"));
    const QDir root(plat::RootDir());
    // A drive is a folder with a one-letter name below the root. "z" is left out because "Z:" is
    // added as a fixed entry.
    for (const QString& d : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (d.size() == 1 && d[0].isLetter() && d.toLower() != QLatin1String("z")) addItem(d.toUpper() + QStringLiteral(":"));
    addItem(QStringLiteral("Z:"));
    // Connected after the entries are added, so filling the list does not yet change the folder
    // list; the window sets the first path itself.
    connect(this, &QComboBox::currentTextChanged, this, [folders](const QString& drive) {
        if (drive.isEmpty()) return;
        if (drive == QLatin1String("Z:")) folders->SetPath(plat::VirtualPath(QDir::homePath()));
        else folders->SetPath(drive.toUpper() + QStringLiteral("\\"));
    });
}

ToolWindow::ToolWindow(QWidget* parent) : QWidget(parent) {}

void ToolWindow::keyPressEvent(QKeyEvent* e)
{
    // Keys without text, such as Shift or the arrows, leave the last character in place.
    if (!e->text().isEmpty()) conv::ConvertSt().KeyFlag = e->text().left(1);
    QWidget::keyPressEvent(e);
}

FolderToolWindow::FolderToolWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Created before Drive1, which keeps a pointer to it.
    Dir1 = new FolderList(this);
    Drive1 = new DriveList(Dir1, this);
    Label1 = new QLabel(this);
    Label3 = new QLabel(this);
    Command1 = new QPushButton(QStringLiteral("START"), this);
    Command2 = new QPushButton(QStringLiteral("About"), this);
    Command3 = new QPushButton(QStringLiteral("EXIT"), this);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

void FolderToolWindow::LayOut(std::initializer_list<QWidget*> top, std::initializer_list<QWidget*> belowText)
{
    auto* lay = qobject_cast<QVBoxLayout*>(layout());
    if (!lay) lay = new QVBoxLayout(this);
    for (QWidget* w : top) lay->addWidget(w);
    lay->addWidget(Text1);
    for (QWidget* w : belowText) lay->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{Drive1, Dir1, Label1, Label3}) lay->addWidget(w);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3}) buttons->addWidget(b);
    lay->addLayout(buttons);
}

void ShowModalUntilClosed(QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop shown;
    // The loop ends on destruction, not on hiding, so the window must be created with new, and the
    // caller's pointer is dead on return.
    QObject::connect(w, &QObject::destroyed, &shown, &QEventLoop::quit);
    w->show();
    shown.exec();
}

void PaintBackground(QLabel* label, const QColor& colour)
{
    // Without this a label does not fill its background and the colour would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

void ShowAbout(QLabel* statusLine, QWidget* about)
{
    const QString kept = statusLine->text();
    statusLine->setText(QStringLiteral("Program Information"));
    ShowModalUntilClosed(about);
    statusLine->setText(kept);
}

} // namespace qb::tools
