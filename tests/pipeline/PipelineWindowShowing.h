// Showing a pipeline window over a database of the MongoDB stand-in as the
// program opens one: sized, shown, prepared over the saved pipeline file
// (nil: a new pipeline), and waited for until it is ready.
#pragma once

#include "AggregationPipelineDesignMONGODB.h"
#include "DesignerSampleFixture.h"

#include <QMap>
#include <QSize>
#include <QString>

namespace standin {

// Whether the window got ready.
inline bool showPipelineWindow(TAggregationPipelineMONGODBForm *window, void *database, void *pipelineFile = nullptr,
                               QSize size = QSize(1200, 800))
{
    window->resize(size);
    window->show();
    bool ready = false;
    window->PrepareShowLibkor(libkorInterface::ccMONGODB, pipelineFile, database, false, nullptr,
                              [&](auto *) { ready = true; });
    return designertest::waitUntil([&] { return ready; });
}

// The pipeline window's commands whose effect the dead-command judge
// cannot see in a window just opened on a pipeline (they act on the
// active script editor or another window, close the window, or ask
// through a prompt only the program or a test sets), each with the test
// that shows what it does. Keyed by object name, or caption when unnamed.
inline QMap<QString, QString> pipelineCommandsCoveredElsewhere()
{
    const QString commands = QStringLiteral("AggregationPipelineWindowCommandsTest.");
    const QString copyPasteClose = commands + QStringLiteral("CopyPasteFindNextAndCloseActOnTheActiveScript");
    const QString find = commands + QStringLiteral("FindSelectsInTheActiveScriptAndReplaceLeavesAReadOnlyOneAlone");
    const QString zoom = commands + QStringLiteral("ZoomActsOnTheScriptPreviewOnly");
    return {
        // Asks the new pipeline's name through the designers' name prompt,
        // which the test sets.
        {QStringLiteral("Save"),
         QStringLiteral("AggregationPipelineSaveTest.SavingANewPipelineWritesItsFileUnderAFreeNameAndTheDatabaseListsIt")},
        {QStringLiteral("acSaveAs"), QStringLiteral("AggregationPipelineSaveTest.SaveAsAsksANameAndWritesASecondFile")},
        {QStringLiteral("acCopy"), copyPasteClose},
        {QStringLiteral("acPaste"), copyPasteClose},
        {QStringLiteral("acFindNext"), copyPasteClose},
        {QStringLiteral("acClose"), copyPasteClose},
        {QStringLiteral("acFind"), find},
        {QStringLiteral("acReplace"), find},
        {QStringLiteral("acZoomIn"), zoom},
        {QStringLiteral("acZoomOut"), zoom},
        {QStringLiteral("acZoomReset"), zoom},
        // Act on another open window, of which there is none here.
        {QStringLiteral("acNextWindow"), QStringLiteral("none of the pipeline window's own yet")},
        {QStringLiteral("acBringToFront"), QStringLiteral("none of the pipeline window's own yet")},
    };
}

} // namespace standin
