// Printing and export of the chart or dashboard of the workspace window's
// active designer tab: the window decides what and where, the core library
// renders it (through the charts library) and writes the file.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class TChartsWorkspaceDesignForm;

enum class TPrintOutputFormat { pfJPG = 0, pfPDF, pfPNG, pfSVG, pfPrinter };

// Prints the active tab's chart or dashboard (nothing for the objects tab or
// a data-source designer): the check runs on a worker, the save dialog (file
// formats) on the main thread, the output on a second worker.
void InternalPrint(TChartsWorkspaceDesignForm *window, TPrintOutputFormat format);

// The save dialog of an export: owner, its filter, default extension and the
// proposed file name; answers the chosen path, empty for cancel. By default
// a file dialog that asks before overwriting a file; tests replace it.
using TPrintFileChooser = std::function<QString(QWidget *owner, const QString &filter, const QString &extension,
                                                const QString &proposedName)>;
void SetPrintFileChooser(TPrintFileChooser chooser);
