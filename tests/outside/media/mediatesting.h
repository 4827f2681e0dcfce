#pragma once
// Helpers of the players' tests: the sample base's media files, found through the
// document library as the reader finds them, and the play-state changes a player reported.
#include "outside/library/contentbase.h"
#include "outside/library/document.h"

#include <QFileInfo>
#include <QList>
#include <QSignalSpy>
#include <QString>

namespace samplemedia {

// The folder of the sample base this build made.
inline QString folder() {
    return QFileInfo(qEnvironmentVariable("TALMORA_SAMPLE_DB")).absolutePath() + QLatin1Char('/');
}

// The file of document id's media in role, "" when the document is not the one titled.
inline QString file(qint32 id, int role, const QString& title) {
    outside::ContentBase base(folder());
    const auto doc = base.GetDocument(id);
    return doc->Title() == title ? doc->Media(role)->FilePath() : QString();
}

// The sample's video (Motion-JPEG, 160 × 120, 24 frames at 8 a second) and a short sound
// (a WAV of 1.5 s, beside its piece).
inline QString video() {
    return file(4006, 5, QStringLiteral("Éruption de nuit"));
}
inline QString piece() {
    return file(4012, 8, QStringLiteral("Atelier : bâtir un volcan couche après couche"));
}
inline QString sound() {
    const QString p = piece();
    return p.isEmpty() ? p : QFileInfo(p).absolutePath() + QStringLiteral("/strates.wav");
}

} // namespace samplemedia

namespace playstates {

using Changes = QList<std::pair<qint32, qint32>>;

// The (old, new) pairs of a spy on PlayStateChange, in order.
inline Changes of(const QSignalSpy& spy) {
    Changes out;
    for (const auto& args : spy)
        out.append({args.at(0).toInt(), args.at(1).toInt()});
    return out;
}

} // namespace playstates
