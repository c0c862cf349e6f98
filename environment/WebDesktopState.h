#pragma once
// The state of the modeller's desktop side: the maker's web address and what the web routines
// did, the help and about windows, the sound output, and the last desktop report. Each member's
// initialiser is its start value.
#include "environment/EventSounds.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace qb {

class QbForm9;

struct WebDesktopState {
    // The maker's base web address ("~webbase"); empty: no host is contacted.
    QString WebBase;
    // Extension of the downloaded molecule of interest (".cif" or ".xxs").
    QString StartShowExt;
    QStringList webLog;          // what the web routines did or skipped
    QStringList lateDownloads;   // scratch files of downloads that outlived the wait
    QPointer<QbForm9> theForm9;  // the about box while it is shown
    QPointer<QWidget> theGuide;  // the help window
    std::unique_ptr<SoundOutput> soundOutput;  // made at the first sound
    QStringList desktopReport;   // what the last shortcut or association command did
};

WebDesktopState& WebDesktopSt();

// The state under the names the modeller's code uses.
inline QString& WebBase = WebDesktopSt().WebBase;
inline QString& StartShowExt = WebDesktopSt().StartShowExt;

} // namespace qb
