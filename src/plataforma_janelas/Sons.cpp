/*
 * Plays a sound file without blocking: an effect owned by the application object starts once its
 * source is Ready, and deletes itself after playback ends or when loading fails.
 */
#include "Sons.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace plataforma {

void playSound(const QString& path) {
    if (!QFileInfo::exists(path) || !QCoreApplication::instance()) return;
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(path));
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // The Loading check keeps an effect that is still loading from being deleted before it can
        // play.
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Ready) effect->play();
        if (effect->status() == QSoundEffect::Error) effect->deleteLater();
    });
}

}  // namespace plataforma
