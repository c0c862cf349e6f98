#pragma once
// The modeller's contact with the maker's web site: the probe, the daily version check with the
// atom data refresh, the molecule of interest, the one download routine they share, the Help
// menu's help and update items, and the browser command. Until the user sets the site's address
// ("~webbase <address>") no host is contacted.
#include <QString>
#include <QStringList>

namespace qb {

// Whether an address may serve as the maker's base address: https, or http to a loopback host.
bool AcceptableWebBase(const QString& address);
// Sets WebBase from a typed value ("" when it is not acceptable); a "/" is added at its end.
void SetWebBase(const QString& address);

// The setting command "~webbase <address>" (the rest of the line is the address); true when the
// line was that command.
bool WebBaseSetting(const QString& line);

// The browser's command line part of a registry "open" command: cut one character after the first
// ".exe", double quotes removed, one blank appended; "" when it names no ".exe".
QString BrowserFromRegistryCommand(const QString& command);
// The browser command: the desktop opener, followed by one blank.
void DefaultBrowser();

// Downloads the file `name` below the base address through the companion program into the program
// folder: in name the full address, in target the full local path. The companion writes a scratch
// file beside the target; the caller checks it (ArrivedDownload) before anything is replaced.
void DownloadFile(QString& name, QString& target, int& processId);
// The scratch name the companion writes for a target.
QString DownloadScratch(const QString& target);
// Deletes the scratch files that late downloads left in the program folder.
void DeleteLateDownloads();

// "W" probe, "V" daily check and atom data refresh, "L" molecule of interest (the mode is emptied
// when nothing arrived). Nothing while WebAccess is 0 or no address is set (logged).
void ChkWebUpdate(QString& mode);
void ChkWebUpdate(const QString& mode);
// What the web routines did or skipped, for the user's log and for tests.
QStringList& WebLog();

// Help > "Up&date Corvane version" and Help > "Help using &Corvane".
void UpdateVersion();
void HelpMenu();

} // namespace qb
