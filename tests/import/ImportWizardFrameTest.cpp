// The import wizard over libkor's import form service with real files and a
// SQLite target: the step machine with validation and preparation on the
// worker, the data-mapping page's preview of the file's first rows, every
// page filled from and written back to the service, and the busy state.
#include "ImportWizardTestSupport.h"

#include "BaseForm.h"
#include "CCDataset.h"
#include "CONotificationCenter.h"
#include "ComboBoxEditLink.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "ImportWizardFrame.h"
#include "ImportWizardOptions.h"
#include "MessageDialog.h"
#include "SettingsStore.h"
#include "ThemeColors.h"
#include "ZelmoraGrid.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libolm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

using namespace importtest;
using namespace importwizardtest;

// One input file and what the wizard must find in it without being told: the two delimiters it
// stores in the import, and the first data row as the mapping page previews it.
struct FileCase {
    const char *name;
    const char *content;
    ImportFieldDelimiter field;
    ImportRecordDelimiter record;
    // This is the first row after the header, with quotes removed. Its size also serves as the
    // expected row count of the mapping grid, so it must list every column of the file.
    std::vector<std::string> firstRow;
};

class ImportWizardFileTest : public ImportWizardFrameTest, public ::testing::WithParamInterface<FileCase> {};

// Walks one file from the file page to the data-mapping page and looks at the wizard at three
// moments: idle, while the preparation runs, and idle again on the new page.
TEST_P(ImportWizardFileTest, NextStepValidatesTheFileAndTheMappingPagePreviewsItsFirstRows)
{
    const FileCase &c = GetParam();
    addSource(writeSource(QString::fromLatin1(c.name), c.content));
    attach();
    ASSERT_EQ(frame->CurrentStep(), isFile);
    EXPECT_EQ(frame->btAddFilesMultiple->text(), QStringLiteral("Add File(s)"));
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    EXPECT_EQ(frame->vtSourceFile->topLevelItem(0)->text(1), QString::fromLatin1(c.name));
    ASSERT_TRUE(waitIdle());
    // Compares the first line alone. For the CRLF file, section() leaves "id,name,city\r", and
    // trimmed() drops the carriage return, which would otherwise break the match.
    EXPECT_TRUE(frame->FFilePreviewMemo->toPlainText().startsWith(QString::fromLatin1(c.content).section('\n', 0, 0).trimmed()))
        << frame->FFilePreviewMemo->toPlainText().toStdString();

    // NextStep is called directly and checked before waitIdle serves any events, so the next
    // checks see the wizard while it is still busy: the title has its prefix, closing is refused
    // and Next is off.
    frame->NextStep();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Preparing - Import Wizard"));
    EXPECT_FALSE(frame->CheckCanClose());
    EXPECT_FALSE(frame->btNext->isEnabled());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Import Wizard"));
    EXPECT_TRUE(frame->CheckCanClose());
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    // The page index is compared with the step's own number, so the pages in ImportPageControl
    // have to sit in the order of the TImportStep values.
    EXPECT_EQ(frame->ImportPageControl->currentIndex(), int(isDataMapping));
    // The test itself sets neither delimiter, so the values read here show what the step stored in
    // the service for this file.
    EXPECT_EQ(readInt(import, ImportProp::FieldDelimiter), c.field);
    EXPECT_EQ(readInt(import, ImportProp::RecordDelimiter), c.record);

    const auto shown = settingPreviewRows();
    ASSERT_FALSE(shown.empty()) << boxes.join('\n').toStdString();
    EXPECT_EQ(shown.front(), c.firstRow);
    // One grid row stands for one column of the file. The row 1,"Smith, Ann",Oslo gives three;
    // splitting at the comma inside the quotes would give four.
    EXPECT_EQ(frame->ngFieldMapping2->rowCount(), int(c.firstRow.size()));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

// The two cases differ in both delimiters, and the first adds a quoted comma. The lambda names a
// case Tsv for a tab and Csv for anything else, so a further case without tabs needs a new name
// there, because GoogleTest wants unique names.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportWizardFileTest,
    ::testing::Values(FileCase{"people.csv", "id,name,city\r\n1,\"Smith, Ann\",Oslo\r\n2,Bo,Rome\r\n", FieldComma,
                               RecordCRLF, {"1", "Smith, Ann", "Oslo"}},
                      FileCase{"orders.tsv", "id\tamount\n7\t12.5\n8\t3\n", FieldTab, RecordLF, {"7", "12.5"}}),
    [](const auto &info) { return std::string(info.param.field == FieldTab ? "Tsv" : "Csv"); });

// Covers a source that was fine when it was added but cannot be read when Next validates it.
TEST_F(ImportWizardFrameTest, AFileThatIsGoneKeepsTheFilePageAndSaysWhy)
{
    const QString path = writeSource(QStringLiteral("gone.csv"), "a,b\n1,2\n");
    addSource(path);
    attach();
    // The file has to exist until attach() is done, so that the wizard lists it and the failure
    // comes from the step and not from adding the source.
    QFile::remove(path);
    next();
    EXPECT_EQ(frame->CurrentStep(), isFile);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes.first().isEmpty());
    EXPECT_TRUE(frame->TakeErrorMessage().isEmpty()) << "the message is shown once and cleared";
    // A refused step must give the busy lock back as well, or the user could not pick another file
    // and try again.
    EXPECT_TRUE(frame->btNext->isEnabled());
}

// Checks both ends of the embedded step list: how it starts, and that its last page offers OK in
// place of Next.
TEST_F(ImportWizardFrameTest, TheStepListFollowsTheModeAndNextOnTheLastStepShowsNothingNew)
{
    addSource(writeSource(QStringLiteral("steps.csv"), "a,b\n1,2\n"));
    attach();
    const QList<TImportStep> steps = frame->ImportSteps();
    ASSERT_GE(steps.size(), 2);
    // Just the first two steps are fixed here, so the test holds whichever steps libkor adds after
    // them for this import.
    EXPECT_EQ(steps.mid(0, 2), (QList<TImportStep>{isFile, isDataMapping}));
    EXPECT_FALSE(steps.contains(isProgress)) << "embedded: no progress page";

    // Jumps straight to the end of the list without preparing the pages between, since the test is
    // about having no next step to go to.
    frame->ShowStepAndLoad(steps.last());
    next();
    EXPECT_EQ(frame->CurrentStep(), steps.last());
    EXPECT_FALSE(frame->btNext->isVisible());
    EXPECT_TRUE(frame->btOK->isVisible());
}

// LastStep goes through the steps by itself, so the test waits for the whole walk before it looks
// at the page.
TEST_F(ImportWizardFrameTest, LastStepWalksToThePreviewAndAppliesTheSuggestedNames)
{
    addSource(writeSource(QStringLiteral("walk.csv"), "a,b\n1,2\n"));
    frame->FSuggestedTableList = {QStringLiteral("renamed")};
    attach();
    frame->LastStep();
    ASSERT_TRUE(waitIdle());
    const QList<TImportStep> steps = frame->ImportSteps();
    // The walk ends on the preview where the step list has one, and otherwise on the last step of
    // the list. Working it out from ImportSteps() keeps the test valid for both lists.
    const TImportStep expected = steps.contains(isPreview) ? isPreview : steps.last();
    EXPECT_EQ(frame->CurrentStep(), expected) << boxes.join('\n').toStdString();
    EXPECT_EQ(frame->ImportPageControl->currentIndex(), int(expected));
}

// Runs the same failing preparation through both ways of moving on, because they end on different
// pages: NextStep stays on the file page, while LastStep shows the step that could not be
// prepared.
TEST_F(ImportWizardFrameTest, APreparationThatFailsStopsNextStepButLastStepShowsItsStep)
{
    // The file page is valid, but the data-mapping page cannot be prepared
    // for an import of JSON.
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "LastStep" : "NextStep");
        addSource(writeSource(QStringLiteral("typed.csv"), "a,b\n1,2\n"));
        // The type is changed while no frame is attached to this round's sources yet, so the
        // wizard starts out with a text file in an import of JSON.
        facade.importFormSetImportType(service, ImportTypeJSON);
        frame->AttachFormService(service, schema, ccSQLITE, true);
        ASSERT_EQ(frame->CurrentStep(), isFile);
        // Clears whatever was shown earlier, so that the count of one below belongs to this step
        // call.
        boxes.clear();
        last ? frame->LastStep() : frame->NextStep();
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(frame->CurrentStep(), last ? isDataMapping : isFile);
        EXPECT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        // Opens the service again at the end of a round, because the JSON type and the source were
        // set on the one just used.
        ASSERT_TRUE(openService());
    }
}

// ---- Pages filled from and written back to the service

TEST_F(ImportWizardFrameTest, AValueChangedInTheServiceShowsTheNextTimeThePageIsShown)
{
    addSource(writeSource(QStringLiteral("pages.csv"), "a,b\n1,2\n"));
    attach();
    // One row of the table: the page, a change made behind its back, how to read the control that
    // should show it, and the text expected there.
    struct PageCase {
        TImportStep step;
        std::function<void()> changeInService;
        std::function<QString()> shown;
        QString expected;
    };
    // There is one source, so the first table mapping is the one that belongs to it.
    void *mapping = mappings().front();
    // The table grid is there only where libkor supports table mappings.
    const bool tableGrid = readFlag(form, FormProp::IsSupportTableMapping);
    // The lambdas capture by reference and run later in the loop, so they read the widgets as they
    // are after the reload. A last data row of 0 stands for no limit and is shown as an empty
    // field, not as "0".
    const std::vector<PageCase> cases{
        {isFormat, [&] { writeUInt(import, ImportProp::FirstDataRow, 5); }, [&] { return frame->edFirstDataRow->text(); },
         QStringLiteral("5")},
        {isFormat, [&] { writeUInt(import, ImportProp::LastDataRow, 0); }, [&] { return frame->edLastDataRow->text(); },
         QString()},
        {isFormat, [&] { writeString(import, ImportProp::DecimalSymbol, ","); },
         [&] { return frame->edDecimalSymbol->text(); }, QStringLiteral(",")},
        {isTextCSVDelimiter, [&] { writeString(import, ImportProp::TextQualifier, "'"); },
         [&] { return frame->edTextQualifier->text(); }, QStringLiteral("'")},
        {isTextCSVDelimiter, [&] { writeInt(import, ImportProp::FieldDelimiter, FieldSemicolon); },
         [&] { return QString::number(frame->cbFieldDelimiter->currentData().toLongLong()); },
         QString::number(FieldSemicolon)},
        {isTable, [&] { writeString(mapping, TableMappingProp::TargetTableName, "from_service"); },
         [&] {
             // A grid without rows returns a null item. It is turned into a marker text, so the
             // same case can expect the missing grid where table mappings are not supported.
             QTableWidgetItem *item = frame->ngTableMapping->item(0, 2);
             return item ? item->text() : QStringLiteral("<no grid>");
         },
         tableGrid ? QStringLiteral("from_service") : QStringLiteral("<no grid>")},
        {isFile, [&] { writeString(mapping, TableMappingProp::TargetTableName, "again"); },
         [&] { return frame->vtSourceFile->topLevelItem(0)->text(2); }, QStringLiteral("again")},
        {isPreview, [&] { writeBool(import, ImportProp::ContinueOnError, true); },
         [&] { return QString(frame->ckContinueOnError->isChecked() ? QStringLiteral("1") : QStringLiteral("0")); }, QStringLiteral("1")},
    };
    // The cases run in order on one service, so changes pile up. The table page and the file page
    // both show the target table name, and the different texts "from_service" and "again" keep the
    // later case from passing on the earlier value.
    for (const PageCase &c : cases) {
        frame->ShowStepAndLoad(c.step);
        // The page is filled once and left before the service changes. The new value can then
        // reach the control only through the second load, not through the first filling.
        frame->ShowStepAndLoad(isType == c.step ? isFile : isDataMapping);
        // Showing the mapping page may start work, so the service is written to once the wizard is
        // idle.
        ASSERT_TRUE(waitIdle());
        c.changeInService();
        frame->ShowStepAndLoad(c.step);
        EXPECT_EQ(c.shown(), c.expected) << "page " << int(c.step);
    }
}

// The opposite direction: edits the controls of one page after another, saves that page and reads
// the service. The pages share one service, so values saved early stay in place for the later
// ones.
TEST_F(ImportWizardFrameTest, EveryPageWritesWhatItShowsBackToTheService)
{
    addSource(writeSource(QStringLiteral("round.csv"), "a,b\n1,2\n"));
    attach();
    void *mapping = mappings().front();
    // Field page: a row without a core handle is skipped.
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    frame->ShowStepAndLoad(isField);
    ASSERT_GE(frame->ngFieldMapping->rowCount(), 1);
    // Column 2 holds the target field name. Changing the item's text by code stands in for the
    // user's typing, and nothing is expected in the service until the save below.
    frame->ngFieldMapping->item(0, 2)->setText(QStringLiteral("renamed_a"));
    // The count before the insertion does two jobs: it is the index of the new row, and it is the
    // number of field mappings that must still be there after the save.
    const int extra = frame->ngFieldMapping->rowCount();
    frame->ngFieldMapping->insertRow(extra);
    frame->ngFieldMapping->setItem(extra, 2, new QTableWidgetItem(QStringLiteral("no handle")));
    // The row without a handle comes last, so the save has to write the real rows and pass over
    // this one without making a mapping for it.
    frame->SaveFieldMappings();
    EXPECT_EQ(readString(fieldsOf(mapping).front(), FieldMappingProp::TargetFieldName), "renamed_a");
    EXPECT_EQ(fieldsOf(mapping).size(), std::size_t(extra));

    // Format page.
    frame->ShowStepAndLoad(isFormat);
    // Three kinds of text go in: -3 is refused and becomes 0, "x" is no number and makes the first
    // data row fall back to 2, and 9 is taken as it is.
    frame->edFieldNameRow->setText(QStringLiteral("-3"));
    frame->edFirstDataRow->setText(QStringLiteral("x"));
    frame->edLastDataRow->setText(QStringLiteral("9"));
    frame->edDateDelimiter->setText(QStringLiteral("."));
    frame->SaveControlDataToLibKor(isFormat);
    EXPECT_EQ(readUInt(import, ImportProp::FieldNameRow), 0u);
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 2u);
    EXPECT_EQ(readUInt(import, ImportProp::LastDataRow), 9u);
    EXPECT_EQ(readString(import, ImportProp::DateDelimiter), ".");
    // Loads the page again from what was just saved, so the refused -3 comes back as a field-name
    // row of 0 and the controls have to follow it.
    frame->ShowStepAndLoad(isFormat);
    EXPECT_FALSE(frame->ckFieldNameRow->isChecked()) << "a field-name row of 0 clears its box";
    EXPECT_FALSE(frame->edFieldNameRow->isEnabled());

    // Delimiter page.
    frame->ShowStepAndLoad(isTextCSVDelimiter);
    // Picks the entries by their data and not by position, so the order of the list does not
    // matter. The value is cast to qint64, the type it is looked up with in the combo box.
    frame->cbFieldDelimiter->setCurrentIndex(frame->cbFieldDelimiter->findData(qint64(FieldPipe)));
    frame->cbRecordDelimiter->setCurrentIndex(frame->cbRecordDelimiter->findData(qint64(RecordCR)));
    frame->SaveControlDataToLibKor(isTextCSVDelimiter);
    EXPECT_EQ(readInt(import, ImportProp::FieldDelimiter), FieldPipe);
    EXPECT_EQ(readInt(import, ImportProp::RecordDelimiter), RecordCR);

    // Table page, where libkor supports table mappings.
    frame->ShowStepAndLoad(isTable);
    // Support for table mappings depends on libkor, so the page is tested either way: with it the
    // typed name must be saved, without it the grid must be hidden.
    if (readFlag(form, FormProp::IsSupportTableMapping)) {
        ASSERT_EQ(frame->ngTableMapping->rowCount(), 1);
        frame->ngTableMapping->item(0, 2)->setText(QStringLiteral("typed_target"));
        frame->SaveControlDataToLibKor(isTable);
        EXPECT_EQ(readString(mapping, TableMappingProp::TargetTableName), "typed_target");
    } else {
        // isVisibleTo(frame) asks whether the grid would show if the frame did, so the answer does
        // not depend on the window being on screen.
        EXPECT_FALSE(frame->ngTableMapping->isVisibleTo(frame));
    }

    // File page: the source tree's target name.
    frame->ShowStepAndLoad(isFile);
    // The tree's column 2 edits the same mapping field as the table page. A different name proves
    // that this save wrote it and that "typed_target" was not simply left over.
    frame->vtSourceFile->topLevelItem(0)->setText(2, QStringLiteral("tree_target"));
    frame->SaveControlDataToLibKor(isFile);
    EXPECT_EQ(readString(mapping, TableMappingProp::TargetTableName), "tree_target");
    // Saving the typed name must also leave the mapping marked as one that makes a new table.
    EXPECT_TRUE(readFlag(mapping, TableMappingProp::IsNewTable));

    // Preview page.
    frame->ShowStepAndLoad(isPreview);
    // The box is not offered for every import, so saving it is tested just where the page shows
    // it.
    if (frame->ckContinueOnError->isVisibleTo(frame)) {
        frame->ckContinueOnError->setChecked(true);
        frame->SaveControlDataToLibKor(isPreview);
        EXPECT_TRUE(readFlag(import, ImportProp::ContinueOnError));
    }

}

// ---- Busy state and preferences

TEST_F(ImportWizardFrameTest, TwoOverlappingActionsKeepClosingBlockedUntilBothEnd)
{
    addSource(writeSource(QStringLiteral("busy.csv"), "a\n1\n"));
    attach();
    // Attaching can start work of its own. Waiting for it first means the busy count below comes
    // from the two calls of this test alone.
    ASSERT_TRUE(waitIdle());
    // Two begins need two ends. After the first end the count is still one, so the title, the
    // disabled controls and the refusal to close must all stay; the second end releases them
    // together.
    frame->BeginBusyAction(true, false);
    frame->BeginBusyAction(true, false);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Preparing - Import Wizard"));
    frame->EndBusyAction();
    EXPECT_FALSE(frame->CheckCanClose());
    EXPECT_FALSE(frame->vtSourceFile->isEnabled());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Preparing - Import Wizard"));
    frame->EndBusyAction();
    EXPECT_TRUE(frame->CheckCanClose());
    EXPECT_TRUE(frame->vtSourceFile->isEnabled());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Import Wizard"));
}

// Embedded in another window, the wizard takes the stored choice for detecting data types but
// leaves the query count of the import alone.
TEST_F(ImportWizardFrameTest, EmbeddedReadsDetectDataTypesButNotTheMoreOptions)
{
    zplatform::SettingsKey app, more;
    ASSERT_TRUE(app.open(zplatform::SettingsRoot::CurrentUser, QString::fromLatin1(OptionsKeyPath), true));
    ASSERT_TRUE(more.open(zplatform::SettingsRoot::CurrentUser,
                          QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\MoreOptions"), true));
    ASSERT_TRUE(app.writeDWord(QStringLiteral("ImportIsDetectDataTypes"), 0));
    // A planted value that must not arrive. Without it, an unchanged query count would prove
    // nothing, because there would be nothing to read.
    ASSERT_TRUE(more.writeDWord(QStringLiteral("QueryCountImport"), 77));
    // Remembered before attach(), so the comparison holds whatever default libkor starts with.
    const quint32 before = readUInt(import, ImportProp::MaxQueryCount);
    // Set to the opposite of the stored 0, so that finding false afterwards shows the preference
    // was applied and was not just the default.
    writeBool(import, ImportProp::IsDetectDataTypes, true);
    addSource(writeSource(QStringLiteral("prefs.csv"), "a\n1\n"));
    attach(true);
    EXPECT_FALSE(readFlag(import, ImportProp::IsDetectDataTypes));
    EXPECT_EQ(readUInt(import, ImportProp::MaxQueryCount), before);
}

// The counterpart of the embedded case: the same stored count of 77 now reaches the import, and
// the step list has the progress page.
TEST_F(ImportWizardFrameTest, OnItsOwnTheWizardAlsoTakesTheMoreOptions)
{
    zplatform::SettingsKey more;
    ASSERT_TRUE(more.open(zplatform::SettingsRoot::CurrentUser,
                          QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\MoreOptions"), true));
    ASSERT_TRUE(more.writeDWord(QStringLiteral("QueryCountImport"), 77));
    // Settings hold unsigned 32-bit values, so -1 is stored as 0xFFFFFFFF. Taken literally it
    // would ask for a buffer of over four billion, so the import has to keep the size it had.
    ASSERT_TRUE(more.writeDWord(QStringLiteral("BufferCountImport"), 0xFFFFFFFFu));
    const quint32 buffer = readUInt(import, ImportProp::BatchReadBufferSize);
    addSource(writeSource(QStringLiteral("own.csv"), "a\n1\n"));
    attach(false);
    EXPECT_EQ(readUInt(import, ImportProp::MaxQueryCount), 77u);
    EXPECT_EQ(readUInt(import, ImportProp::BatchReadBufferSize), buffer) << "-1 is refused";
    EXPECT_TRUE(frame->ImportSteps().contains(isProgress));
}

// The dark theme for one test, and the theme before it back however it ends.
struct DarkThemeOn {
    // The member initializer runs before the constructor's body, so the old theme is copied before
    // it is overwritten.
    TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    DarkThemeOn() { ZelmoraOptions.ZelmoraTheme = themeDark; }
    ~DarkThemeOn() { ZelmoraOptions.ZelmoraTheme = saved; }
};

// The window is themed dark before the wizard makes its preview grids; both
// grids show dark cells with light text all the same.
TEST_F(ImportWizardFrameTest, InTheDarkThemeBothPreviewGridsShowDarkCells)
{
    // The guard needs a name. An unnamed temporary would be destroyed at the end of this line and
    // put the old theme back before the wizard is made.
    const DarkThemeOn dark;
    ApplyDarkThemeToForm(host);
    addSource(writeSource(QStringLiteral("dark.csv"), "a,b\nalpha,beta\ngamma,delta\nepsilon,zeta\n"));
    attach(false);
    // A data cell that is not the current one, sampled inside its border.
    const auto cellColour = [](TDataEditFrame *preview) {
        TZelmoraGrid *grid = preview->NGrid;
        // Lets pending layout and paint events run first, so the picture shows the grid in its
        // final state.
        QCoreApplication::processEvents();
        const QImage image = grid->viewport()->grab().toImage();
        // IndicatorOffset() skips the grid's indicator column, so adding 1 gives the second data
        // column.
        const QRect cell = grid->CellRect(grid->IndicatorOffset() + 1, 3);
        // QRect's bottomRight() still lies inside the cell, and one more pixel in each direction
        // clears the grid line. The corner is also away from the left-aligned text, which would
        // give a light pixel.
        return cell.isEmpty() ? QColor() : image.pixelColor(cell.bottomRight() - QPoint(1, 1));
    };
    // An invalid QColor reads as black and would pass as dark, so a missing cell has to be caught
    // by isValid().
    const auto isDark = [](const QColor &colour) { return colour.isValid() && colour.lightness() < 80; };

    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    // Reaching the page does not mean the preview has its rows yet. Events are served until they
    // arrive, or the test fails after 20 seconds.
    ASSERT_TRUE(serveEventsUntil([&] { return !settingPreviewRows().empty(); }, 20000));
    TDataEditFrame *setting = frame->FSettingPreviewDataFrame;
    EXPECT_TRUE(isDark(cellColour(setting))) << cellColour(setting).name().toStdString();
    // Lightness runs from 0 to 255. Cells below 80 with text above 160 leave a clear gap, so the
    // check does not depend on exact theme colours.
    EXPECT_GT(ColorToQColor(setting->NGrid->FontColor()).lightness(), 160);

    frame->LastStep();
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->CurrentStep(), isPreview);
    TDataEditFrame *result = frame->FPreviewDataFrame;
    // The result grid counts as ready when it is shown and has its dataset; sampling before both
    // are true could measure an empty grid.
    ASSERT_TRUE(serveEventsUntil([&] { return result->isVisibleTo(frame) && result->CCDatasetForDisplay(); }, 20000));
    EXPECT_TRUE(isDark(cellColour(result))) << cellColour(result).name().toStdString();
    EXPECT_GT(ColorToQColor(result->NGrid->FontColor()).lightness(), 160);
}

// The preview shows numbers as the grid of the imported table does, placed
// from the right, decimals too wide for a double included; texts stay left.
TEST_F(ImportWizardFrameTest, ThePreviewsPlaceNumbersFromTheRightAsTheImportedTableDoes)
{
    // Both amounts have more significant digits than a double can hold, so a column is not
    // recognised as numeric by way of a double without loss. The name column is the text to
    // compare with.
    addSource(writeSource(QStringLiteral("wide.csv"), "name,amount,count\n"
                                                      "alpha,99999999999999.9999,7\n"
                                                      "beta,-9999999999999999999.9999999999,12\n"));
    attach(false);
    // Collects the alignments by field name, so the order of the columns does not matter, while a
    // missing or an extra column still makes the maps differ.
    const auto alignments = [](TDataEditFrame *preview) {
        std::map<std::string, TAlignment> byName;
        TZelmoraGrid *grid = preview->NGrid;
        for (int i = 0; i < grid->ColumnCount(); ++i)
            byName[grid->Column(i)->FieldName.toStdString()] = grid->Column(i)->Alignment;
        return byName;
    };
    const std::map<std::string, TAlignment> expected{
        {"name", taLeftJustify}, {"amount", taRightJustify}, {"count", taRightJustify}};

    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    ASSERT_TRUE(serveEventsUntil([&] { return !settingPreviewRows().empty(); }, 20000));
    EXPECT_EQ(alignments(frame->FSettingPreviewDataFrame), expected);

    frame->LastStep();
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->CurrentStep(), isPreview);
    TDataEditFrame *result = frame->FPreviewDataFrame;
    ASSERT_TRUE(serveEventsUntil([&] { return result->isVisibleTo(frame) && result->CCDatasetForDisplay(); }, 20000));
    EXPECT_EQ(alignments(result), expected);
    // Both indexes count from 0, so this is the amount of the beta row. Passed through a double it
    // would be rounded to -10000000000000000000.
    EXPECT_EQ(rows(result->CCDatasetForDisplay()->CCHandle()).at(1).at(1), "-9999999999999999999.9999999999")
        << "the cell keeps every digit";
}

// The mapping grids' column headers take the dark theme's colours too: the
// headers of the field mappings were painted white with the light palette.
TEST_F(ImportWizardFrameTest, InTheDarkThemeTheMappingGridsHeadersAreDark)
{
    const DarkThemeOn dark;
    ApplyDarkThemeToForm(host);
    addSource(writeSource(QStringLiteral("heads.csv"), "a,b\nalpha,beta\n"));
    attach(false);
    // All three palettes are read straight after attach(), with the file page showing, so the
    // headers must have their colours before their own pages are first opened.
    for (QTableWidget *grid : {frame->ngTableMapping, frame->ngFieldMapping, frame->ngFieldMapping2}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        const QPalette palette = grid->horizontalHeader()->palette();
        // Compares rgb() values because QColor's own equality also looks at the colour model, so
        // two equal colours could otherwise count as different.
        EXPECT_EQ(palette.color(QPalette::Button).rgb(), ColorToQColor(DarkEditColor).rgb());
        EXPECT_EQ(palette.color(QPalette::ButtonText).rgb(), ColorToQColor(DarkTextColor).rgb());
    }

    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    QHeaderView *header = frame->ngFieldMapping2->horizontalHeader();
    // A hidden header or one without sections has nothing painted to measure, so the test waits
    // for both.
    ASSERT_TRUE(serveEventsUntil([&] { return header->isVisible() && header->count() > 0; }, 20000));
    QCoreApplication::processEvents();
    // The painted sections, text and lines included, are dark on the whole.
    const QImage image = header->grab().toImage();
    // Leaves out the space to the right of the last section. The assertion after it also keeps the
    // division for the average from dividing by zero.
    const int width = std::min(image.width(), header->length());
    ASSERT_GT(width, 0);
    qint64 lightness = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            lightness += image.pixelColor(x, y).lightness();
    // This is an average over background, light text and lines, so the limit is higher than the 80
    // allowed for a single background pixel, yet far below that of a white header.
    EXPECT_LT(lightness / (qint64(width) * image.height()), 100);
}

} // namespace

namespace {

// Every page of the wizard on its own, walked with its Next and Back
// buttons: each page of the step list comes in turn, and a page left and
// come back to keeps what the user chose on it. With ZELMORA_IMPORT_WALK_FILE
// naming a CSV or TSV file the walk reads that file and the window then stays
// for a walk by hand until it is closed (run under a virtual display;
// ZELMORA_IMPORT_WALK_PPI=144 lays it out at 150 %).
TEST_F(ImportWizardFrameTest, ShowsEveryPageByNextAndBack)
{
    const QString walkFile = qEnvironmentVariable("ZELMORA_IMPORT_WALK_FILE");
    const int ppi = qEnvironmentVariableIntValue("ZELMORA_IMPORT_WALK_PPI");
    // An unset or unreadable variable gives 0, which leaves the window at its normal size.
    if (ppi > 0) {
        host->ChangeMonitorDpi(ppi);
        // Multiplies before dividing to keep the integer result exact: at 144 the window becomes
        // 1350 by 960.
        host->resize(900 * ppi / 96, 640 * ppi / 96);
    }
    addSource(walkFile.isEmpty() ? writeSource(QStringLiteral("walk.csv"), "id,name\n1,one\n2,two\n") : walkFile);
    host->setWindowTitle(frame->FTitleCaption);
    attach(false);
    host->move(0, 0);
    ASSERT_TRUE(waitIdle());
    const QList<TImportStep> steps = frame->ImportSteps();
    // The walk below indexes into this list, so the steps of a wizard on its own are fixed
    // exactly, unlike in the embedded tests.
    ASSERT_EQ(steps, (QList<TImportStep>{isFile, isDataMapping, isMode, isPreview, isProgress}));
    // QPushButton::click() does nothing on a disabled button. Checking first names the button and
    // the page instead of leaving a wrong step to be puzzled out later.
    const auto click = [this](QPushButton *button) {
        EXPECT_TRUE(button->isVisible() && button->isEnabled())
            << button->text().toStdString() << " on page " << int(frame->CurrentStep());
        button->click();
        EXPECT_TRUE(waitIdle());
    };
    // Finds the button by the mode number in its "Tag" property, so neither caption nor order
    // matters. A mode that is not offered gives a null pointer, which callers check before use.
    const auto modeChoice = [this](std::int32_t mode) -> QRadioButton * {
        for (QRadioButton *choice : frame->FImportModeRadioButtonList)
            if (choice->property("Tag").toInt() == mode)
                return choice;
        return nullptr;
    };

    ASSERT_EQ(frame->CurrentStep(), isFile);
    // Starts at 1 because the first page is already showing; steps[at] is the page the click must
    // lead to, so five steps take four clicks.
    for (qsizetype at = 1; at < steps.size(); ++at) {
        // Makes a choice on the mode page before leaving it, so that there is something to find
        // again on the way back.
        if (frame->CurrentStep() == isMode) {
            QRadioButton *copy = modeChoice(ModeCopy);
            ASSERT_NE(copy, nullptr);
            copy->click();
        }
        click(frame->btNext);
        ASSERT_EQ(frame->CurrentStep(), steps[at]) << boxes.join('\n').toStdString();
        EXPECT_EQ(frame->ImportPageControl->currentIndex(), int(steps[at]));
    }
    // The last page offers the run, not another page.
    EXPECT_FALSE(frame->btNext->isEnabled());
    EXPECT_TRUE(frame->btStart->isVisible());

    // Goes from the step before the last, index 3, down to 0. The index must be signed, because an
    // unsigned one would never fall below 0 and the loop would not end.
    for (qsizetype at = steps.size() - 2; at >= 0; --at) {
        click(frame->btPrev);
        ASSERT_EQ(frame->CurrentStep(), steps[at]) << boxes.join('\n').toStdString();
        EXPECT_EQ(frame->ImportPageControl->currentIndex(), int(steps[at]));
        if (steps[at] == isMode) {
            ASSERT_NE(modeChoice(ModeCopy), nullptr);
            EXPECT_TRUE(modeChoice(ModeCopy)->isChecked()) << "Back keeps the mode chosen";
        }
    }
    // The mode has to be in the service too, not just on the button that shows it.
    EXPECT_EQ(readInt(import, ImportProp::ImportMode), ModeCopy);
    EXPECT_EQ(frame->vtSourceFile->topLevelItemCount(), 1) << "Back keeps the source";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();

    if (!walkFile.isEmpty()) {
        // The callback closes the window and so ends the wait below, as closing it by hand does.
        // Without either, the wait gives up after 20 minutes.
        frame->FOnImportDone = [this](TImportWizardFrame *) { host->close(); };
    serveEventsUntil([this] { return !host->isVisible(); }, 1000 * 60 * 20);
    }
}

} // namespace
