// The set-up of the wizard's controls when it is prepared, the geometry of
// every page (lengths are pixels at 96 dpi, scaled by ScaleValue) and the
// fixed texts.
#include "ImportWizardFrame.h"

#include "ComboBoxEditLink.h"
#include "FixedWidthBreakEditor.h"
#include "ControlFrame.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "ImportWizardTexts.h"
#include "Localization.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace libkorInterface;

namespace {

// A label's text with its colon.
QString colon(const QString &text) { return text + QLatin1Char(':'); }

// The first pixel row below the widget, in its parent's coordinates: y 12 and height 17 give 29.
// Qt's own bottom() of a rectangle would give 28, so the two must not be mixed.
int bottomOf(const QWidget *widget) { return widget->y() + widget->height(); }

} // namespace

// Prepares the controls for a run from the type page. It may be called again: the option lists and
// texts are set anew, while preview grids that exist are kept.
void TImportWizardFrame::SetupControls()
{
    FillOptionLists();
    // The loop goes over the addresses of the two fields, so that it can test each field and also
    // store the new frame in it.
    for (TDataEditFrame **frame : {&FPreviewDataFrame, &FSettingPreviewDataFrame}) {
        if (*frame)
            continue;
        // Compares which field is being filled, not what it holds, to choose the panel that
        // becomes the grid's parent.
        QWidget *host = frame == &FPreviewDataFrame ? plPreviewGrid : plResultPreviewContent;
        *frame = new TDataEditFrame(this, host);
        (*frame)->ParentFormID = FParentFormID;
        (*frame)->setFont(FBaseFont);
        // The panel is looked up by its object name, so renaming it in the data frame would leave
        // it visible here without an error.
        if (QWidget *bottom = (*frame)->findChild<QWidget *>(QStringLiteral("PanelBottom2")))
            bottom->hide();
        // The window was themed before the wizard made its preview grids:
        // they take the dark colours of their rows and cells here.
        if (CurrentTheme() == themeDark) {
            ApplyDarkThemeToControl(*frame);
            (*frame)->ApplyTheme();
        }
        (*frame)->hide();
    }
    // Back to the first page, whatever step an earlier use of the wizard ended on.
    ImportPageControl->setCurrentIndex(isType);
    QPalette hint = plImportFromHintsContainerMultiple->palette();
    // The hint takes the colour of disabled text from the wizard's own palette, so it looks like a
    // placeholder and not like content.
    hint.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::Text));
    laImportFromMultipleEmpty->setPalette(hint);
    SetupSourceFileTreeColumns();
    SetLocalization();
    // Runs last because the layout measures labels by their size hints, which depend on the texts
    // just set.
    UpdateLayout();
}

// Columns 0, 2 and 3 get fixed shares of the width in thousandths, and the path in column 1 takes
// the rest. At 96 dpi, with a tree 600 wide, a scroll bar of 17 and a frame of 1, the base is 600
// - 20 - 34 = 546, which gives 20, 124 and 70; the path gets 598 - 20 - 124 - 70 - 17 = 367.
void TImportWizardFrame::SetupSourceFileTreeColumns()
{
    vtSourceFile->setColumnCount(4);
    vtSourceFile->header()->setVisible(true);
    vtSourceFile->setHeaderLabels({QString(), Localization::rsIWSourceFile, Localization::rsIWTargetTable, QString()});
    // A stretched last section would ignore the width computed for column 3 and grow over the room
    // kept for the scroll bar.
    vtSourceFile->header()->setStretchLastSection(false);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int client = vtSourceFile->width() - 2 * vtSourceFile->frameWidth();
    const int width = vtSourceFile->width() - ScaleValue(20) - 2 * scrollBar;
    const int warning = qRound(width * 36 / 1000.0);
    const int target = qRound(width * 228 / 1000.0);
    const int newTable = qRound(width * 128 / 1000.0);
    vtSourceFile->setColumnWidth(0, warning);
    vtSourceFile->setColumnWidth(2, target);
    vtSourceFile->setColumnWidth(3, newTable);
    // Room for a vertical scroll bar is left free, so its appearance does not force a horizontal
    // one. In a very narrow tree the path column shrinks to 0 instead of getting a negative width.
    vtSourceFile->setColumnWidth(1, qMax(0, client - warning - target - newTable - scrollBar));
}

// Sets the texts that do not depend on the state of an import. It can be run again after the
// language or the connection type has changed, as it replaces every text it sets.
void TImportWizardFrame::SetLocalization()
{
    using namespace Localization;
    // MongoDB has collections where other servers have tables, so each caption that names the
    // target has two wordings, chosen by this flag.
    const bool mongo = FCCConnType == ccMONGODB;
    btPrev->setText(rsIWBack);
    btNext->setText(rsIWNext);
    btCancelClose->setText(rsCancel);
    btSave->setText(rsIWSaveProfile);
    btLog->setText(rsIWLog);
    btOK->setText(rsOK);
    btStart->setText(rsIWStart);
    btPause->setText(rsIWPause);
    btResume->setText(rsIWResume);
    btStop->setText(rsIWStop);
    btRestart->setText(rsIWStart);
    // The actions are added on every call, so without this clear a second call would show each
    // entry twice.
    PopupSave->clear();
    PopupSave->addAction(rsIWSaveProfile, this, [this] { SaveProfile(false, QString()); })
        ->setObjectName(QStringLiteral("miSave"));
    PopupSave->addAction(rsIWSaveProfileAs + QStringLiteral("..."), this, [this] { SaveProfile(true, QString()); })
        ->setObjectName(QStringLiteral("miSaveAs"));

    laImportType->setText(colon(rsIWImportType));
    laImportFrom->setText(colon(rsIWFile));
    edImportFromSingle->setPlaceholderText(rsIWAddSourceHint);
    laEncoding->setText(colon(rsIWEncoding));
    laTables->setText(colon(mongo ? rsIWCollections : rsIWTables));
    btAddFilesMultiple->setText(rsIWAddFiles);
    btSelectAll->setText(rsIWSelectAll);
    btUnselectAll->setText(rsIWUnselectAll);
    btAddQry->setText(rsIWAddQuery);
    btDelQry->setText(rsIWDeleteQuery);
    btModQry->setText(rsIWModifyQuery);
    btSecurity->setText(rsIWSecurity);
    btOrderMoveUp->setToolTip(rsIWMoveUp);
    btOrderMoveDown->setToolTip(rsIWMoveDown);
    laFilePreview->setText(colon(rsIWFilePreview));

    laFormatEncoding->setText(colon(rsIWEncoding));
    for (QRadioButton *choice : {rbDelimited, rbFormatDelimited})
        choice->setText(rsIWDelimited);
    for (QRadioButton *choice : {rbFixedWidth, rbFormatFixedWidth})
        choice->setText(rsIWFixedWidth);
    for (QLabel *caption : {laFieldDelimiter, laFormatFieldDelimiter})
        caption->setText(colon(rsIWFieldDelimiter));
    for (QLabel *caption : {laRecordDelimiter, laFormatRecordDelimiter})
        caption->setText(colon(rsIWRecordDelimiter));
    for (QLabel *caption : {laTextQualifier, laFormatTextQualifier})
        caption->setText(colon(rsIWTextQualifier));
    laBreaks->setText(rsIWBreaks);
    laFormatBreaks->setText(rsIWBreaks);
    for (QLabel *caption : {laTagIdentifier, laFormatTagIdentifier})
        caption->setText(colon(mongo ? rsIWTagCollection : rsIWTagTable));
    ckIncludeTagAttributesAsTableField->setText(mongo ? rsIWTagAttributesCollection : rsIWTagAttributesTable);
    laFirstDataRow->setText(colon(rsIWFirstDataRow));
    laLastDataRow->setText(colon(rsIWLastDataRow));
    ckFieldNameRow->setText(colon(rsIWFieldNameRow));
    laBinaryDataEncoding->setText(colon(rsIWBinaryDataEncoding));
    laDateTimeFormats->setText(rsIWDateTimeFormats);
    laDateOrder->setText(colon(rsIWDateOrder));
    laDateDelimiter->setText(colon(rsIWDateDelimiter));
    ckYearDelimiter->setText(colon(rsIWYearDelimiter));
    laTimeDelimiter->setText(colon(rsIWTimeDelimiter));
    laDateTimeOrder->setText(colon(rsIWDateTimeOrder));
    laDateTimeExample->setText(colon(rsIWDateTimeExample));
    laOtherFormats->setText(rsIWOtherFormats);
    laDecimalSymbol->setText(colon(rsIWDecimalSymbol));

    ngTableMapping->setHorizontalHeaderLabels({rsIWImportFile, rsIWSource,
                                               mongo ? rsIWTargetCollection : rsIWTargetTable,
                                               mongo ? rsIWNewCollection : rsIWNewTable});
    // These titles serve both field grids. The second grid appends the format as an eighth column,
    // and its eight widths in LayoutDataMappingPage follow this order.
    const QStringList fieldTitles{QString(), rsIWSourceField, rsIWTargetField, rsIWType,
                                  rsIWLength, rsIWScale,      rsIWPrimaryKey};
    ngFieldMapping->setHorizontalHeaderLabels(fieldTitles);
    ngFieldMapping2->setHorizontalHeaderLabels(fieldTitles + QStringList{rsIWFormat});

    for (QLabel *caption : {laSourceTable, laFieldSourceTable, laSettingPathTitle})
        caption->setText(colon(rsIWSource));
    for (QLabel *caption : {laTargetTable, laFieldTargetTable})
        caption->setText(colon(mongo ? rsIWTargetCollection : rsIWTargetTable));
    laFieldConditionQuery->setText(colon(rsIWConditionQuery));
    btFieldConditionQuery->setText(Localization::rsDSDEllipsis);
    // The button shows just an ellipsis, so the tooltip is what tells its purpose.
    btFieldConditionQuery->setToolTip(rsIWConditionQuery);
    btCondition->setText(rsIWConditionQuery);
    laImportMode->setText(colon(rsIWImportMode));
    btAdvanced->setText(rsIWAdvanced);
    laPreviewTable->setText(colon(rsIWPreviewTable));
    laMsgPreviewError->setText(rsIWPreviewError);
    ckContinueOnError->setText(rsIWContinueOnError);
    // The order is that of the laProgress and edProgress rows, which LayoutOtherPages places from
    // top to bottom. Moving a text here means moving the matching value as well.
    const QString progressTexts[8] = {mongo ? rsIWCollections : rsIWTables, rsIWProcessed, rsIWErrors, rsIWAdded,
                                      rsIWUpdated, rsIWDeleted, rsIWTime, rsIWImportFrom};
    for (int i = 0; i < 8; ++i)
        laProgress[i]->setText(colon(progressTexts[i]));
    // The result line has no fixed text; it starts empty.
    laProgressResult->clear();
    btMessageLog->setText(rsIWMessageLog);
    laResultPreview->setText(colon(rsIWResultPreview));
    laImportFileTreeTitle->setText(rsIWImportFiles);
    laFieldMappings->setText(colon(rsIWFieldMappings));
}

// ---- Geometry ---------------------------------------------------------------------------------------

void TImportWizardFrame::UpdateLayout()
{
    // A null plInfo means that the controls have not been made yet. The other controls are used
    // below without a test, so this one stands for them all.
    if (!plInfo)
        return;
    const int s40 = ScaleValue(40), s41 = ScaleValue(41);
    plInfo->setGeometry(0, 0, width(), s40);
    QFont infoFont = laInfo->font();
    // The size is set in pixels, so that it grows by the same scale as the bar around it and not a
    // second time with the screen's dpi, as a point size would.
    infoFont.setPixelSize(ScaleValue(16));
    laInfo->setFont(infoFont);
    QPalette info = laInfo->palette();
    info.setColor(QPalette::WindowText, CurrentTheme() == themeDark ? QColor(58, 173, 218) : QColor(0, 102, 204));
    laInfo->setPalette(info);
    laInfo->setGeometry(ScaleValue(16), ScaleValue(12), plInfo->width() - ScaleValue(32),
                        plInfo->height() - ScaleValue(12));
    // The frame is divided from both ends: with a height of 500 at 96 dpi the buttons start at
    // 459, the separator at 458, and the steps fill the 418 pixels from 40 down to it.
    plButton->setGeometry(0, height() - s41, width(), s41);
    PanelSeparator->setGeometry(0, plButton->y() - ScaleValue(1), width(), ScaleValue(1));
    plSteps->setGeometry(0, s40, width(), qMax(0, PanelSeparator->y() - s40));
    ImportPageControl->setGeometry(0, 0, plSteps->width(), plSteps->height());
    // All step panels get the full size, including the hidden ones, since their pages are laid out
    // here too and not when they are first shown.
    for (int step = 0; step < ImportStepCount; ++step)
        plStepPanels[step]->setGeometry(0, 0, plSteps->width(), plSteps->height());
    LayoutButtonBar();
    laImportType->move(ScaleValue(16), ScaleValue(12));
    LayoutFilePage();
    LayoutDataMappingPage();
    LayoutOtherPages();
}

// Works from the right edge to the left, each button placed by its neighbour. For a bar 600 wide
// at 96 dpi, Cancel stands at 517, Last at 478, Next at 403, Prev at 322 and First at 289.
void TImportWizardFrame::LayoutButtonBar()
{
    const int top = ScaleValue(8), h = ScaleValue(25), gap = ScaleValue(6), w = plButton->width();
    btSave->setGeometry(ScaleValue(8), top, ScaleValue(150), h);
    btLog->setGeometry(btSave->x() + btSave->width() + ScaleValue(8), top, ScaleValue(90), h);
    // These three share one place, so no two of them should be visible at the same time.
    for (QPushButton *right : {btCancelClose, btStart, btStop})
        right->setGeometry(w - ScaleValue(75) - ScaleValue(8), top, ScaleValue(75), h);
    btLast->setGeometry(btCancelClose->x() - ScaleValue(33) - gap, top, ScaleValue(33), h);
    // The width of 108 is that of Next and Last together (75 + 33), so these buttons cover exactly
    // the place of that pair. Whoever shows one of them must hide the pair and the other three.
    for (QPushButton *beside : {btOK, btPause, btRestart, btResume})
        beside->setGeometry(btCancelClose->x() - ScaleValue(108) - gap, top, ScaleValue(108), h);
    // Next touches Last, and First touches Prev, without a gap, so that each pair looks like one
    // button.
    btNext->setGeometry(btLast->x() - ScaleValue(75), top, ScaleValue(75), h);
    btPrev->setGeometry(btNext->x() - ScaleValue(75) - gap, top, ScaleValue(75), h);
    btFirst->setGeometry(btPrev->x() - ScaleValue(33), top, ScaleValue(33), h);
}

// Builds the page downwards: the block that selects sources, then either the encoding or the table
// list below it. Heights of hidden parts count as 0, so it must run again when a part is shown or
// hidden.
void TImportWizardFrame::LayoutFilePage()
{
    QWidget *page = plStepPanels[isFile];
    const int left = ScaleValue(16), full = page->width() - ScaleValue(32);
    // The height of the source list with its preview: 3 + 13 * 20 + 35 = 298 at 96 dpi.
    const int rows = ScaleValue(3) + 13 * ScaleValue(20) + ScaleValue(35);
    // The height comes from the font by way of the size hint, and the single-file line below
    // starts where this caption ends.
    laImportFrom->setGeometry(0, 0, full, laImportFrom->sizeHint().height());
    plFileSelectionSingle->setGeometry(0, laImportFrom->sizeHint().height(), full, ScaleValue(21));
    edImportFromSingle->setGeometry(0, 0, full - ScaleValue(33), ScaleValue(21));
    btImportFromBrowseSingle->setGeometry(full - ScaleValue(25), 0, ScaleValue(25), ScaleValue(21));
    // The single-file line, when shown, and below it room for 13 rows of
    // the list of sources.
    const int singleHeight = plFileSelectionSingle->isHidden()
                                 ? 0
                                 : laImportFrom->sizeHint().height() + ScaleValue(21) + ScaleValue(8);
    plFileSelectionMultiple->setGeometry(0, singleHeight, full, rows);
    // isHidden reads the control's own setting, so the sum is right even while the page itself is
    // not on screen. With a caption 15 high, the single line takes 15 + 21 + 8 = 44; with the list
    // the block is 3 + 44 + 298 = 345 high, without it 47.
    const int selectionHeight = ScaleValue(3) + singleHeight + (plFileSelectionMultiple->isHidden() ? 0 : rows);
    plFileSelection->setGeometry(left, ScaleValue(12), full, selectionHeight);
    // The source tree takes the upper part of the list, the preview the lower.
    const int previewHeight = ScaleValue(240) / 2;
    // At 96 dpi the list's 298 pixels are split into 170 for the tree, a gap of 8 and 120 for the
    // preview.
    plSourceTreePanel->setGeometry(0, 0, full, rows - previewHeight - ScaleValue(8));
    vtSourceFile->setGeometry(0, 0, plSourceTreePanel->width(), plSourceTreePanel->height());
    // The hint covers the tree exactly, so that it can take its place while the list is empty.
    plImportFromHintsContainerMultiple->setGeometry(plSourceTreePanel->geometry());
    laImportFromMultipleEmpty->setGeometry(0, 0, plSourceTreePanel->width(), plSourceTreePanel->height());
    QFont hint = laImportFromMultipleEmpty->font();
    hint.setPixelSize(ScaleValue(13));
    laImportFromMultipleEmpty->setFont(hint);
    // Qt hides a widget when its parent changes, which is why the preview is shown again below,
    // once its contents are placed.
    plFilePreview->setParent(plFileSelectionMultiple);
    plFilePreview->setGeometry(0, bottomOf(plSourceTreePanel) + ScaleValue(8), full, previewHeight);
    laFilePreview->setGeometry(0, 0, full, laFilePreview->sizeHint().height());
    FFilePreviewMemo->setGeometry(0, bottomOf(laFilePreview) + ScaleValue(3), full,
                                  qMax(0, previewHeight - bottomOf(laFilePreview) - ScaleValue(3)));
    // The notice for an empty preview lies on the same rectangle as the memo.
    plFilePreviewEmpty->setGeometry(FFilePreviewMemo->geometry());
    laFilePreviewEmpty->setGeometry(0, 0, plFilePreviewEmpty->width(), plFilePreviewEmpty->height());
    plFilePreview->show();
    // The column widths are derived from the tree's width, so they are computed again after the
    // tree has got its new size.
    SetupSourceFileTreeColumns();

    // The encoding and the table list start at the same height, because a source shows one or the
    // other.
    laEncoding->move(left, bottomOf(plFileSelection) + ScaleValue(9));
    // The label must have its final size before the box below is placed by its bottom edge.
    laEncoding->adjustSize();
    cbEncoding->setGeometry(left, bottomOf(laEncoding) + ScaleValue(3), full, ScaleValue(21));
    // Reaches down to 16 pixels above the page's end. On a low page the height stops at 0, as the
    // differences could otherwise turn negative.
    plTableSelection->setGeometry(left, bottomOf(plFileSelection) + ScaleValue(9), full,
                                  qMax(0, page->height() - ScaleValue(16) - bottomOf(plFileSelection) - ScaleValue(9)));
    laTables->move(0, 0);
    laTables->adjustSize();
    // The 108 pixels left free on the right are the buttons' width of 100 and a gap of 8.
    clTables->setGeometry(0, bottomOf(laTables) + ScaleValue(3), plTableSelection->width() - ScaleValue(108),
                          qMax(0, plTableSelection->height() - bottomOf(laTables) - ScaleValue(3)));
    int top = clTables->y();
    // Each button keeps its place whether or not the ones above it are shown; at 96 dpi they
    // follow every 33 pixels.
    for (QPushButton *side : {btSelectAll, btUnselectAll, btAddQry, btDelQry, btModQry, btSecurity}) {
        side->setGeometry(plTableSelection->width() - ScaleValue(100), top, ScaleValue(100), ScaleValue(25));
        top += ScaleValue(25) + ScaleValue(8);
    }
}

// The tree stands on the left, the panel of the selected node on the right, and the result preview
// across the whole bottom. The settings rows depend on which controls are shown, so this must run
// after their visibility has been set for the selected source.
void TImportWizardFrame::LayoutDataMappingPage()
{
    QWidget *page = plStepPanels[isDataMapping];
    const int treeWidth = ScaleValue(180), previewHeight = ScaleValue(240), gap = ScaleValue(8);
    // What remains above the preview: a page 600 high at 96 dpi leaves 600 - 240 - 8 = 352.
    const int upper = qMax(0, page->height() - previewHeight - gap);
    plImportFilesTree->setGeometry(0, 0, treeWidth, upper);
    laImportFileTreeTitle->setGeometry(ScaleValue(8), ScaleValue(4), treeWidth - ScaleValue(8), ScaleValue(20));
    vtObjects->setGeometry(0, ScaleValue(26), treeWidth, qMax(0, upper - ScaleValue(26)));
    const int right = page->width() - treeWidth - gap;
    // The settings and the field panel get the same rectangle, as the kind of node selected
    // decides which of them is seen.
    sbObjectBatch->setGeometry(treeWidth + gap, 0, right, upper);
    plField->setGeometry(treeWidth + gap, 0, right, upper);
    plResultPreview->setGeometry(0, upper + gap, page->width(), previewHeight);
    laResultPreview->setGeometry(ScaleValue(16), 0, page->width() - ScaleValue(32), ScaleValue(20));
    plResultPreviewContent->setGeometry(0, ScaleValue(22), page->width(), previewHeight - ScaleValue(22));
    FSettingFilePreviewMemo->setGeometry(0, 0, plResultPreviewContent->width(), plResultPreviewContent->height());
    // The grid lies exactly over the text memo, one of the two being used for a source. Before
    // SetupControls has made the grid there is nothing to place.
    if (FSettingPreviewDataFrame)
        FSettingPreviewDataFrame->setGeometry(FSettingFilePreviewMemo->geometry());

    // The settings panel of a source node.
    const int left = ScaleValue(16), editorLeft = ScaleValue(180), rowHeight = ScaleValue(21);
    // Places one caption with its editor. The editor is 21 high and starts 4 pixels above the
    // caption's 17, which brings their texts to about the same line; the caption ends 4 pixels
    // before the editor's column.
    auto row = [&](QLabel *caption, QWidget *editor, int top, int editorWidth) {
        caption->setGeometry(left, top, editorLeft - left - ScaleValue(4), ScaleValue(17));
        editor->setGeometry(editorLeft, top - ScaleValue(4), editorWidth, rowHeight);
    };
    row(laSettingPathTitle, laSettingPathTitleValue, ScaleValue(12), right - editorLeft - left);
    // Each row stands below the last one shown: a source shows only the
    // settings its type has.
    const auto shown = [this](QWidget *control) { return control->isVisibleTo(plFormat); };
    // This mark moves down just with the rows that are shown. At 96 dpi the title ends at 29, the
    // encoding then stands at 41 and ends at 58, and the record delimiter follows at 70; without
    // an encoding the record delimiter moves up to 41.
    int below = bottomOf(laSettingPathTitle);
    if (shown(laFormatEncoding)) {
        row(laFormatEncoding, cbFormatEncoding, below + ScaleValue(12), ScaleValue(360));
        below = bottomOf(laFormatEncoding);
    }
    if (shown(laFormatRecordDelimiter)) {
        row(laFormatRecordDelimiter, cbFormatRecordDelimiter, below + ScaleValue(12), ScaleValue(100));
        below = bottomOf(laFormatRecordDelimiter);
    }
    // The first choice shown keeps a wider distance from the rows above, and one that follows it
    // stands closer. If the first is hidden, the second inherits the wide gap.
    int radioGap = ScaleValue(19);
    for (QRadioButton *choice : {rbFormatDelimited, rbFormatFixedWidth}) {
        if (!shown(choice))
            continue;
        choice->setGeometry(left, below + radioGap, right - ScaleValue(32), ScaleValue(17));
        below = bottomOf(choice);
        radioGap = ScaleValue(9);
    }
    // The delimiter rows and the break editor both start from this height, since they are
    // alternatives.
    const int delimiterTop = below + ScaleValue(17);
    // The row is placed even when it is hidden; whether it takes up room is decided further down,
    // by formatBottom.
    row(laFormatFieldDelimiter, cbFormatFieldDelimiter, delimiterTop, ScaleValue(100));
    edFormatFieldDelimiter->setGeometry(ScaleValue(286), cbFormatFieldDelimiter->y(), ScaleValue(33), rowHeight);
    // With the field delimiter hidden, the qualifier moves up into its place instead of leaving an
    // empty row.
    row(laFormatTextQualifier, edFormatTextQualifier,
        shown(laFormatFieldDelimiter) ? laFormatFieldDelimiter->y() + ScaleValue(26) : delimiterTop, ScaleValue(100));
    // Fixed width: the break editor takes the place of the delimiter rows.
    int formatBottom = shown(laFormatTextQualifier)    ? bottomOf(laFormatTextQualifier)
                       : shown(laFormatFieldDelimiter) ? bottomOf(laFormatFieldDelimiter)
                                                       : below;
    // A JSON or XML source has its record tag where the delimiters would be.
    if (laFormatTagIdentifier->isVisibleTo(plFormat)) {
        // Measured from the last shown row and not from the delimiter rows, whose geometry is set
        // even when they are hidden.
        laFormatTagIdentifier->setGeometry(left, below + ScaleValue(18), right - 2 * left, ScaleValue(17));
        cbFormatTagIdentifier->setGeometry(left, bottomOf(laFormatTagIdentifier) + ScaleValue(3),
                                           right - 2 * left, rowHeight);
        formatBottom = bottomOf(cbFormatTagIdentifier);
    }
    if (plFormatBreaks->isVisibleTo(plFormat)) {
        // The editor has a fixed height, unlike the one on the delimiter page, because this panel
        // scrolls. At 96 dpi the explanation takes 52 pixels, and the ruler runs from 56 to 246 of
        // the 250.
        plFormatBreaks->setGeometry(0, delimiterTop - ScaleValue(4), right - ScaleValue(8),
                                    ScaleValue(250));
        laFormatBreaks->setGeometry(left, 0, plFormatBreaks->width() - 2 * left, ScaleValue(52));
        pbFormatBreaks->setGeometry(left, bottomOf(laFormatBreaks) + ScaleValue(4), plFormatBreaks->width() - 2 * left,
                                    plFormatBreaks->height() - bottomOf(laFormatBreaks) - ScaleValue(8));
        // The last of these assignments wins, so a visible break editor decides where libkor's
        // panel begins.
        formatBottom = bottomOf(plFormatBreaks);
    }
    // libkor's panel scrolls within its own height.
    plFormatControlFrame->setGeometry(0, formatBottom + ScaleValue(16), right,
                                      FFormatControlFrame ? ScaleValue(360) : 0);
    // Without libkor's frame its host has a height of 0, so the panel ends shortly after the last
    // setting.
    if (FFormatControlFrame)
        FFormatControlFrame->setGeometry(plFormatControlFrame->rect());
    // The panel is made as high as its contents, which changes with the rows shown, so that the
    // scroll area offers no empty space below a source with few settings.
    plFormat->resize(right - ScaleValue(4), bottomOf(plFormatControlFrame) + ScaleValue(16));

    // The field panel of a target node.
    const int valueLeft = ScaleValue(140);
    // The rows of this panel follow every 24 pixels, each placed from the one before: 4, 28 and 52
    // at 96 dpi.
    laFieldSourceTable->setGeometry(left, ScaleValue(4), valueLeft - left, ScaleValue(17));
    laFieldSourceTableValue->setGeometry(valueLeft, ScaleValue(4), right - valueLeft - left, ScaleValue(17));
    laFieldTargetTable->setGeometry(left, laFieldSourceTable->y() + ScaleValue(24), valueLeft - left, ScaleValue(17));
    laFieldTargetTableValue->setGeometry(valueLeft, laFieldTargetTable->y(), right - valueLeft - left, ScaleValue(17));
    laFieldConditionQuery->setGeometry(left, laFieldTargetTable->y() + ScaleValue(24), valueLeft - left,
                                       ScaleValue(17));
    // The condition's button stands right-aligned on its row; the value
    // takes the room up to it.
    btFieldConditionQuery->setGeometry(right - left - ScaleValue(25), laFieldConditionQuery->y() - ScaleValue(2),
                                       ScaleValue(25), ScaleValue(21));
    // In a narrow panel the button can come to stand left of the value's start, which the lower
    // limit of 0 catches.
    laFieldConditionQueryValue->setGeometry(valueLeft, laFieldConditionQuery->y(),
                                            qMax(0, btFieldConditionQuery->x() - ScaleValue(4) - valueLeft),
                                            ScaleValue(17));
    laFieldMappings->setGeometry(left, laFieldConditionQuery->y() + ScaleValue(32), right - 2 * left, ScaleValue(17));
    const int gridTop = laFieldMappings->y() + ScaleValue(24);
    // With the upper part 352 high, the caption stands at 84 and the grid at 108, which leaves it
    // 352 - 108 - 8 = 236 at 96 dpi.
    ngFieldMapping2->setGeometry(left, gridTop, right - 2 * left, qMax(0, upper - gridTop - ScaleValue(8)));
    // One width for each column of ngFieldMapping2, in the order of the titles that
    // SetLocalization sets. A new column needs an entry here and a higher loop limit.
    static const int widths[8] = {20, 120, 120, 80, 50, 50, 80, 70};
    for (int column = 0; column < 8; ++column)
        ngFieldMapping2->setColumnWidth(column, ScaleValue(widths[column]));
    // One font measures the rows of all three grids, so they have the same height on every page.
    const int gridRowHeight = ngFieldMapping->fontMetrics().height() + ScaleValue(4);
    for (QTableWidget *grid : {ngFieldMapping, ngFieldMapping2, ngTableMapping})
        grid->verticalHeader()->setDefaultSectionSize(gridRowHeight);
}

// Places the format rows as a chain that starts at the field name row, each position taken from an
// earlier one. The three offsets let a caller shift the name editor, the first data row and the
// year check box; the panel itself is not used.
void TImportWizardFrame::LayoutFormatRows(QWidget *panel, int fieldNameEditOffset, int firstRowOffset,
                                          int yearCheckOffset)
{
    Q_UNUSED(panel);
    const int left = ScaleValue(16), editorLeft = ScaleValue(180), inner = left + ScaleValue(16);
    const int h = ScaleValue(21), small = ScaleValue(70), labelHeight = ScaleValue(17);
    ckFieldNameRow->setGeometry(left, ScaleValue(10), ScaleValue(120), labelHeight);
    // With the offsets -6, 23 and 27 passed by LayoutOtherPages at 96 dpi, the check box stands at
    // 10, this editor at 4, the first data row at 33 and the last at 59.
    edFieldNameRow->setGeometry(editorLeft, ckFieldNameRow->y() + fieldNameEditOffset, small, h);
    laFirstDataRow->setGeometry(left, ckFieldNameRow->y() + firstRowOffset, ScaleValue(150), labelHeight);
    edFirstDataRow->setGeometry(editorLeft, laFirstDataRow->y() - ScaleValue(4), small, h);
    laLastDataRow->setGeometry(left, laFirstDataRow->y() + ScaleValue(26), ScaleValue(150), labelHeight);
    edLastDataRow->setGeometry(editorLeft, laLastDataRow->y() - ScaleValue(4), small, h);
    laDateTimeFormats->setGeometry(left, laLastDataRow->y() + ScaleValue(42), ScaleValue(300), labelHeight);
    // The date editors are placed before their captions and follow every 26 pixels: here 123, 149,
    // 175, 201 and 227, below a heading at 101.
    cbDateOrder->setGeometry(editorLeft, laDateTimeFormats->y() + ScaleValue(22), small, h);
    cbDateTimeOrder->setGeometry(editorLeft, cbDateOrder->y() + ScaleValue(26), ScaleValue(120), h);
    edDateDelimiter->setGeometry(editorLeft, cbDateTimeOrder->y() + ScaleValue(26), small, h);
    edYearDelimiter->setGeometry(editorLeft, edDateDelimiter->y() + ScaleValue(26), small, h);
    edTimeDelimiter->setGeometry(editorLeft, edYearDelimiter->y() + ScaleValue(26), small, h);
    const int captionWidth = editorLeft - inner - ScaleValue(4);
    // The captions take their height from the editors, so this loop has to follow the lines above.
    // The pair is spelled out as QWidget pointers because the controls are of different classes.
    // The year check box is left out, as its distance comes from the caller.
    for (auto [caption, editor] : {std::pair<QWidget *, QWidget *>{laDateOrder, cbDateOrder},
                                   {laDateTimeOrder, cbDateTimeOrder},
                                   {laDateDelimiter, edDateDelimiter},
                                   {laTimeDelimiter, edTimeDelimiter}})
        caption->setGeometry(inner, editor->y() + ScaleValue(4), captionWidth, labelHeight);
    // Counted from the date delimiter's caption: 179 + 27 = 206 in the same example, beside the
    // year editor at 201.
    ckYearDelimiter->setGeometry(inner, laDateDelimiter->y() + yearCheckOffset, ScaleValue(120), labelHeight);
    // The example stands in a column of its own to the right of the editors, level with the date
    // order, and its result is indented below it.
    laDateTimeExample->setGeometry(ScaleValue(388), laDateOrder->y(), ScaleValue(200), labelHeight);
    laDateTimeExampleResult->setGeometry(laDateTimeExample->x() + ScaleValue(16), laDateOrder->y() + ScaleValue(21),
                                         ScaleValue(200), labelHeight);
    // The second group hangs on the last caption of the first, so a change to any row above moves
    // it along: 231 + 42 = 273 in the example, with its editors at 295 and 321.
    laOtherFormats->setGeometry(left, laTimeDelimiter->y() + ScaleValue(42), ScaleValue(300), labelHeight);
    edDecimalSymbol->setGeometry(editorLeft, laOtherFormats->y() + ScaleValue(22), small, h);
    cbBinaryDataEncoding->setGeometry(editorLeft, edDecimalSymbol->y() + ScaleValue(26), small, h);
    laDecimalSymbol->setGeometry(inner, edDecimalSymbol->y() + ScaleValue(4), captionWidth, labelHeight);
    laBinaryDataEncoding->setGeometry(inner, cbBinaryDataEncoding->y() + ScaleValue(4), captionWidth, labelHeight);
}

// Places the pages that have no layout method of their own. Every block measures by the panel of
// its step, so the panels must already have their size.
void TImportWizardFrame::LayoutOtherPages()
{
    const int left = ScaleValue(16), h = ScaleValue(21), labelHeight = ScaleValue(17);
    // Delimiter page.
    QWidget *delimiter = plStepPanels[isTextCSVDelimiter];
    const int dw = delimiter->width();
    laRecordDelimiter->setGeometry(left, ScaleValue(12), ScaleValue(160), labelHeight);
    cbRecordDelimiter->setGeometry(ScaleValue(180), ScaleValue(8), ScaleValue(100), h);
    rbDelimited->setGeometry(left, bottomOf(laRecordDelimiter) + ScaleValue(19), dw - ScaleValue(32), labelHeight);
    rbFixedWidth->setGeometry(left, bottomOf(rbDelimited) + ScaleValue(9), dw - ScaleValue(32), labelHeight);
    // Where the part that depends on the choice begins. At 96 dpi the record delimiter ends at 29,
    // the choices stand at 48 and 74, and this comes to 100.
    const int lower = bottomOf(rbFixedWidth) + ScaleValue(9);
    plStepDelimiter_d->setGeometry(0, lower, dw, qMax(0, delimiter->height() - lower));
    // Both parts take the same room, as either the delimiters or the break editor belong to the
    // chosen format.
    plStepDelimiter_f->setGeometry(plStepDelimiter_d->geometry());
    laFieldDelimiter->setGeometry(left, ScaleValue(8), ScaleValue(160), labelHeight);
    cbFieldDelimiter->setGeometry(ScaleValue(180), ScaleValue(4), ScaleValue(100), h);
    // The field for a delimiter typed by hand stands 6 pixels right of the box, which ends at 280.
    edFieldDelimiter->setGeometry(ScaleValue(286), ScaleValue(4), ScaleValue(33), h);
    laTextQualifier->setGeometry(left, laFieldDelimiter->y() + ScaleValue(26), ScaleValue(160), labelHeight);
    edTextQualifier->setGeometry(ScaleValue(180), laTextQualifier->y() - ScaleValue(4), ScaleValue(100), h);
    laBreaks->setGeometry(left, 0, dw - ScaleValue(32), ScaleValue(52));
    // The ruler takes what the explanation leaves, less 4 pixels above it and 8 below, and so
    // grows with the window.
    pbBreaks->setGeometry(left, bottomOf(laBreaks) + ScaleValue(4), dw - ScaleValue(32),
                          qMax(0, plStepDelimiter_f->height() - bottomOf(laBreaks) - ScaleValue(12)));

    // Tag page.
    QWidget *tag = plStepPanels[isJsonXMLDelimiter];
    // The tag can be a long path, so the box gets its own line over the page's width instead of
    // standing beside its caption.
    laTagIdentifier->setGeometry(left, ScaleValue(12), tag->width() - ScaleValue(32), labelHeight);
    cbTagIdentifier->setGeometry(left, bottomOf(laTagIdentifier) + ScaleValue(3), tag->width() - ScaleValue(32), h);
    ckIncludeTagAttributesAsTableField->setGeometry(left, bottomOf(cbTagIdentifier) + ScaleValue(9),
                                                    tag->width() - ScaleValue(32), labelHeight);

    // The editor stands 6 pixels above the check box, the first data row 23 below it, and the year
    // check box 27 below the date delimiter's caption.
    LayoutFormatRows(plStepPanels[isFormat], -ScaleValue(6), ScaleValue(23), ScaleValue(27));

    // Table page.
    QWidget *table = plStepPanels[isTable];
    // The 28 pixels taken off the height are the margin of 12 above and 16 below.
    ngTableMapping->setGeometry(left, ScaleValue(12), table->width() - ScaleValue(32),
                                qMax(0, table->height() - ScaleValue(28)));
    // Field page.
    QWidget *field = plStepPanels[isField];
    laSourceTable->setGeometry(left, ScaleValue(12), ScaleValue(130), labelHeight);
    cbSourceTable->setGeometry(ScaleValue(152), ScaleValue(8), field->width() - ScaleValue(168), h);
    laTargetTable->setGeometry(left, bottomOf(laSourceTable) + ScaleValue(11), ScaleValue(130), labelHeight);
    laTargetTableValue->setGeometry(ScaleValue(155), laTargetTable->y(), field->width() - ScaleValue(171),
                                    labelHeight);
    // At 96 dpi the source caption ends at 29, the target's stands at 40 and ends at 57, and the
    // grid begins at 72.
    const int gridTop = bottomOf(laTargetTable) + ScaleValue(15);
    ngFieldMapping->setGeometry(left, gridTop, field->width() - ScaleValue(32),
                                qMax(0, field->height() - ScaleValue(16) - gridTop));
    btCondition->setGeometry(field->width() - ScaleValue(128), field->height() - ScaleValue(41), ScaleValue(112),
                             ScaleValue(25));
    // Mode page.
    QWidget *mode = plStepPanels[isMode];
    laImportMode->setGeometry(left, ScaleValue(12), ScaleValue(300), labelHeight);
    int top = bottomOf(laImportMode) + ScaleValue(12);
    // The choices stand in the order of the list, 26 pixels apart and indented under the caption,
    // so the page adapts to the number of modes in it.
    for (QRadioButton *choice : FImportModeRadioButtonList) {
        choice->setGeometry(left + ScaleValue(16), top, mode->width() - ScaleValue(48), labelHeight);
        top += ScaleValue(26);
    }
    // Held to the lower right corner with a margin of 16 on both sides: 146 is 130 + 16, and 41 is
    // 25 + 16.
    btAdvanced->setGeometry(mode->width() - ScaleValue(146), mode->height() - ScaleValue(41), ScaleValue(130),
                            ScaleValue(25));
    // Preview page.
    QWidget *preview = plStepPanels[isPreview];
    laPreviewTable->setGeometry(left, ScaleValue(12), ScaleValue(130), labelHeight);
    cbPreviewTable->setGeometry(ScaleValue(152), ScaleValue(8), preview->width() - ScaleValue(168), h);
    // Placed from the bottom edge and before the grid, because the grid's height is measured up to
    // it.
    ckContinueOnError->setGeometry(left, preview->height() - ScaleValue(33), ScaleValue(300), labelHeight);
    const int previewTop = bottomOf(laPreviewTable) + ScaleValue(20);
    // On a page 400 high at 96 dpi the check box stands at 367 and the grid at 49, so the grid is
    // 367 - 8 - 49 = 310 high.
    plPreviewGrid->setGeometry(left, previewTop, preview->width() - ScaleValue(32),
                               qMax(0, ckContinueOnError->y() - ScaleValue(8) - previewTop));
    // The error text covers the grid's place, to be shown instead of it when no preview can be
    // made.
    laMsgPreviewError->setGeometry(plPreviewGrid->geometry());
    if (FPreviewDataFrame)
        FPreviewDataFrame->setGeometry(0, 0, plPreviewGrid->width(), plPreviewGrid->height());
    // Progress page.
    QWidget *progress = plStepPanels[isProgress];
    top = ScaleValue(12);
    // The rows follow every 18 pixels at 96 dpi, from 12 to 138, after which top stands at 156 for
    // the result line. The count is that of the texts in SetLocalization.
    for (int i = 0; i < 8; ++i) {
        laProgress[i]->setGeometry(left, top, ScaleValue(110), ScaleValue(15));
        edProgress[i]->setGeometry(ScaleValue(130), top - ScaleValue(1), ScaleValue(313), ScaleValue(15));
        top = bottomOf(laProgress[i]) + ScaleValue(3);
    }
    laProgressResult->setGeometry(left, top, progress->width() - ScaleValue(32), ScaleValue(15));
    btMessageLog->setGeometry(progress->width() - ScaleValue(136), laProgressResult->y() - ScaleValue(6),
                              ScaleValue(120), ScaleValue(25));
    // The bar is fixed to the bottom before the messages are placed, since they fill the room
    // between the result line and it.
    ProgressBarImport->setGeometry(left, progress->height() - ScaleValue(33), progress->width() - ScaleValue(32),
                                   labelHeight);
    const int messagesTop = bottomOf(laProgressResult) + ScaleValue(12);
    // On a page 400 high at 96 dpi the messages run from 183 to 359, which is 8 pixels above the
    // bar.
    plProgressMsg->setGeometry(left, messagesTop, progress->width() - ScaleValue(32),
                               qMax(0, ProgressBarImport->y() - ScaleValue(8) - messagesTop));
    meProgressMsg->setGeometry(0, 0, plProgressMsg->width(), plProgressMsg->height());
}

// Returning true ends the event here, so the watched control does not see it. The two trees are
// asked first through their own methods; when such a method answers false, the event goes on to
// the checks below and at last to the base class.
bool TImportWizardFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == vtObjects->viewport() && SettingTreeDragEvent(event))
        return true;
    if (watched == vtSourceFile->viewport() && SourceTreeMouseEvent(event))
        return true;
    // A click on the condition's value edits it, as its button does.
    if (watched == laFieldConditionQueryValue && event->type() == QEvent::MouseButtonRelease &&
        btFieldConditionQuery->isVisible()) {
        // Going through the button keeps one path for both ways of editing, and click() does
        // nothing while the button is disabled.
        btFieldConditionQuery->click();
        return true;
    }
    // A double click on the single-source line chooses the source again,
    // as its button does.
    if (watched == edImportFromSingle && event->type() == QEvent::MouseButtonDblClick) {
        EditSourcePath();
        // Ends the event here, so the line edit does not also select a word on the double click.
        return true;
    }
    // The wheel over a settings box scrolls the settings page instead.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched)) {
        // The scroll bar handles the event at once, within this call. Returning true then keeps
        // the box from changing its value, which would alter a setting while the user just wants
        // to scroll.
        QApplication::sendEvent(sbObjectBatch->verticalScrollBar(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
