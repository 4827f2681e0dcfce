#pragma once
// Helpers shared by every test program.
#include <QColor>
#include <QImage>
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

} // namespace testing_support
