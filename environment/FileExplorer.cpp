#include "environment/FileExplorer.h"
#include "environment/WindowFit.h"
#include "environment/EnvironmentState.h"

#include "dialogue/CommandStack.h"
#include "display/Layout.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"
#include "platform/UiEvents.h"
#include "model/SettingsState.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr QLatin1String kEscape("Escape");

QString WithoutSlash(const QString& folder)
{
    return folder.endsWith(u'\\') && folder.size() > 3 ? folder.left(folder.size() - 1) : folder;
}

// A name inside a folder, the drive's root ("C:\\") included.
QString InFolder(const QString& folder, const QString& name)
{
    return (folder.endsWith(u'\\') ? folder : folder + u'\\') + name;
}

// Sub-folders of a folder through the path layer, sorted ignoring case.
QStringList SubFolders(const QString& folder)
{
    QStringList out;
    try {
        for (const QString& name : plat::DirList(InFolder(folder, QStringLiteral("*")), plat::AttrDirectory))
            if (plat::FolderExists(InFolder(folder, name))) out << name;
    } catch (const plat::RtError&) {
        // An unreadable folder shows no sub-folders.
    }
    return out;
}

QTreeWidgetItem* FolderItem(const QString& name, const QString& path)
{
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, kPathRole, path);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// Fills an item's sub-folders once.
void FillChildren(QTreeWidgetItem* item)
{
    if (item->childCount() > 0 || item->data(0, kPathRole + 1).toBool()) return;
    item->setData(0, kPathRole + 1, true);
    const QString path = item->data(0, kPathRole).toString();
    const QStringList subs = SubFolders(path);
    for (const QString& s : subs) item->addChild(FolderItem(s, InFolder(path, s)));
    if (subs.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

} // namespace

QbForm8::QbForm8(QWidget* owner) : QWidget(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("QbForm8"));
    setWindowTitle(QStringLiteral("Structure Data File Explorer"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    List1 = new QListWidget(this);
    Drive1 = new QComboBox(this);
    Dir1 = new QTreeWidget(this);
    Dir1->setHeaderHidden(true);
    File1 = new QListWidget(this);
    Pattern1 = new QLineEdit(QStringLiteral("*.*"), this);
    Text1 = new QLineEdit(this);
    List1->setObjectName(QStringLiteral("List1"));
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1->setObjectName(QStringLiteral("File1"));
    Pattern1->setObjectName(QStringLiteral("Pattern1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    for (int i = 1; i <= 9; ++i) {
        Label[i] = new QLabel(this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i));
        Label[i]->setWordWrap(true);
    }
    const char* captions[] = {"", "OK", "OK", "Templates", "Projects", "X-Ray", "Imports", "Data", "Temp"};
    for (int i = 1; i <= 8; ++i) {
        Command[i] = new QPushButton(QLatin1String(captions[i]), this);
        Command[i]->setObjectName(QStringLiteral("Command%1").arg(i));
        Command[i]->setAutoDefault(false);
    }

    // The drives as the programs name them: every drive folder below the root, and the host's.
    QStringList drives;
    for (const QString& d : QDir(plat::RootDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (d.size() == 1 && d[0].isLetter() && d.toUpper() != QLatin1String("Z")) drives << d.toUpper() + u':';
    drives << QStringLiteral("Z:");
    Drive1->addItems(drives);

    ListGap = new QWidget(this);
    ListGap->setObjectName(QStringLiteral("ListGap"));
    ListGap->setFixedHeight(0);
    auto* lists = new QVBoxLayout;
    lists->addWidget(ListGap);
    lists->addWidget(List1);
    lists->addWidget(Drive1);
    lists->addWidget(Dir1);
    lists->addWidget(Pattern1);
    lists->addWidget(File1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label[1]);
    right->addWidget(Label[2]);
    for (int i : {9, 3, 4, 5, 6, 7, 8}) right->addWidget(Label[i]);
    auto* folders = new QGridLayout;
    for (int i = 3; i <= 8; ++i) folders->addWidget(Command[i], (i - 3) / 3, (i - 3) % 3);
    right->addLayout(folders);
    right->addStretch(1);
    right->addWidget(Text1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command[1]);
    buttons->addWidget(Command[2]);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(lists, 1);
    top->addLayout(right, 1);

    connect(Command[1], &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command[2], &QPushButton::clicked, this, [this] { Command2_Click(); });
    for (int i = 3; i <= 8; ++i)
        connect(Command[i], &QPushButton::clicked, this, [this, i] { FolderButton_Click(i); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text1_Enter(); });
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& text) { PathEdited(text); });
    connect(Pattern1, &QLineEdit::textChanged, this, [this] { FillFiles(); });
    connect(Drive1, &QComboBox::textActivated, this, [this](const QString& d) { SetDirPath(d + u'\\'); });
    connect(Dir1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) { FillChildren(item); });
    connect(Dir1, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!Dir1->selectedItems().isEmpty()) Dir1_Click();
    });
    connect(Dir1, &QTreeWidget::itemActivated, this, [](QTreeWidgetItem* item) { item->setExpanded(true); });
    // A pick is the user's selection (a click, the arrow keys), never the current entry a list
    // sets for itself when it takes the focus.
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!File1->selectedItems().isEmpty()) File1_Click();
    });
    connect(File1, &QListWidget::itemActivated, this, [this] {
        File1_Click();
        Finish();
    });
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!List1->selectedItems().isEmpty()) List1_Click();
    });
    connect(List1, &QListWidget::itemActivated, this, [this] {
        List1_Click();
        Finish();
    });
    resize(720, 520);
}

QbForm8::~QbForm8()
{
    if (FormActive.InBounds(8)) FormActive(8) = 0;
}

void QbForm8::SetDrive(const QString& drive)
{
    const QString d = plat::UCase(plat::Left(drive, 2));
    const int i = Drive1->findText(d);
    if (i >= 0) Drive1->setCurrentIndex(i);
}

void QbForm8::SetDirPath(const QString& folder)
{
    dirPath_ = WithoutSlash(folder);
    SetDrive(dirPath_);
    FillFolderTree();
    FillFiles();
}

void QbForm8::FillFolderTree()
{
    const QSignalBlocker block(Dir1);
    Dir1->clear();
    const QStringList parts = dirPath_.split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return;
    QString path = parts[0] + u'\\';
    QTreeWidgetItem* item = FolderItem(path, path);
    Dir1->addTopLevelItem(item);
    for (int i = 1; i < parts.size(); ++i) {
        FillChildren(item);
        path = InFolder(path, parts[i]);
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < item->childCount(); ++c)
            if (item->child(c)->text(0).compare(parts[i], Qt::CaseInsensitive) == 0) next = item->child(c);
        if (!next) break;
        item->setExpanded(true);
        item = next;
    }
    FillChildren(item);
    item->setExpanded(true);
    Dir1->setCurrentItem(item);
}

void QbForm8::FillFiles()
{
    File1->clear();
    if (dirPath_.isEmpty()) return;
    QString pattern = plat::Trim(Pattern1->text());
    if (pattern.isEmpty()) pattern = QStringLiteral("*.*");
    try {
        const QSignalBlocker block(File1);
        File1->addItems(plat::DirList(InFolder(dirPath_, pattern)));
    } catch (const plat::RtError&) {
        // A folder that cannot be read lists nothing.
    }
}

void QbForm8::SetPattern(const QString& pattern)
{
    Pattern1->setText(pattern);
    FillFiles();
}

void QbForm8::SelectFile(const QString& name)
{
    const QString n = name.mid(name.lastIndexOf(u'\\') + 1);
    const QSignalBlocker block(File1);
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->text().compare(n, Qt::CaseInsensitive) == 0) File1->setCurrentRow(i);
}

void QbForm8::SetFolder(const QString& name)
{
    if (!dataFolder.isEmpty() && plat::LCase(dataFolder).contains(plat::LCase(name)))
        OfferPath(dataFolder + u'\\' + AllFilesStr);
    else
        OfferPath(plat::UCase(ProgDrive) + ProgFolder + u'\\' + name + u'\\' + AllFilesStr);
    Text1->setFocus();
}

void QbForm8::OfferPath(const QString& path)
{
    Text1->setText(path);
    offered_ = path;
}

void QbForm8::PathEdited(const QString& text)
{
    // The caret stands at the end of an offered path, so a name or path typed at once lands
    // behind it ("C:\qelbrix\Data\*.*C:\work\mol.sxs"); what was typed there replaces the offer.
    // A folder offered ("C:\work\") is continued by a name typed after it, until the typing
    // shows itself a whole path of its own.
    if (offered_.isEmpty()) return;
    if (text.size() <= offered_.size() || !text.startsWith(offered_)) {
        offered_.clear();
        return;
    }
    const QString typed = text.mid(offered_.size());
    const QString offeredName = offered_.mid(offered_.lastIndexOf(u'\\') + 1);
    const bool pattern = offeredName.contains(u'*') || offeredName.contains(u'?');
    const bool wholePath = typed.startsWith(u'/') || typed.startsWith(u'~') || typed.startsWith(QLatin1String("\\\\")) ||
                           (typed.size() >= 2 && typed.at(0).isLetter() && typed.at(1) == u':');
    if (pattern || wholePath) {
        offered_.clear();
        Text1->setText(typed);
    }
}

QString QbForm8::TypedAnswer() const
{
    // A folder typed into the path field opens that folder's files.
    const QString t = plat::Trim(Text1->text());
    const QString typed = plat::TypedPath(t);
    if (!t.contains(u'*') && !t.contains(u'?') && (typed.contains(u'\\') || typed.contains(u':')) &&
        plat::FolderExists(typed))
        return InFolder(typed, AllFilesStr);
    return t;
}

void QbForm8::FolderButton_Click(int button)
{
    const QString caption = plat::Trim(Command[button]->text());
    SetFolder(caption == QLatin1String("X-Ray") ? QStringLiteral("Xray") : caption);
}

void QbForm8::Dir1_Click()
{
    QTreeWidgetItem* item = Dir1->selectedItems().isEmpty() ? Dir1->currentItem() : Dir1->selectedItems().first();
    if (!item) return;
    dirPath_ = WithoutSlash(item->data(0, kPathRole).toString());
    {
        const QSignalBlocker block(Pattern1);
        Pattern1->setText(AllFilesStr);
    }
    FillFiles();
    // The path field names the folder, so that confirming it opens that folder's files.
    OfferPath(InFolder(dirPath_, QString()));
}

void QbForm8::File1_Click()
{
    QListWidgetItem* item = File1->selectedItems().isEmpty() ? File1->currentItem() : File1->selectedItems().first();
    if (!item) return;
    pick = InFolder(dirPath_, item->text());
    try {
        plat::ChDir(dirPath_);
    } catch (const plat::RtError&) {
    }
    Command[1]->setText(OKStr);
    Command[1]->setVisible(true);
}

void QbForm8::List1_Click()
{
    QListWidgetItem* item = List1->selectedItems().isEmpty() ? List1->currentItem() : List1->selectedItems().first();
    if (!item) return;
    pick = item->text();
    for (int i = 1; i <= 9; ++i) Label[i]->setVisible(false);
    Text1->setVisible(false);
    for (int i = 2; i <= 8; ++i) Command[i]->setVisible(false);
    Command[1]->setText(OKStr);
    Command[1]->setVisible(true);
}

void QbForm8::Command1_Click()
{
    if (CurCmd == QLatin1String("MVFL") && !dirPath_.isEmpty() && !MolFile(4).isEmpty()) {
        const QString source = MolFile(4);
        pick = InFolder(dirPath_, source.mid(source.lastIndexOf(u'\\') + 1));
        UpdateCmdStack(2, QStringLiteral("MVSVA"));
    }
    if (pick.isEmpty()) pick = kEscape;
    Finish();
}

void QbForm8::Command2_Click()
{
    QString t = TypedAnswer();
    if (t == StarStr || t == AllFilesStr) {
        // The program's data folder is never looked for at the host's root.
        const QString drive = CurDrive.isEmpty() || plat::IsHostDrive(CurDrive) ? ProgDrive : CurDrive;
        t = plat::UCase(drive) + ProgFolder + QStringLiteral("\\Data\\") + AllFilesStr;
    }
    Text1->setText(t);
    pick = t;
    Finish();
}

void QbForm8::Text1_Enter()
{
    // Enter in the path field confirms what it holds; in the file view an empty field is the
    // file list's button.
    if (Command[2]->isVisible()) {
        Command2_Click();
        return;
    }
    const QString t = TypedAnswer();
    if (t.isEmpty()) {
        Command1_Click();
        return;
    }
    pick = t;
    Finish();
}

void QbForm8::Finish()
{
    finished_ = true;
    hide();
}

void QbForm8::closeEvent(QCloseEvent* e)
{
    // Closed without a choice: the dialogue is answered "Escape".
    if (!finished_) pick = kEscape;
    Finish();
    FormActive(8) = 0;
    e->accept();
}

void QbForm8::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void QbForm8::Perform(const plat::ScriptedAction& a)
{
    using A = plat::ScriptedAction;
    switch (a.kind) {
    case A::TypeLine:
        // What was in the path field is replaced, also by an empty line.
        Text1->clear();
        plat::TypeText(Text1, a.text, false);
        break;
    case A::Enter:
        plat::PressKey(Text1, Qt::Key_Return);
        break;
    case A::OK:
        plat::ClickWidget(Command[1]->isVisible() ? Command[1] : Command[2]);
        break;
    case A::Continue:
        close();
        break;
    case A::KeyDown: {
        QWidget* w = focusWidget() ? focusWidget() : static_cast<QWidget*>(this);
        plat::PressKey(w, plat::QtKeyOf(a.index));
        break;
    }
    case A::ClickLabel:
        if (a.index >= 1 && a.index <= List1->count()) List1->setCurrentRow(a.index - 1);
        break;
    default:
        break;
    }
}

void QbForm8::ShowModal()
{
    finished_ = false;
    pick.clear();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // The path field takes the keys where it shows (a typed name and Enter), else the file list.
    if (Text1->isVisible() && Command[2]->isVisible())
        Text1->setFocus();
    else if (File1->isVisible())
        File1->setFocus();
    FormActive(8) = 1;
    // For an empty request the recent list stands lower (2400 twips from the top instead of 120).
    ListGap->setFixedHeight(ExplorerNoPath == Yea ? (2400 - 120) / TwipsPerPixel : 0);
    if (plat::ScriptActive()) {
        // The script is the user: its actions are done here until the window closes. A script
        // with nothing left for it takes what the window offers, as a prompt in the I/O BOX
        // takes the text in its box: Enter in the path field.
        int idle = 0;
        while (!finished_) {
            plat::YieldEvents();
            if (finished_) break;
            if (auto next = plat::PeekScriptedAction()) {
                idle = 0;
                const plat::ScriptedAction a = *plat::TakeScriptedAction();
                if (a.kind == plat::ScriptedAction::Call) {
                    if (a.call) a.call();
                } else {
                    Perform(a);
                }
            } else if (++idle > 50) {
                Text1_Enter();
            }
        }
    } else {
        plat::EventWait wait(-1);
        while (!finished_ && isVisible()) wait.next();
        if (!finished_) pick = kEscape;
    }
    finished_ = true;
    FormActive(8) = 0;
}

QbForm8* Form8() { return EnvironmentSt().theForm8.data(); }

QbForm8& LoadForm8(QWidget* owner)
{
    if (!EnvironmentSt().theForm8) {
        EnvironmentSt().theForm8 = new QbForm8(owner);
        if (owner) {
            // At the owner's left edge, a little below its top.
            const QRect m = owner->frameGeometry();
            PlaceOnScreen(EnvironmentSt().theForm8, QPoint(m.left(), m.top() + 465 / TwipsPerPixel), owner);
        }
    }
    return *EnvironmentSt().theForm8;
}

void UnloadForm8()
{
    if (EnvironmentSt().theForm8) {
        EnvironmentSt().theForm8->hide();
        delete EnvironmentSt().theForm8.data();
    }
    if (FormActive.InBounds(8)) FormActive(8) = 0;
}

} // namespace qb
