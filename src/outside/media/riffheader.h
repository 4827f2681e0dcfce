#pragma once
// What the first bytes of a RIFF file (a video in AVI, a sound in WAVE) say of the whole
// file, read without any media framework: the length the header declares, whether the data
// end before the size the header declares, and whether the headers or the start of the
// frames are broken. A sound's length is its data's size over the bytes a second its format
// gives, and it is cut when its data chunk runs past the file's end: a RIFF size that says
// otherwise (writers leave it wrong) is not believed. A size a streaming writer left open
// (all bits set) stands for the bytes up to the file's end.
//
// A framework that meets a file cut short (a copy broken off, a disc read to its half)
// plays what is there and calls that the whole: without the index at the file's end, an
// AVI's length is taken from the data found. The header, written before the data, still
// knows the length the file was made with.
//
// The bytes are outside input: any bytes give an answer, every size is checked against
// the bytes really there, and nothing read is trusted beyond the numbers below. Only bytes
// that are there can prove a file broken: a head that stops short proves nothing.
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace outside {

struct RiffFacts {
    // How many first bytes of a file are read: the headers of an AVI come before its data.
    static constexpr qsizetype kHeadBytes = 64 * 1024;
    // A declared length longer than this (in seconds) is not believed.
    static constexpr double kMaxLength = 100.0 * 3600.0;

    // The bytes open a RIFF file.
    bool riff = false;
    // The length the header declares, in seconds (0 unknown): the video stream's own
    // length, else the main header's frame count times its time per frame; a sound's data
    // bytes over its bytes a second.
    double length = 0.0;
    // The time of one frame the header declares, in seconds (0 unknown): the video stream's
    // scale / rate, else the main header's time per frame; a sound's block of samples.
    double frameSeconds = 0.0;
    // The file ends before the size its header (the RIFF chunk, or the data's list)
    // declares; a sound's, before its data chunk's end.
    bool cut = false;
    // An AVI whose headers are not where every AVI has them (its header list first, with
    // the main header first in it and a stream list), or whose frames list does not begin
    // with a stream's chunk: no player can make a video of it.
    bool damaged = false;
    // A sound whose data chunk's size was left open: its data, and so its length, are
    // whatever the file holds, and grow with it.
    bool dataToTheEnd = false;
};

// The size of an AVI's pictures as its main header gives it, before any frame is decoded;
// empty for another file, or a size that is no picture's (none above 16384 pixels a side).
QSize aviPictureSize(QByteArrayView head);
QSize aviPictureSize(const QString& path);

// head: the first bytes of a file (any number of them, any content); fileSize: the size
// of the whole file.
RiffFacts readRiffFacts(QByteArrayView head, qint64 fileSize);
// The same for the file at path (its first kHeadBytes); nothing known when it cannot be read.
RiffFacts readRiffFacts(const QString& path);
// The same for an open device, read from where it stands: its next kHeadBytes and its size
// (a file, or bytes held in memory).
RiffFacts readRiffFacts(QIODevice& device);

} // namespace outside
