#pragma once
// The user's guide built into the program: how to load, view, measure, build, minimise and
// convert, the menus item by item, the I/O BOX and the setting commands. Help shows it in a
// window beside the main window.
#include <QString>

class QTextBrowser;

namespace qb {

// The whole guide as rich text; each section carries an anchor ("load", "iobox", "settings" ...).
QString UserGuideText();
// The guide as plain text (what the window shows, without mark-up).
QString UserGuidePlainText();

// Shows the help window, scrolled to the section's anchor ("" for the top).
void ShowUserGuide(const QString& section);
// The help window's text view while it is open (null otherwise).
QTextBrowser* UserGuideView();
// The anchor the window was last scrolled to.
QString UserGuideSection();

} // namespace qb
