// The program's colour picker: the colour window (TColorPickerForm), opened
// modally in the centre of the screen without opacity, with the workspace's
// palettes offered as its palette rows, one row per palette.
// Main thread only. A cancelled dialog reports false and leaves the colour
// as it was.
#pragma once

#include <QColor>
#include <QList>

#include <functional>

class QWidget;

// true with the colour the user confirmed (plain red, green and blue).
bool PickColorWithPalettes(QWidget *parent, QColor &color, const QList<QList<QColor>> &palettes);

// Replaces the dialog while set (tests): it gets the current colour and
// answers as the dialog would.
std::function<bool(QColor &color)> &ColorPickReplacement();
