#pragma once
// Helpers of the players' tests: the sample base's media files, found through the
// document library as the reader finds them, and the play-state changes a player reported.
#include "outside/library/contentbase.h"
#include "outside/library/document.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QString>
#include <QtEndian>
#include <string>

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

// The sample video's bytes damaged in one way:
//   BodyZeroed                 its second half zeroed up to its index, the container whole;
//   FramesZeroed, FramesRandom its frames list zeroed or made of noise, from its first frame
//                              up to its index;
//   HeaderZeroed               its header list zeroed after the list's own size;
//   CutToHalf, CutToNinetyPercent, CutIntoItsFrames
//                              the file cut to its half, to 90 %, or 64 bytes into its frames
//                              (the index at its end lost with it);
//   CutBeforeItsLastFrame      cut where its last frame's chunk begins, its index lost;
//   CutToHalfWithoutAnyLength  cut to its half, and the lengths its headers declare zeroed.
inline QByteArray damagedVideo(const QByteArray& bytes, const std::string& how) {
    QByteArray out = bytes;
    const qsizetype frames = out.indexOf("movi") + 4;
    const qsizetype index = out.lastIndexOf("idx1");
    if (how == "BodyZeroed" || how == "FramesZeroed" || how == "FramesRandom") {
        QRandomGenerator noise(72);
        for (qsizetype i = how == "BodyZeroed" ? out.size() / 2 : frames; i < index; ++i)
            out[i] = how == "FramesRandom" ? char(noise.bounded(256)) : '\0';
        return out;
    }
    if (how == "HeaderZeroed") {
        const qsizetype headers = out.indexOf("hdrl");
        out.replace(headers, frames - 12 - headers, QByteArray(frames - 12 - headers, '\0'));
        return out;
    }
    if (how == "CutBeforeItsLastFrame") {
        // The frames list's chunks walked to the index: the last one begins where it is cut.
        qsizetype last = frames;
        for (qsizetype at = frames; at + 8 <= index;) {
            last = at;
            const quint32 size = qFromLittleEndian<quint32>(out.constData() + at + 4);
            at += 8 + qsizetype(size) + (size & 1);
        }
        out.truncate(last);
    } else if (how == "CutIntoItsFrames")
        out.truncate(frames + 64);
    else if (how == "CutToNinetyPercent")
        out.truncate(out.size() * 9 / 10);
    else
        out.truncate(out.size() / 2);
    if (how == "CutToHalfWithoutAnyLength") {
        // The main header's frame count, and the stream header's length.
        const qsizetype avih = out.indexOf("avih");
        out.replace(avih + 8 + 16, 4, QByteArray(4, '\0'));
        const qsizetype strh = out.indexOf("strh");
        out.replace(strh + 8 + 32, 4, QByteArray(4, '\0'));
    }
    return out;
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
