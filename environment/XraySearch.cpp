/*
 * Searches the heads of crystallographic files for words the user types and gathers the hits in
 * one folder. SearchXrayFiles runs the dialogue first: the file type picks a folder and name
 * pattern, and the typed line becomes terms that must be present or absent. Each listed file then
 * passes line by line through HeadMatches, which gives the verdict. Matching keeps no state
 * between files, but the command stack entry pushed at the start must be popped on each way out.
 */
#include "environment/XraySearch.h"
#include "environment/InfoList.h"

#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "model/FileTools.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/TextHead.h"
#include "platform/Text.h"

#include <QListWidget>

#include <algorithm>

namespace qb {

namespace {

// The term table holds terms 1 to 10.
constexpr int kMaxTerms = 10;

struct FileType {
    const char* name;
    const char* folder;   // below <root>\xray
    const char* pattern;
};
// Two types can share a folder, so the pattern is what separates them. CIX has to be typed, since
// AskFileType offers only the other three as answers. Names stay upper case because FindFileType
// upper-cases the answer before comparing.
const FileType kFileTypes[] = {
    {"CIF", "cif", "*.cif"},
    {"CIX", "cif", "*.cix"},
    {"PDB", "pdb", "*.pdb"},
    {"ENT", "pdb", "*.ent"},
};

// The result points into the static table, so it stays valid and is never freed. Null means an
// unknown type, which makes AskFileType ask again.
const FileType* FindFileType(const QString& answer)
{
    const QString wanted = plat::Trim(answer).toUpper();
    for (const FileType& t : kFileTypes)
        if (wanted == QLatin1String(t.name)) return &t;
    return nullptr;
}

bool SaysExit(const QString& text) { return plat::LCase(text).contains(QLatin1String("exit")); }


// The file type chosen or typed; nullptr when the user leaves. A type this search does not know
// is asked for again.
const FileType* AskFileType()
{
    for (;;) {
        const Reply r = Ask({.line1 = QStringLiteral("Search for data in a x-ray crystallographic structure file. ") +
                                      QStringLiteral("Select the ") + QStringLiteral("file type."),
                             .line2 = QStringLiteral("Or type exit in the I/O BOX and press enter."),
                             .answers = {QStringLiteral("CIF"), QStringLiteral("PDB"), QStringLiteral("ENT")},
                             .mode = 1});
        // A chosen answer wins over typed text; when both are empty, that counts as leaving.
        const QString answer = r.choice.isEmpty() ? r.typed : r.choice;
        if (answer.isEmpty() || SaysExit(answer)) return nullptr;
        if (const FileType* t = FindFileType(answer)) return t;
    }
}

// The typed term line; empty when nothing is to be searched. More terms than the table holds
// are refused and asked for again.
QString AskTermLine(const QString& type)
{
    for (;;) {
        const Reply r =
            Ask({.line1 = QStringLiteral("Enter the search terms, separated only by single spaces, in the I/O BOX below."),
                 .line2 = QStringLiteral("Only ") + type + QStringLiteral(" files that satisfy ALL of the search terms will be logged."),
                 .answers = {QStringLiteral("Exit")},
                 .mode = 1});
        // The Exit answer is turned into an empty line. The typed word is compared exactly, unlike
        // in SaysExit, so a line that merely contains it is still searched.
        const QString line = r.choice == QLatin1String("Exit") ? QString() : plat::Trim(r.typed);
        if (line.isEmpty() || line == QLatin1String("Exit")) return {};
        // Parsed terms are counted, not words: "+ cu - br" has four words but two terms, because
        // lone markers are dropped.
        if (static_cast<int>(ParseXrayTerms(line).size()) <= kMaxTerms) return line;
        Ask({.line1 = QStringLiteral("At most 10 search terms can be used."),
             .line2 = QStringLiteral("Please enter fewer terms.")});
    }
}

} // namespace

// "+Cu -Br 3.5" gives cu present, br absent and 3.5 present. Duplicates are kept, and each counts
// towards the limit.
std::vector<XrayTerm> ParseXrayTerms(const QString& line)
{
    std::vector<XrayTerm> terms;
    const QStringList words = plat::LCase(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString w : words) {
        w = plat::Trim(w);
        bool present = true;
        // Only one marker is taken off, so "--x" becomes the absent term "-x".
        if (w.startsWith(QLatin1Char('+'))) w.remove(0, 1);
        else if (w.startsWith(QLatin1Char('-'))) w.remove(0, 1), present = false;
        // An empty text is contained in any line, so a lone "-" kept as a term would rule out
        // files that should match.
        if (w.isEmpty()) continue;
        terms.push_back({w, present});
    }
    return terms;
}

// Markers must be lower case, as they are compared with lower-cased lines. Any type other than PDB
// or ENT gets the CIF pair.
QStringList XrayStopMarkers(const QString& fileType)
{
    const QString t = fileType.toUpper();
    if (t == QLatin1String("PDB") || t == QLatin1String("ENT"))
        return {QStringLiteral("_atom_site_aniso"), QStringLiteral("_pdbx_poly")};
    return {QStringLiteral("_atom_site_aniso"), QStringLiteral("_geom_bond")};
}

namespace {

// The examination of one file's head, whatever reads its lines.
template <typename NextLine>
bool HeadMatches(NextLine next, const std::vector<XrayTerm>& terms, const QStringList& stopMarkers)
{
    // Without terms both loops below would be skipped and each readable file would count as a hit.
    if (terms.empty()) return false;
    int longest = 0;
    for (const XrayTerm& t : terms) longest = std::max(longest, static_cast<int>(t.text.size()));
    std::vector<bool> seen(terms.size(), false);
    std::size_t seenCount = 0;
    QString raw;
    // Absent terms count as seen too, so a hit with a "-" term is read to a stop marker or the end
    // of the file: its count can't reach the total.
    while (seenCount < terms.size() && next(raw)) {
        const QString line = raw.toLower();
        if (line.size() >= longest) {
            for (std::size_t i = 0; i < terms.size(); ++i) {
                if (seen[i] || !line.contains(terms[i].text)) continue;
                seen[i] = true;
                ++seenCount;
            }
        }
        // This stands outside the length test so that a marker line shorter than the longest term
        // still ends the head.
        if (std::any_of(stopMarkers.begin(), stopMarkers.end(), [&](const QString& m) { return line.contains(m); }))
            break;
    }
    // For "cu -br", seen must end as true, false; finding br makes it true, true and the file
    // fails.
    for (std::size_t i = 0; i < terms.size(); ++i)
        if (seen[i] != terms[i].present) return false;
    return true;
}

} // namespace

bool XrayFileMatches(const QString& path, const std::vector<XrayTerm>& terms, const QStringList& stopMarkers)
{
    // The path needs a folder part: without a backslash, both halves would be the whole string.
    const int slash = path.lastIndexOf(QLatin1Char('\\'));
    return XrayFolderFileMatches(plat::HostPath(path.left(slash)), path.mid(slash + 1), terms, stopMarkers);
}

bool XrayFolderFileMatches(const QString& hostFolder, const QString& name, const std::vector<XrayTerm>& terms,
                           const QStringList& stopMarkers)
{
    plat::TextHead head(hostFolder, name);
    // A file that cannot be read is passed over.
    if (!head.IsOpen()) return false;
    return HeadMatches([&](QString& line) { return head.Next(line); }, terms, stopMarkers);
}

void SearchXrayFiles()
{
    UpdateCmdStack(1, QStringLiteral("CPESrch"));
    // The folder is emptied before the first question, so backing out of the dialogue also
    // discards the previous search's copies.
    const QString searches = ProgRoot() + QStringLiteral("\\Searches");
    plat::MakeFolderChain(searches);
    KillFiles(searches + QStringLiteral("\\*.*"));

    const FileType* type = AskFileType();
    if (!type) {
        // This early return pops the command itself; an empty term line instead falls through to
        // the pop at the end.
        UpdateCmdStack(0, QString());
        return;
    }
    const QString typeName = QLatin1String(type->name);
    const QString termLine = AskTermLine(typeName);
    if (!termLine.isEmpty()) {
        QbForm10& list = ShowInfoList();
        list.List1->addItem(QStringLiteral("Search Terms - ") + termLine);
        SetCtlText(IOCtl::Label1, QStringLiteral("Searching - ") + QStringLiteral("Please Wait"));
        WaitForUser(QString(), 1000);

        const std::vector<XrayTerm> terms = ParseXrayTerms(termLine);
        const QStringList markers = XrayStopMarkers(typeName);
        // The closing backslash lets the pattern and the file names be appended directly, as in
        // \xray\pdb\*.ent.
        const QString folder = ProgRoot() + QStringLiteral("\\xray\\") + QLatin1String(type->folder) + QStringLiteral("\\");
        int hits = 0;
        // Every file of the type, in sorted order (the names' case does not matter).
        const QStringList names = plat::FolderExists(folder) ? plat::DirList(folder + QLatin1String(type->pattern))
                                                             : QStringList();
        // The folder is looked up once; each file by the name its listing gave.
        const QString hostFolder = names.isEmpty() ? QString() : plat::HostPath(folder);
        for (const QString& name : names) {
            const QString path = folder + name;
            if (XrayFolderFileMatches(hostFolder, name, terms, markers)) {
                // The list window is looked up again for each hit, because the user may close it
                // while events are yielded; copying and counting go on without it.
                if (Form10()) Form10()->List1->addItem(path);
                XCopyFile(path, searches + QStringLiteral("\\"));
                ++hits;
            }
            plat::YieldEvents();
        }
        if (hits > 0) {
            Ask({.line1 = QStringLiteral("The files for ") + QString::number(hits) + QStringLiteral(" ") +
                          QStringLiteral("matches/hits have been copied into \\Qelbrix\\Searches"),
                 .line2 = QStringLiteral(" and will be shown. Clicking on any file name will start a new Corvane "
                                         "session with that molecule.")});
            // Without an installed hook the copies are still made, but no folder window opens.
            if (HooksSt().ShellAndWait) HooksSt().ShellAndWait(QStringLiteral("Explorer.Exe ") + searches, 1);
        } else {
            Ask({.line1 = QStringLiteral("No matches/hits were found. Hits must have ALL the search terms."),
                 .line2 = QStringLiteral("Many search terms focus the search.  Use fewer to get more hits")});
        }
    }
    // An empty term line also arrives here without having opened the list, hence the test before
    // closing.
    if (FormActive(10) == 1 && Form10()) Form10()->close();
    UpdateCmdStack(0, QString());
}

} // namespace qb
