// Fixed width chosen for a text source on the data-mapping page: the break
// editor gets the file's lines and the suggested breaks, breaks set by the
// mouse (in any order, once twice, one dragged far left) are stored clean,
// and the result preview and the imported table have the columns they give.
#include "ImportWizardTestSupport.h"

#include "FixedWidthBreakEditor.h"
#include "ImportWizardFrame.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Follows one fixed-width file from the mouse to the database. Choosing the source item shows the
// raw file, switching to fixed width brings up the break editor, and the breaks set there are read
// back from the import settings. The preview of the target and the table written by the run must
// then both be cut at those columns. The steps depend on one another, so the order of selection,
// format change and mouse work matters, with a wait for idle after each change that makes the
// wizard work.
constexpr int BreaksCell = 10;
int breakAt(int column) { return column * BreaksCell + BreaksCell / 2; }

TEST_F(ImportWizardFrameTest, BreaksSetWithTheMouseGiveTheColumnsOfThePreviewAndTheTable)
{
    // The process id in the name keeps runs side by side from using the same table.
    const std::string table = "fixed_" + std::to_string(getpid());
    addSource(writeSource(QString::fromStdString(table) + ".txt", "id  name  day\n"
                                                                   "7   Ann   2024-01-31\n"
                                                                   "12  Bo    2023-12-01\n"));
    attach();
    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    QTreeWidgetItem *sourceNode = frame->vtObjects->topLevelItem(0);
    ASSERT_NE(sourceNode, nullptr);
    frame->vtObjects->setCurrentItem(sourceNode);
    ASSERT_TRUE(waitIdle());
    const QString file = QString::fromStdString(table) + QStringLiteral(".txt");
    EXPECT_EQ(frame->laResultPreview->text(), QStringLiteral("File Preview (") + file + QStringLiteral("):"));
    EXPECT_TRUE(frame->FSettingFilePreviewMemo->isVisibleTo(frame));
    EXPECT_TRUE(frame->FSettingFilePreviewMemo->toPlainText().startsWith(QStringLiteral("id  name  day")))
        << "the source shows its file as it is";
    frame->rbFormatFixedWidth->setChecked(true);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(frame->laResultPreview->text(), QStringLiteral("Fixed Width (") + file + QStringLiteral("):"));
    TFixedWidthBreakEditor *editor = frame->pbFormatBreaks;
    ASSERT_TRUE(editor->isVisibleTo(frame));
    EXPECT_EQ(editor->FFixedWidthSampleTextData.value(1), QStringLiteral("7   Ann   2024-01-31"));
    EXPECT_EQ(readInt(import, ImportProp::FieldSeparationType), SeparationFixedWidth);

    // Start from no breaks; the mouse sets 10, then 4 twice, and one break
    // is dragged past the left edge, to 8 and back.
    editor->FBreakCharWidth = BreaksCell;
    // Clearing the list directly removes the suggested breaks, so the columns below come from the
    // mouse alone.
    editor->FFixedWidthBreakLines.clear();
    const auto spot = [editor](int x) { return QPoint(x, editor->height() / 2); };
    // The second click on column 4 meets an existing break and adds nothing, which leaves 10, 4, 6
    // in the order made.
    for (int column : {10, 4, 4, 6})
        QTest::mouseClick(editor, Qt::LeftButton, {}, spot(breakAt(column)));
    // Column 6 already has a break, so this press takes hold of it. The drag passes beyond the
    // left edge and over 8, yet only the place of release counts.
    QTest::mousePress(editor, Qt::LeftButton, {}, spot(breakAt(6)));
    for (int x : {-40, breakAt(8), breakAt(6)})
        QTest::mouseMove(editor, spot(x));
    QTest::mouseRelease(editor, Qt::LeftButton, {}, spot(breakAt(6)));
    EXPECT_EQ(editor->FFixedWidthBreakLines, (QList<qint32>{10, 4, 6}));
    std::vector<std::int32_t> stored;
    {
        // The list is read inside a read bracket, whose block ends before the wizard goes on.
        TCMAccessBracket bracket(*frame->FCMImport, TCMAccessBracket::Read);
        for (int i = 0; i < frame->FCMImport->readListCount(ImportProp::BreakLines); ++i)
            stored.push_back(frame->FCMImport->GetBreakLine(i));
    }
    // The stored breaks are ascending although the editor still holds them as clicked.
    EXPECT_EQ(stored, (std::vector<std::int32_t>{4, 6, 10}));

    frame->vtObjects->setCurrentItem(sourceNode->child(0));
    ASSERT_TRUE(waitIdle());
    const auto shown = settingPreviewRows();
    ASSERT_EQ(shown.size(), 2u) << boxes.join('\n').toStdString();
    // Breaks at 4, 6 and 10 cut the line into columns 0-3, 4-5, 6-9 and 10 onwards. Ann is split
    // into An and n, and the padding blanks are dropped.
    EXPECT_EQ(shown[0], (std::vector<std::string>{"7", "An", "n", "2024-01-31"}));

    facade.importFormPrepareStart(service);
    facade.startFlow(flow);
    EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    // Ordering by the first column puts 7 before 12, so row 0 is Ann's and row 1 is Bo's. That
    // holds for a numeric column; as text, 12 would come first.
    const sqldialect_test::Answer answer = query("SELECT * FROM " + quoted(table) + " ORDER BY 1");
    ASSERT_TRUE(answer.ok) << answer.error;
    ASSERT_EQ(answer.rows.size(), 2u);
    EXPECT_EQ(answer.rows[1][1].value_or("<null>"), "Bo");
    EXPECT_EQ(answer.rows[0][2].value_or("<null>"), "n");
    // Only the first ten characters are compared, so a time part after the date would not matter.
    EXPECT_EQ(answer.rows[0][3].value_or("<null>").substr(0, 10), "2024-01-31");
}

} // namespace
