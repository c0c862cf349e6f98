/*
 * Maps program events to MP3 files in the waves folder and plays them through one replaceable
 * output. PlayEventSound drops silent runs and unknown events, stops what still plays if the table
 * row asks for it, then starts the file. The output is kept in shared state and made at its first
 * use. "StartUp" must have been handled before "logoff" or "ShutDown" can sound.
 */
#include "environment/EventSounds.h"
#include "environment/WebDesktopState.h"

#include "dialogue/Answers.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

#include "platform/Paths.h"

#include <cstdio>

namespace qb {

// Made by the build's sound back end (QtSoundOutput.cpp, or the silent one below).
std::unique_ptr<SoundOutput> MakeProgramSoundOutput();

namespace {

struct EventSound {
    const char* event;
    const char* file;
    bool stop;       // "-stop": the mood music ends first
    bool loop;       // "+repeat"
    bool needsStart; // only after the start-up sound played
};
const EventSound kSounds[] = {
    {"beep", "ProgPlink.mp3", false, false, false},
    {"logon", "ProgLogon.mp3", false, false, false},
    {"logoff", "ProgLogoff.mp3", true, false, true},
    {"stop", "ProgStop.mp3", false, false, false},
    {"error", "ProgError.mp3", false, false, false},
    {"Audio", "ProgStartSound.mp3", false, false, false},
    {"moodmuzic", "mood*.mp3", false, true, false},
    {"StartUp", "ProgStartUp.mp3", false, false, false},
    {"ShutDown", "ProgShutDown.mp3", true, false, true},
};

std::unique_ptr<SoundOutput>& Output() { return WebDesktopSt().soundOutput; }

QString Waves()
{
    // File names are appended directly, so WavesDir must end with a backslash as the default does.
    return WavesDir.isEmpty() ? ProgDrive + ProgFolder + QStringLiteral("\\Waves\\") : WavesDir;
}

void Skip(const QString& event, const QString& why)
{
    std::fprintf(stderr, "The sound of \"%s\" is skipped: %s\n", qPrintable(event), qPrintable(why));
}

} // namespace

SoundOutput& CurrentSoundOutput()
{
    if (!Output()) Output() = MakeProgramSoundOutput();
    return *Output();
}

// Null only empties the holder; the next CurrentSoundOutput call makes the program's own output
// again.
void SetSoundOutput(std::unique_ptr<SoundOutput> output) { Output() = std::move(output); }

void PlayEventSound(const QString& event)
{
    if (AudioOn == Nay) return;
    if (CmdArgs(2) == QLatin1String("minx") || CmdArgs(2) == QLatin1String("invnt")) return;
    const EventSound* sound = nullptr;
    for (const EventSound& s : kSounds)
        if (event == QLatin1String(s.event)) sound = &s;
    if (!sound) return;
    if (sound->needsStart && SoundStarted != Yea) return;
    // Set before the file is looked for, so a missing start-up file does not silence "logoff" and
    // "ShutDown" later.
    if (event == QLatin1String("StartUp")) SoundStarted = Yea;

    SoundOutput& out = CurrentSoundOutput();
    if (sound->stop) out.Stop();
    QString file = Waves() + QLatin1String(sound->file);
    if (file.contains(QLatin1Char('*'))) {
        // The first mood music in name order.
        const QStringList moods = plat::FolderExists(Waves()) ? plat::DirList(file) : QStringList();
        // An empty name marks that no mood file was found, which the next test turns into a skip.
        file = moods.isEmpty() ? QString() : Waves() + moods.first();
    }
    if (file.isEmpty() || !plat::FileExists(file)) Skip(event, QStringLiteral("no sound file ") + QLatin1String(sound->file));
    else if (!out.Play(plat::HostPath(file), sound->loop)) Skip(event, QStringLiteral("no audio output plays ") + file);
    // The sound begins before the program goes on.
    if (event != QLatin1String("beep")) WaitForUser(QString(), 1000);
}

void StopEventSounds()
{
    // Goes to the holder directly, so that shutting down does not create an output merely to stop
    // it.
    if (Output()) Output()->Stop();
}

} // namespace qb
