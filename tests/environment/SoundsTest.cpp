// Event sounds through a recording output: quiet where they must be, the files of the waves
// folder, the looping mood music, and a device that cannot play leaving the audio setting alone.
#include "startup/StartupFixture.h"

#include "environment/EventSounds.h"
#include "model/SettingsState.h"

namespace {

using namespace qb;

// Replaces the sound device with an output that writes down what it is asked to play, then checks
// which event sounds come through. The fixture fills a waves folder with small dummy files,
// installs the recording output and sets the audio setting, the start-up flag and the command-line
// keyword that decide whether a sound is played. PlayEventSound turns an event name into a file of
// that folder and hands it to the output, and the tests read the resulting list. That list and the
// count of stops belong to the fixture, since the output itself is given away to SetSoundOutput.
struct Played {
    QString file;
    bool loop = false;
};

// Holds plain pointers into the fixture and owns nothing, so it must be taken out of use before
// the fixture is destroyed.
class RecordingOutput : public SoundOutput {
public:
    RecordingOutput(std::vector<Played>* played, int* stops, bool device) : played_(played), stops_(stops), device_(device) {}
    bool Play(const QString& hostFile, bool loop) override
    {
        // Without a device the call fails and leaves no entry, so the list holds only sounds that
        // were really accepted.
        if (!device_) return false;
        played_->push_back({QFileInfo(hostFile).fileName(), loop});
        return true;
    }
    void Stop() override { ++*stops_; }

private:
    std::vector<Played>* played_;
    int* stops_;
    bool device_;
};

class SoundsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        Install();
        WavesDir = QStringLiteral("C:\\qelbrix\\Waves\\");
        // moodB.mp3 is created before MoodA.mp3, and the two differ in the case of their first
        // letter, so picking the first in name order cannot be confused with creation order or a
        // case-sensitive sort.
        for (const char* f : {"ProgStartUp.mp3", "ProgShutDown.mp3", "ProgPlink.mp3", "moodB.mp3", "MoodA.mp3",
                              "ProgStartSound.mp3"})
            WriteLines(WavesDir + QLatin1String(f), {QStringLiteral("ID3")});
        UseOutput(true);
        AudioOn = Yea;
        SoundStarted = Nay;
        CmdArgs(2).clear();
    }
    void TearDown() override
    {
        // Must come first: the installed output still points at played_ and stops_, which go away
        // with this fixture.
        SetSoundOutput(nullptr);
        StartupFixture::TearDown();
    }
    void UseOutput(bool device) { SetSoundOutput(std::make_unique<RecordingOutput>(&played_, &stops_, device)); }
    QStringList Files() const
    {
        QStringList f;
        for (const Played& p : played_) f << p.file;
        return f;
    }
    std::vector<Played> played_;
    int stops_ = 0;
};

TEST_F(SoundsTest, QuietRunsPlayNothingAndAShowRunPlays)
{
    struct Case {
        const char* audio;
        const char* keyword;
        bool plays;
    };
    // Audio off silences the program whatever the keyword is. With audio on, the batch keywords
    // "minx" and "invnt" are quiet too, while "show" and no keyword at all let the sound through.
    for (const Case& c : {Case{"NAY", "", false}, Case{"YEA", "minx", false}, Case{"YEA", "invnt", false},
                          Case{"YEA", "show", true}, Case{"YEA", "", true}}) {
        SCOPED_TRACE(std::string(c.audio) + " " + c.keyword);
        played_.clear();
        AudioOn = YesNo::FromText(QString::fromLatin1(c.audio));
        CmdArgs(2) = QString::fromLatin1(c.keyword);
        PlayEventSound(QStringLiteral("StartUp"));
        EXPECT_EQ(Files(), c.plays ? QStringList({QStringLiteral("ProgStartUp.mp3")}) : QStringList());
        // A quiet run only holds back the sound; the audio setting itself must keep its value.
        EXPECT_EQ(AudioOn.Text(), QString::fromLatin1(c.audio));
    }
}

TEST_F(SoundsTest, ShutDownOnlyAfterTheStartUpSoundAndTheMoodMusicLoops)
{
    // SoundStarted is still Nay from SetUp, so the shut-down sound has nothing to follow and is
    // left out.
    PlayEventSound(QStringLiteral("ShutDown"));
    EXPECT_TRUE(played_.empty()) << "no start-up sound played yet";
    PlayEventSound(QStringLiteral("StartUp"));
    EXPECT_EQ(SoundStarted, Yea);
    PlayEventSound(QStringLiteral("moodmuzic"));
    ASSERT_EQ(played_.size(), 2u);
    EXPECT_EQ(played_[1].file, QStringLiteral("MoodA.mp3")) << "the first mood music in name order";
    EXPECT_TRUE(played_[1].loop);
    PlayEventSound(QStringLiteral("ShutDown"));
    EXPECT_EQ(Files().last(), QStringLiteral("ProgShutDown.mp3"));
    EXPECT_EQ(stops_, 1) << "the mood music stops first";
    PlayEventSound(QStringLiteral("beep"));
    // "beep" has just played ProgPlink.mp3; it is still the last entry after "logon", so an event
    // without a file adds nothing and raises no error.
    PlayEventSound(QStringLiteral("logon"));  // no such file in the folder: skipped
    EXPECT_EQ(Files().last(), QStringLiteral("ProgPlink.mp3"));
}

TEST_F(SoundsTest, ADeviceThatCannotPlayLeavesAudioOn)
{
    UseOutput(false);
    PlayEventSound(QStringLiteral("Audio"));
    EXPECT_TRUE(played_.empty());
    EXPECT_EQ(AudioOn, Yea) << "a missing device is not saved as audio off";
}

} // namespace
