// The program's sound output: Qt Multimedia where the build found it, otherwise an output that
// plays nothing (each request is then skipped and logged by the caller).
#include "environment/EventSounds.h"

#ifdef QELBRIX_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <vector>
#endif

namespace qb {

namespace {

#ifdef QELBRIX_HAVE_MULTIMEDIA
class QtSoundOutput : public SoundOutput {
public:
    bool Play(const QString& hostFile, bool loop) override
    {
        if (QMediaDevices::defaultAudioOutput().isNull()) return false;
        auto* audio = new QAudioOutput;
        auto* player = new QMediaPlayer;
        audio->setParent(player);
        player->setAudioOutput(audio);
        player->setLoops(loop ? QMediaPlayer::Infinite : 1);
        player->setSource(QUrl::fromLocalFile(hostFile));
        if (player->error() != QMediaPlayer::NoError) {
            delete player;
            return false;
        }
        // A sound that has ended frees its player.
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [player](QMediaPlayer::PlaybackState s) {
            if (s == QMediaPlayer::StoppedState) player->deleteLater();
        });
        player->play();
        if (loop) players_.push_back(player);
        return true;
    }
    void Stop() override
    {
        for (QMediaPlayer* p : players_)
            if (p) p->stop();
        players_.clear();
    }
    ~QtSoundOutput() override { Stop(); }

private:
    std::vector<QPointer<QMediaPlayer>> players_;
};
#else
class SilentOutput : public SoundOutput {
public:
    bool Play(const QString&, bool) override { return false; }
    void Stop() override {}
};
#endif

} // namespace

std::unique_ptr<SoundOutput> MakeProgramSoundOutput()
{
#ifdef QELBRIX_HAVE_MULTIMEDIA
    return std::make_unique<QtSoundOutput>();
#else
    return std::make_unique<SilentOutput>();
#endif
}

} // namespace qb
