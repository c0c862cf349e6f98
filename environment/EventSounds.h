#pragma once
// Event sounds: the MP3 files that the user puts into the waves folder, played beside the program
// at its events (start-up, mood music, shut-down, log-off, beep ...). The program plays them
// through one output; tests put a recording one in its place.
#include <QString>

#include <memory>

namespace qb {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts playing a host file beside the program (looping while `loop`); false when it cannot
    // play (no audio output, a file it cannot decode).
    virtual bool Play(const QString& hostFile, bool loop) = 0;
    // Stops the looping mood music, and every sound still playing.
    virtual void Stop() = 0;
};

// The output the program plays through (Qt Multimedia where the build has it).
SoundOutput& CurrentSoundOutput();
// Replaces the output (tests); null puts the program's own back.
void SetSoundOutput(std::unique_ptr<SoundOutput> output);

// Plays the event's sound: nothing while AudioOn is "NAY" or in "minx" and "invnt" runs; "logoff"
// and "ShutDown" only once the start-up sound played. A sound that cannot play is skipped and
// logged; AudioOn stays as it is.
void PlayEventSound(const QString& event);
// Stops what still plays (shut-down).
void StopEventSounds();

} // namespace qb
