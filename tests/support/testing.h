#pragma once
// Helpers shared by every test program.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace testing_support {

// The widget painted into an image of its logical size (device pixel ratio 1).
QImage grabImage(QWidget* w);

// Colour of one logical pixel of a grabbed widget.
QColor pixel(QWidget* w, int x, int y);

// A picture of w x h pixels in one colour.
QPixmap solidPixmap(int w, int h, const QColor& c);

// Folder holding this run's settings (a temporary folder made by the test main).
QString settingsFolder();

// Path of a file in the source tree.
QString sourcePath(const QString& relative);

// Every entry under a folder (hidden ones too), by path relative to it: a file's bytes,
// "<dir>" for a folder. Two equal snapshots mean a byte-identical tree.
QMap<QString, QByteArray> folderSnapshot(const QString& dir);

// Path of a program built by this build (the tools under tools/), relative to the build folder.
QString builtProgram(const QString& relative);

} // namespace testing_support
