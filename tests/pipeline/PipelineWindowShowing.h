// Showing a pipeline window over a database of the MongoDB stand-in as the
// program opens one: sized, shown, prepared over the saved pipeline file
// (nil: a new pipeline), and waited for until it is ready.
#pragma once

#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "AggregationPipelineStageDiagram.h"
#include "ControlFrame.h"
#include "DesignerSampleFixture.h"
#include "MongoStandIn.h"

#include <QCheckBox>
#include <QMap>
#include <QTest>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace standin {

// What the window has asked the server for, as a text that changes with
// each command it sends: a command that runs the pipeline again (a reload
// whose rows are the same as before) shows its effect here.
inline std::function<QString()> serverAsked(const zelmora_test::MongoStandIn &mongo)
{
    return [&mongo] {
        QStringList asked;
        for (const char *command : {"find", "aggregate", "explain", "count", "getMore"})
            asked << QStringLiteral("%1=%2").arg(QLatin1String(command)).arg(mongo.commandCount(command));
        return asked.join(QLatin1Char(' '));
    };
}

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

// The Options node selected with a click on the diagram, and the Allow
// Disk Use box its panel shows; nil when it does not come.
inline QCheckBox *allowDiskUseOfOptionsNode(TAggregationPipelineDesignFrame *frame)
{
    TAggregationPipelineStageDiagram *diagram = frame->Diagram();
    QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->NodeRect(-3).center());
    if (!designertest::waitUntil([&] { return frame->CurrentSelectedStage() == -3 && frame->OptionsPanel(); }))
        return nullptr;
    return frame->OptionsPanel()->findChild<QCheckBox *>();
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
        // Act on another open window, of which there is none here. Next
        // Window runs the windows' shared cycle; Bring to Front acts only
        // for the Window menu's entry that names a window.
        {QStringLiteral("acNextWindow"), QStringLiteral("WindowCycling.TabsStepWithinTheHostAndWrapAround")},
        {QStringLiteral("acBringToFront"), commands + QStringLiteral("TheWindowMenusEntryBringsAnotherWindowToTheFront")},
        // The preview's own Stop, offered only while a preview runs, which
        // may have ended by its turn.
        {QStringLiteral("Stop"), QStringLiteral("AggregationPipelineWindowTest.StopEndsALongPreviewBetweenStages")},
    };
}

} // namespace standin
