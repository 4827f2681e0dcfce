#pragma once
// The sample's pictures, sounds, movies and videos, made by our own code: nothing of
// the sample comes from elsewhere.
#include "model.h"

#include <QByteArray>
#include <QImage>

namespace mkbase {

// Motifs a picture can be drawn with.
QStringList knownMotifs();

// Motifs drawn on a transparent ground (a PNG keeps it, a JPEG would not).
bool isTransparentMotif(const QString& motif);

// Draws a picture: the motif, then the labelled boxes, then the caption text.
// phase moves what a motif animates (frames of a movie or a video).
QImage drawPicture(const ImageRecipe& recipe);

// A RIFF/WAVE file (PCM, 16 bits, mono, 22050 Hz) playing notes ("A4/0.5", "R/0.25").
QByteArray synthesizeSound(const QString& wave, const QStringList& notes);

// Our movie format (JSON, "talmora-movie/1"), described in sample/README.md.
QByteArray movieJson(const MovieSource& movie);

// A Motion-JPEG AVI file of the frames, at rate frames a second.
QByteArray mjpegAvi(const QList<QImage>& frames, int rate);

} // namespace mkbase
