/*
 * Keeps the whole guide as one block of rich text and shows it in a single modeless window.
 * ShowUserGuide finds that window through the guarded pointer in the desktop state or builds it,
 * notes the requested section on it as a dynamic property, moves the text to that anchor, and then
 * places and raises the window. UserGuideView and UserGuideSection read back from the same window
 * by object name and property name, so the strings used for writing and reading have to agree.
 * With no window open they give null and an empty string.
 */
#include "environment/UserGuide.h"
#include "environment/WebDesktopState.h"

#include "model/Hooks.h"

#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

namespace qb {

namespace {

// A raw string literal, so quotes and backslashes in the text need no escaping; in return a
// closing parenthesis directly followed by a double quote ends the literal and must not occur in
// the prose. The text is parsed as HTML, so a menu arrow is written as an entity. The anchor names
// are the values passed to ShowUserGuide: HelpMenu asks for "iobox", and renaming that anchor here
// means changing it there too.
const char* const kGuide = R"(
<h1>Corvane User's Guide</h1>
<p>Corvane builds, loads, views, measures, edits and minimises one or two molecules (A and B) with its own
force field, Halvex. Its companion program, QelbrixUtils, converts foreign structure files and runs the
batch tools. Every question and answer passes through one input line, the I/O BOX, below the picture.</p>

<h2><a name="iobox"></a>The I/O BOX</h2>
<p>The two lines above the box ask the question; up to three answer labels offer answers. Click a label,
or type into the box, and confirm with Enter, the O K button or a right click in the picture. A click on
an atom puts its number into the box. CONTINUE ends a pause or stops a long run. A typed line that
begins with "~" is a setting command (see below); a line that begins with a bracket is worked out by the
calculator, for example (2+3*4). The I/O BOX Commands (IBC) that the program runs at every start are the
lines of the command-line file CorvaneComLine.dat in the program folder; each line is one setting
command, kept across runs.</p>

<h2><a name="load"></a>Load and save</h2>
<p>Structure &gt; Load a Structure asks for a file: type its name or path, or pick it in the
file explorer. Corvane's own files are .sxs, .dxs and .xxs; crystal coordinate files are .xcc and .xlc;
foreign formats (PDB, CIF, MDL mol and sdf, Tripos mol2, MOPAC, XYZ and more) are converted by the
companion first. A second structure loads as molecule B. Save Structure Coords and Save As write the
structure; Clear the Memory empties the tables; Erase a Molecule removes A or B. Search the CIF/PDB Files
searches the heads of the CIF, CIX, PDB and ENT files in the xray folder for up to ten terms ("-" before a
term means it must be absent) and copies the hits into the Searches folder. The molecule log lists every
structure processed: Open/Use the Molecule Log, Search the Molecule Log, View the Molecule Log and Update
Molecular Log Key Words. Delete a DataFile, Move a DataFile and Protect a DataFile act on data files;
File/Structure Name shows the names; Alter Structure Display Mode and Review Structure Data change and
check the drawing; Exit ends the program.</p>

<h2><a name="view"></a>View and move</h2>
<p>The Movement menu rotates and translates the molecules: Move/Query Molecular Geometry opens the
movements panel; Position an Atom/Bond and Orient a Structure place and align the model; Auto-Rotation
turns the model About X-Axis or About Y-Axis; Change Structure Size zooms; Relocate An Atom to Center
Screen centres an atom; Set two molecules at default positions places A and B apart; Alter Dock/Bond
Distance (Man) and Dock Two Structures (Auto) bring two molecules together. The display options (atom
symbols or numbers, hydrogens, charges, colours, bond pattern) are letters of Utilities &gt; Program
Parameters and setting commands.</p>

<h2><a name="measure"></a>Measure and query</h2>
<p>The Query menu measures and reports: Molecular Geometry (distances, angles and dihedrals of clicked
atoms), An Atom's Coordinates/Location, An Atom's Status, Molecular Formula, Molecular Weight and
Composition, Molecular Volume, Delocalization/Aromaticity, Delocalization, Aromaticity, Missing Bonds,
Stereo-Elect. Interactions, Lone Pair Interact. and Sub-Structure Search (View Onscreen, or Auto-Log Data
into the logs). Every report is also written to the logs beside the structure.</p>

<h2><a name="build"></a>Build and edit</h2>
<p>The Construction menu builds and edits: Create or Modify a Molecule opens the molecule builder and the
atomic table; Add Atoms/H/Lp completes valences with hydrogens and lone pairs; Erase Atoms (Selected Atoms, All
Hydrogens, All Lone Pairs, All Lone Electrons, or All H, Le And Lp), Change an Atom
Type, Change a Bond Length, Change Transition State Type and Change Metal/loid Atom Oxid Num edit;
Make One Logical Structure, Link Template Structures, Fragment a Structure, Enantiomerize and Re-Number a
Structure reshape the model.</p>

<h2><a name="minimise"></a>Minimise</h2>
<p>The Energy menu computes the strain and stereo-electronic energy with Halvex: Calculate Molecular Energy
gives the terms; Minimize Molecular Energy moves the atoms until the energy stops falling;
Minimize Molecular Energy - Anneal shakes the structure out of shallow minima; Minimize Dihedral Angle
Energies turns single bonds; Minimize Atom Energy - Auto and Minimize Atom Energy - Manual move one atom;
Rotate/Examine a Bond/Dihedral Angle drives a dihedral and charts its energy profile. Energies are in
kcal/mol or kJ/mol, as the atom data file Qlbdata.dat selects.</p>

<h2><a name="utilities"></a>Utilities, Tools and Help</h2>
<p>Utilities: Program Parameters (the settings window), Toggle Layer View (a slice of the model), Enter X-Ray
Data (unit cell and fractional coordinates typed in), Write/Export Molecule's XYZ File, View Log or
Structure File, Print Molecular Coord Data, Copy Structure Image to Clipboard, Print Molecular Graphics
(copies the picture; it does not print), View Dihedral Array, Flush Dihedral Array, Load All Dihedrals,
Load Terminal Dihedrals and View the Command Array. Tools: Calculator, Periodic Table Data and Access the
Internet with Search Google, Search iUCR Online and Search CCDC (only while web access is on). Help: Help
using Corvane (this guide), Update Corvane version (shown when a newer version was found), Create Corvane
Shortcut (menu entries and desktop launchers), Associate Corvane with data files (structure files open in
Corvane from the file manager) and About Corvane.</p>

<h2><a name="convert"></a>Convert</h2>
<p>QelbrixUtils converts a foreign structure file into a Corvane structure file when it is loaded, or on its
own command line ("QelbrixUtils fileconv file"). It also runs batch minimisation, the slide show, the
inventory, the molecule log export, the molecule database update, downloads and the calculator.</p>

<h2><a name="settings"></a>Setting commands</h2>
<p>Type "~", a key and, where the key takes one, a value, for example "~vdwb 0.6"; put the same line into
CorvaneComLine.dat to keep it. Keys: "h" or "hide" (hydrogens; a value lists symbols not to draw),
"q" or "query" (the move/measure window at start-up), "bond", "bondline" or "l" (bond pattern),
"color", "atomcolor" or "c" (colour style), "number", "numbers" or "n" (atom numbers), "deloc", "delocal"
or "d" (delocalisation detection), "z" or "charge" (partial charges), "xu" or "unbonded" (delete unbonded
atoms), "xc" or "tooclose" (delete atoms too close), "menu" (menus on), "v" or "crdm" (covalent-radius
display), "moreinfo", "morehelp" or "m" (beginner's prompts), "hint" (hints), "phon", "sound", "p" or
"audio" (event sounds), "smdr" (redraw while minimising), "s" or "size" (autosize), "zoom" (zoom),
"vdwi" (van der Waals clashes), "adjbnd" (adjust bonds), "tidy" or "itidy" (tidy up files), "mpix" or
"mpixbcol" (grey picture background), "img" or "imgformat" (BMP images), "craf" (covalent radius
tolerance), "limict" (axis moves), "lpledom" (lone pairs dominant), "jpgqual" (JPEG quality),
"showtidy", "notidy", "ndiag" (command cues), "impfile" (explorer first), "strain" or "localstrain",
"locstor" or "ndelelocstor" (local storage), "cde", "deloceng" or "de" (delocalisation energy),
"kw" or "keywords" (the listing), "nowww" (web access; "~nowww 0" turns it off), "refrcr" (refresh the
atom data), "newlogo", "newstrimg" (new structure images), "nmacvr" or "nonmetatomcvr", "oxid" or "ox",
"brt" (bond raise), "musg", "musgesture" or "mg" (mouse gestures), "xyzmot" (first minimisation step),
"vdwb" (van der Waals bound), "disprad" or "dr" (display radius), "mvlri", "ann" (anneal factor),
"el" (element query) and "webbase" (the maker's web address, https only; until it is set Corvane
contacts no web site).</p>

<h2><a name="sounds"></a>Sounds</h2>
<p>With audio on ("~sound"), Corvane plays the MP3 files that you put into the waves folder of the
program folder: ProgStartUp.mp3, ProgShutDown.mp3, ProgLogoff.mp3, ProgPlink.mp3, ProgLogon.mp3,
ProgStop.mp3, ProgError.mp3, ProgStartSound.mp3, and mood music from the first mood*.mp3.</p>
)";

// Returns a reference, so that ShowUserGuide can store a new window through it. The QPointer turns
// null by itself when the widget is destroyed, so a guide the user has closed reads as "no window"
// and not as a stale pointer.
QPointer<QWidget>& GuideWindow() { return WebDesktopSt().theGuide; }

} // namespace

QString UserGuideText() { return QString::fromUtf8(kGuide); }

// Lets a text document parse the mark-up instead of stripping tags by hand: tags vanish and
// entities come back as characters, so the menu arrow reads ">" again. It needs no open window.
QString UserGuidePlainText()
{
    QTextDocument doc;
    doc.setHtml(UserGuideText());
    return doc.toPlainText();
}

QTextBrowser* UserGuideView()
{
    QWidget* w = GuideWindow().data();
    // "Text1" is the object name ShowUserGuide gives the text view; a different name there would
    // make this return null even with the window open.
    return w ? w->findChild<QTextBrowser*>(QStringLiteral("Text1")) : nullptr;
}

QString UserGuideSection()
{
    QWidget* w = GuideWindow().data();
    // This is the section last asked for, not the place the user has scrolled to since. An empty
    // string has two meanings: the window is closed, or it was opened at the top.
    return w ? w->property("section").toString() : QString();
}

// A call while the guide is open reuses its window: the text is not loaded again, and the window
// keeps its place and size as long as it fits the screen.
void ShowUserGuide(const QString& section)
{
    QWidget* w = GuideWindow().data();
    if (!w) {
        // The hook may be unset or give null. The guide then has no parent, and the screen is
        // taken from the guide window itself further down.
        QWidget* owner = HooksSt().MainWindow ? HooksSt().MainWindow() : nullptr;
        // Qt::Window makes this a window of its own although it has a parent; the parent still
        // deletes it when it is destroyed itself.
        w = new QWidget(owner, Qt::Window);
        // Closing deletes the widget instead of hiding it, which clears the guarded pointer; the
        // next request then builds a new window.
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Not one of the side windows, which the idle routine closes after every command: the
        // guide stands where the local help document would open in a viewer of its own, and
        // stays until the user closes it.
        w->setObjectName(QStringLiteral("UserGuide"));
        w->setWindowTitle(QStringLiteral("Corvane User's Guide"));
        auto* layout = new QVBoxLayout(w);
        auto* text = new QTextBrowser(w);
        text->setObjectName(QStringLiteral("Text1"));
        text->setHtml(UserGuideText());
        layout->addWidget(text);
        w->resize(640, 520);
        // Must be stored before UserGuideView is called below, because that function finds the
        // text view through this pointer.
        GuideWindow() = w;
    }
    // Set on every call, for a reused window as well, so that UserGuideSection follows the latest
    // request.
    w->setProperty("section", section);
    if (QTextBrowser* text = UserGuideView()) {
        // scrollToAnchor does nothing for an empty name, so the top needs a case of its own;
        // without it a reused window would stay at the section shown before.
        if (section.isEmpty()) text->moveCursor(QTextCursor::Start);
        else text->scrollToAnchor(section);
    }
    // Wholly on the screen the main window is on, and in front, so that it is seen whatever
    // window had the focus when it was asked for.
    if (QScreen* screen = w->parentWidget() ? w->parentWidget()->screen() : w->screen()) {
        // The available area leaves out panels and docks, so the guide is not placed underneath
        // them.
        const QRect avail = screen->availableGeometry();
        QRect frame(w->pos(), w->size());
        // A window that already lies inside the area is left where it is, so a place the user
        // chose survives another request.
        if (!avail.contains(frame)) {
            // Shrinks the window only as far as needed and then centres it. On an area 1366 wide
            // starting at 0, a window 640 wide at x = 1000 would reach 1640; it keeps its width
            // and moves to x = 363. On an area of 600 x 480 the initial 640 x 520 is first cut to
            // 600 x 480.
            frame.setSize(frame.size().boundedTo(avail.size()));
            frame.moveCenter(avail.center());
            w->setGeometry(frame);
        }
    }
    w->show();
    // For a window that is already visible show() changes nothing, so raising brings it above the
    // others and activating asks for the keyboard focus.
    w->raise();
    w->activateWindow();
}

} // namespace qb
