/*
 * Keeps frozen columns, row and title heights, column widths, header controls, icons and mouse
 * handling in step with the data-aware base grid. The base class rebuilds its columns on layout
 * changes, so the frozen-column request, row height and column selection are held in members here
 * and put back afterwards. SetRowHeight is the common path for height changes, since it also works
 * out the title row from the header lines switched on. CalcColWidth measures real records while
 * DefaultColumnWidth only estimates, and both share TitleWidth and DateTimeSampleText. Mouse
 * events are checked for the ellipsis button and column moves before selection sees them.
 */
#include "ZelmoraGrid.h"

#include "GridCellText.h"
#include "ImageLoadFunctions.h"
#include "TovelField.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Resource names of the icon cache, by slot.
const char *const IconNames[12] = {
    "CHECKBOX_ON",     "CHECKBOX_OFF",    "EXPAND_COLUMN_12",  "COLLAPSE_COLUMN_12",
    "DATATYPE_STRING", "DATATYPE_NUMBER", "DATATYPE_DATETIME", "DATATYPE_OTHERS",
    "OV_TABLE_MORE_ACTIONS", "OV_FILTER", "OV_ASCENDING",      "OV_DESCENDING",
};

} // namespace

TZelmoraPopupListbox::TZelmoraPopupListbox(QWidget *parent) : QListWidget(parent)
{
    // The window flags, the show-without-activating attribute and the no-focus policy work
    // together: each closes a different way for the list to take the focus, and the editor must
    // keep it so that typing goes on while the list is open.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void TZelmoraPopupListbox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class handles the release first, so the list has finished with the click before the
    // editor is told to close it.
    QListWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // The first argument says whether the release fell inside the list. The upper bounds are
    // exclusive: in a list 120 pixels wide, x = 119 is inside and x = 120 is outside.
    if (InplaceEdit)
        InplaceEdit->CloseUpSearch(at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height(), false);
}

// ---------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------

TZelmoraGrid::TZelmoraGrid(QWidget *owner) : TCustomDBGrid(owner)
{
    FRowHeight = ScaleValue(17);
    FSearchListbox = new TZelmoraPopupListbox(this);
    FSearchListbox->setVisible(false);
    FSearchListbox->IntegralHeight = true;
    // The anchor of Shift gestures starts at the first record and the first column after the
    // indicator, so a Shift gesture made before any plain click has a valid start.
    FOldRecNo = 1;
    FOldColNo = IndicatorOffset();
    FExternalDragRowTimer = new QTimer(this);
    FExternalDragColTimer = new QTimer(this);
    connect(FExternalDragRowTimer, &QTimer::timeout, this, [this] { dragRowTimerTick(); });
    connect(FExternalDragColTimer, &QTimer::timeout, this, [this] { dragColTimerTick(); });
    // The release of the thumb is passed on as its own scroll code, because VScrollMessage must
    // know when a thumb drag has ended.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] { VScrollMessage(scThumbPosition); });
    FHeaderCustomControlHeight = ScaleValue(100);
    RowTopPadding = ScaleValue(2);
    FDefaultFont = font();
    SetRowHeight(FRowHeight);
}

TZelmoraGrid::~TZelmoraGrid()
{
    // Set before anything is released: RowHeightsChanged returns at once when it sees this flag,
    // so no height work starts on a grid being taken apart.
    FDestroying = true;
    FSelectedCols.clear();
    FSelectedColIndexes.clear();
    // The list is also a child of the grid. Deleting it here removes it from the grid's children,
    // so Qt does not delete it a second time.
    delete FSearchListbox;
    FSearchListbox = nullptr;
    FreeCachedIconImages();
    ValueTypeColorsMap.clear();
    ColumnColorsMap.clear();
    ScrollBarHighlightColorsList.clear();
}

TCCDataset *TZelmoraGrid::ccDataset() const { return dynamic_cast<TCCDataset *>(DataSet()); }

// As titles take at most one row, the result is also the grid row of the first data record, and
// loops over data rows start from it.
int TZelmoraGrid::TitleOffset() const
{
    // Object views would nest titles; the program's datasets are flat.
    return (Options() & dgTitles) ? 1 : 0;
}

QColor TZelmoraGrid::ToQColor(TColor color) const { return ColorToQColor(color); }

bool TZelmoraGrid::DarkTheme() const { return HasDarkColor(); }

void TZelmoraGrid::SetFont(const QFont &value)
{
    // A QFont holds its size either in points or in pixels and reports -1 for the other. Only the
    // positive one is copied, so the default font takes over the size but keeps its own family and
    // style.
    FDefaultFont.setPointSizeF(value.pointSizeF() > 0 ? value.pointSizeF() : FDefaultFont.pointSizeF());
    if (value.pixelSize() > 0)
        FDefaultFont.setPixelSize(value.pixelSize());
    setFont(value);
}

// ---------------------------------------------------------------------------
// Frozen columns
// ---------------------------------------------------------------------------

int TZelmoraGrid::FixedCols() const
{
    // With an active dataset the answer comes from the grid itself, without the indicator column;
    // otherwise it is the number waiting to be applied.
    if (DataLink()->Active())
        return GridFixedCols() - IndicatorOffset();
    return FFixedColsRequest;
}

void TZelmoraGrid::SetFixedCols(int value)
{
    // Zero and negative values both mean no frozen columns. The target is a grid column count and
    // includes the indicator.
    int target = value > 0 ? IndicatorOffset() + value : IndicatorOffset();
    if (!DataLink()->Active() || IndicatorOffset() + 1 >= ColCount()) {
        SetGridFixedCols(IndicatorOffset());
        // Kept and applied when the column attributes are next applied.
        FFixedColsRequest = target - IndicatorOffset();
        return;
    }
    // The current row is noted here and set again below, so that changing the frozen count does
    // not move the user to another record.
    const int row = Row();
    // At least one column stays scrollable. With 6 grid columns, an indicator offset of 1 and a
    // request for 10, the target is min(11, 5) = 5, and the stored request becomes 4.
    target = std::min(target, ColCount() - 1);
    SetGridFixedCols(target);
    // Only the frozen columns lose their tab stop, never the first one
    // that scrolls.
    for (int col = 1; col <= std::min(target - IndicatorOffset(), ColCount() - 1); ++col)
        SetTabStops(col, false);
    SetRow(row);
    FFixedColsRequest = target - IndicatorOffset();
}

void TZelmoraGrid::FreezeSelectedCol()
{
    const int n = FixedCols();
    const int offset = IndicatorOffset();
    // The column is moved before the frozen count grows, so that the enlarged frozen area takes in
    // this column and not its neighbour. With an offset of 1 and two columns frozen, it goes to
    // data index 2, the third place, and three columns are then frozen.
    MoveColumn(Col() - offset, n + 1 - offset);
    SetFixedCols(n + 1);
    TriggerUpdateStatusBar();
}

void TZelmoraGrid::UnFreezeCol() { SetFixedCols(0); }

int TZelmoraGrid::FirstScrollableColumn() const
{
    // Columns of width 0 are hidden and are passed over. When none is left the result is
    // ColCount(), which is not a valid column, so callers limit it to ColCount() - 1 before use.
    for (int col = FixedCols() + IndicatorOffset(); col < ColCount(); ++col) {
        if (ColWidths(col) > 0)
            return col;
    }
    return ColCount();
}

int TZelmoraGrid::LastVisibleColumn() const
{
    int col = ColumnCount() + IndicatorOffset() - 1;
    // The search stops at column 1 without testing its width, so the result can be a hidden column
    // when no later one is visible.
    for (; col > 1; --col) {
        if (ColWidths(col) > 0)
            break;
    }
    return col;
}

void TZelmoraGrid::SetColumnAttributes()
{
    TCustomDBGrid::SetColumnAttributes();
    if (Options() & dgIndicator)
        SetColWidths(0, ScaleValue(11));
    // The frozen count and the row height are applied again after the base class has set up the
    // columns. This is also where a count requested while the dataset was closed takes effect.
    SetFixedCols(FFixedColsRequest);
    SetRowHeight(FRowHeight);
    if (AllowRowResize)
        SetGridOptions(GridOptions() | goRowSizing);
}

void TZelmoraGrid::LayoutChanged()
{
    // Positions and selected field names are read before the base call, because the column objects
    // in FSelectedCols must not be used once the columns have been rebuilt.
    const int leftCol = LeftCol();
    const int topRow = TopRow();
    const int col = Col();
    // Columns are made anew: the column selection follows its fields by name.
    QStringList selectedNames;
    for (const TColumn *column : std::as_const(FSelectedCols))
        selectedNames << column->FieldName;
    FSelectedCols.clear();
    FSelectedColIndexes.clear();
    TCustomDBGrid::LayoutChanged();
    for (const QString &name : std::as_const(selectedNames)) {
        for (int i = 0; i < ColumnCount(); ++i) {
            // The first column with the name wins and the search ends there, so one remembered
            // name never selects two columns. Names that no longer have a column drop out of the
            // selection.
            if (Column(i)->FieldName == name) {
                FSelectedCols << Column(i);
                FSelectedColIndexes.insert(i, Column(i));
                break;
            }
        }
    }
    // Button styles go with the fields that left the grid.
    for (auto it = FColumnButtonStyles.begin(); it != FColumnButtonStyles.end();) {
        bool shown = false;
        for (int i = 0; i < ColumnCount() && !shown; ++i)
            shown = Column(i)->FieldName == it.key();
        // erase returns the next valid iterator, so the loop header must not advance it as well.
        it = shown ? std::next(it) : FColumnButtonStyles.erase(it);
    }
    if (DataLink()->Active() && FixedCols() > 0) {
        // The current cell goes back to its old column but not into the frozen area. With two
        // frozen columns and an offset of 1, an old column 2 becomes 3, the first one that
        // scrolls.
        SetCol(std::min(std::max(col, FirstScrollableColumn()), ColCount() - 1));
        if (leftCol > 1)
            SetLeftCol(leftCol);
        // The top row of this grid is always the first data row.
        Q_UNUSED(topRow);
    }
    UpdateHeaderCustomControls();
}

void TZelmoraGrid::ColWidthsChanged()
{
    // Read before the base call, which may change the current column; the same limit as in
    // LayoutChanged then keeps it out of the frozen columns.
    const int col = Col();
    TCustomDBGrid::ColWidthsChanged();
    if (DataLink()->Active() && FixedCols() > 0)
        SetCol(std::min(std::max(col, FirstScrollableColumn()), ColCount() - 1));
    if (OnColResize)
        OnColResize(this);
}

void TZelmoraGrid::TopLeftChanged()
{
    TCustomDBGrid::TopLeftChanged();
    // Header controls are separate widgets that do not scroll with the cells, so they are placed
    // again after each change of the visible area.
    UpdateHeaderCustomControls();
}

// ---------------------------------------------------------------------------
// Row and title heights
// ---------------------------------------------------------------------------

void TZelmoraGrid::SetRowHeight(int value)
{
    FRowHeight = value;
    SetDefaultRowHeight(value);
    if (Options() & dgTitles) {
        TGridCanvas &canvas = Canvas();
        canvas.Font = TitleFont();
        const int t = canvas.TextHeight(QStringLiteral("Wg"));
        // The title height is a sum of the parts switched on. At scale 1 with a text height of 15,
        // a plain title takes 5 + 15 + 2 + 2 = 24 pixels; the field-type and comment lines add 17
        // each, giving 58.
        int height = ScaleValue(5) + t + ScaleValue(2);
        if (HasHeaderInfo(ghiFieldTypeString))
            height += t + ScaleValue(2);
        if (HasHeaderInfo(ghiComment))
            height += t + ScaleValue(2);
        if (HasHeaderInfo(ghiCustomControl))
            height += ScaleValue(1) + FHeaderCustomControlHeight;
        height += ScaleValue(2);
        SetRowHeights(0, height);
    }
    // A remembered popup column and point belong to the old title geometry, so they are cleared.
    ResetSortingPopup();
}

void TZelmoraGrid::RowHeightsChanged()
{
    if (FDestroying)
        return;
    // While scaling, the base class changes row heights itself. Taking one of those for a user's
    // resize would overwrite the height that ChangeScale has just computed.
    if (!FIsScaling) {
        for (int row = TitleOffset(); row < RowCount(); ++row) {
            // All data rows share one height. The first row that differs from the default is taken
            // as the resized one, and its height becomes the height of the whole grid.
            if (RowHeights(row) != DefaultRowHeight()) {
                SetRowHeight(RowHeights(row));
                break;
            }
        }
    }
    TCustomDBGrid::RowHeightsChanged();
}

void TZelmoraGrid::ChangeScale(int m, int d)
{
    if (d == 0)
        return;
    // Multiplying before dividing keeps the integer result close: from 96 to 120, a height of 17
    // becomes 17 * 120 / 96 = 21, whereas dividing first would leave it at 17.
    FRowHeight = FRowHeight * m / d;
    RowTopPadding = RowTopPadding * m / d;
    FIsScaling = true;
    TCustomDBGrid::ChangeScale(m, d);
    FIsScaling = false;
    SetRowHeight(FRowHeight);
}

void TZelmoraGrid::SetHeaderInfos(TGridHeaderInfos value)
{
    if (value == FHeaderInfos)
        return;
    FHeaderInfos = value;
    // The title row gets its new height first, because LayoutChanged ends by placing the header
    // controls, and their position is derived from that height.
    SetRowHeight(FRowHeight);
    LayoutChanged();
}

void TZelmoraGrid::SetHeaderCustomControlHeight(int value)
{
    if (value == FHeaderCustomControlHeight)
        return;
    FHeaderCustomControlHeight = value;
    SetRowHeight(FRowHeight);
    LayoutChanged();
}

int TZelmoraGrid::TitleTextAreaHeight() const
{
    const int height = RowHeights(0);
    // The custom control occupies the bottom of the title row, so the text area is what remains
    // above it.
    return HasHeaderInfo(ghiCustomControl) ? height - FHeaderCustomControlHeight : height;
}

void TZelmoraGrid::ResetSortingPopup()
{
    if (!SortingPopup)
        return;
    SortingPopupColumn = -1;
    SortingPopupPoint = QPoint(-1, -1);
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Column widths and positions
// ---------------------------------------------------------------------------

int TZelmoraGrid::CalcColWidth(int aIndex)
{
    if (!DataLink()->Active())
        return 0;
    TDataSet *dataSet = DataSet();
    TCCDataset *cc = ccDataset();
    TGridCanvas &canvas = Canvas();
    // Measuring walks the real dataset cursor. Painting and data controls are switched off for the
    // walk so that the grid does not follow it, and restore must run on every way out from here.
    setUpdatesEnabled(false);
    const int savedRow = Row();
    const TBookmark bookmark = dataSet->GetBookmark();
    dataSet->DisableControls();
    int result = 0;
    auto restore = [&] {
        dataSet->First();
        dataSet->EnableControls();
        // The bookmark alone would bring back the record but not its place on screen. Moving from
        // the first record by the row difference puts the cursor on the visible row it had, and
        // the bookmark then selects the record.
        dataSet->MoveBy(savedRow - Row());
        if (cc)
            cc->GotoBookmark2(bookmark);
        else if (!bookmark.isEmpty())
            dataSet->GotoBookmark(bookmark);
        setUpdatesEnabled(true);
    };
    try {
        dataSet->First();
        TField *field = aIndex >= 0 && aIndex < dataSet->FieldCount() ? dataSet->Fields(aIndex) : nullptr;
        canvas.Font = font();
        int w = 0;
        // Only as many records as fit on screen are measured, counted from the first record and
        // not from the current scroll position, so the cost does not grow with the result set.
        while (field && !dataSet->Eof() && dataSet->RecNo() <= VisibleRowCount()) {
            if (cc && cc->ConnType() == libkorInterface::ccSQLITE) {
                if (auto *blob = dynamic_cast<TBlobField *>(field); blob && !blob->IsNull()) {
                    const auto stream = dataSet->CreateBlobStream(field, bmRead);
                    // Large values are not converted to text for measuring. From 500 bytes on, the
                    // width of the previous record is kept.
                    if (stream && stream->Size() < 500)
                        w = canvas.TextWidth(field->Text());
                }
            } else if (field->IsNull()) {
                // NULL keeps the width found so far.
            } else if (field->DataType() == ftBlob) {
                if (dynamic_cast<TCCBlobField *>(field))
                    w = canvas.TextWidth(field->DisplayText());
            } else if (field->DataType() == ftWideMemo) {
                // Memo text gets a fixed width, as its content can be of any length.
                w = ScaleValue(200);
            } else if (field->DataType() != ftBoolean) {
                w = canvas.TextWidth(field->Text());
            }
            result = std::max(result, w);
            dataSet->Next();
        }
        // A date or time column has room for a whole value, whichever rows
        // were measured.
        if (field)
            if (const QString sample = DateTimeSampleText(field); !sample.isEmpty())
                result = std::max(result, canvas.TextWidth(sample));
        // Room for margins is added to the widest value, then a floor applies. At scale 1, a
        // widest value of 100 gives 130; if "(Default)" measures 50, the floor is 70 and 130
        // stands. Boolean columns skip the floor.
        result += ScaleValue(30);
        if (!field || field->DataType() != ftBoolean)
            result = std::max(result, canvas.TextWidth(QStringLiteral("(Default)")) + ScaleValue(20));

        if (TColumn *column = Column(aIndex))
            result = std::max(result, TitleWidth(column));
        // A grid that is not shown has not been given its width yet: a
        // host fitting the columns of a grid it shows afterwards would cut
        // every column to the grid's size before the layout.
        if (isVisible()) {
            const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            result = std::min(result, ScrollableWidth() - scrollBar);
        }
    } catch (...) {
        // Without this, an exception from a field or the dataset would leave the controls disabled
        // and the grid no longer repainting.
        restore();
        throw;
    }
    restore();
    return result;
}

int TZelmoraGrid::TitleWidth(TColumn *column)
{
    const QFontMetrics metrics(column->Title.Font);
    int title = metrics.horizontalAdvance(column->Title.Caption);
    // The caption is measured in its normal font, so bold text is allowed for by a fifth more,
    // rounded up: 51 becomes 61.2 and then 62.
    if (HeaderBoldTitle)
        title = int(std::ceil(title * 1.2));
    // The sorting popup's button shows only under the mouse: it never counts.
    const bool popup = SortingPopup;
    // The indent methods are called with the popup switched off and the flag is put back
    // afterwards, also when one of them throws, since it is a public setting of the grid.
    SortingPopup = false;
    try {
        title += ObtainTitleLeftIndent(column, 0) + ObtainTitleRightIndent(column, 0);
    } catch (...) {
        SortingPopup = popup;
        throw;
    }
    SortingPopup = popup;
    if (HasHeaderInfo(ghiFieldTypeString) && OnObtainCustomHeaderFieldType) {
        int typeWidth = metrics.horizontalAdvance(OnObtainCustomHeaderFieldType(column));
        if (HasHeaderInfo(ghiFieldTypeIcon))
            typeWidth += ScaleValue(16) + ScaleValue(3);
        // The type text stands on a line of its own, so the wider of the two lines counts and not
        // their sum.
        title = std::max(title, typeWidth);
    }
    title += 2 * ObtainTitleMargin(column, 0) + ScaleValue(10);
    if (HasHeaderInfo(ghiCustomControl) && OnObtainCustomHeaderControlMinWidth)
        title = std::max(title, OnObtainCustomHeaderControlMinWidth(column));
    return title;
}

QString TZelmoraGrid::DateTimeSampleText(TField *field)
{
    using namespace libkorInterface;
    enum class Kind { None, Date, Time, DateTime };
    Kind kind = Kind::None;
    bool zone = false;
    TCCDataset *cc = ccDataset();
    // FieldNo counts from 1 and FieldInfos from 0. A field without a matching entry falls through
    // to the general field type below.
    const int index = field->FieldNo - 1;
    if (cc && IsSqlFamily(cc->ConnType()) && index >= 0 && index < int(cc->FieldInfos().size())) {
        switch (cc->FieldInfos()[std::size_t(index)].FieldType) {
        case DatasetFieldTypeDate: kind = Kind::Date; break;
        // The fallthrough is intended: the case with a time zone only sets the flag and then
        // shares the kind of the plain case.
        case DatasetFieldTypeTimeWithTimeZone: zone = true; [[fallthrough]];
        case DatasetFieldTypeTime: kind = Kind::Time; break;
        case DatasetFieldTypeDateTimeWithTimeZone: zone = true; [[fallthrough]];
        case DatasetFieldTypeDateTime: kind = Kind::DateTime; break;
        default: break;
        }
    }
    if (kind == Kind::None) {
        switch (field->DataType()) {
        case ftDate: kind = Kind::Date; break;
        case ftTime: kind = Kind::Time; break;
        case ftDateTime:
        case ftTimeStamp: kind = Kind::DateTime; break;
        default: return QString();
        }
    }
    // The value as the core library writes it, and as the grid's format
    // for the kind (or the field's own) shows it: whichever is wider.
    const QString iso = kind == Kind::Date   ? QStringLiteral("0000-00-00")
                        : kind == Kind::Time ? QStringLiteral("00:00:00")
                                             : QStringLiteral("0000-00-00 00:00:00");
    // A format set on the field takes precedence over the grid's format for the kind.
    QString format = GetFieldDisplayFormat(field);
    if (format.isEmpty())
        format = kind == Kind::Date ? DateFormat : kind == Kind::Time ? TimeFormat : DateTimeFormat;
    // The zone offset lengthens only the ISO form: a time with a zone is measured as
    // "00:00:00+00:00".
    QString sample = iso + (zone ? QStringLiteral("+00:00") : QString());
    if (!format.isEmpty()) {
        TDateTime moment = 0;
        // Two-digit parts at their widest, a long month name.
        TryParseIsoDateTime(QStringLiteral("2000-09-28 23:58:58"), moment);
        const QString formatted = FormatDateTime(format, moment);
        // Widths are compared in pixels, not characters, because a shorter string can be wider in
        // a proportional font.
        if (QFontMetrics(font()).horizontalAdvance(formatted) > QFontMetrics(font()).horizontalAdvance(sample))
            sample = formatted;
    }
    return sample;
}

int TZelmoraGrid::DefaultColumnWidth(TColumn *column)
{
    TField *field = column->Field;
    if (!field)
        return TCustomDBGrid::DefaultColumnWidth(column);
    // The digits of the field's display width, or a whole date or time
    // value, between the cell's margins; and the whole title.
    const QFontMetrics metrics(font());
    // Very short and very long fields are brought into a usable range. A display width of 50
    // counts as 24; with digits 7 pixels wide and scale 1, that gives 168 + 11 = 179 pixels before
    // the title is considered.
    const int chars = std::clamp(field->DisplayWidth(), 4, 24);
    int data = chars * metrics.horizontalAdvance(QLatin1Char('0'));
    if (const QString sample = DateTimeSampleText(field); !sample.isEmpty())
        data = std::max(data, metrics.horizontalAdvance(sample));
    data += 2 * ScaleValue(5) + 1;
    return std::max(data, TitleWidth(column));
}

void TZelmoraGrid::ScrollToColumn(int aIndex)
{
    if (aIndex < 0 || aIndex >= ColumnCount())
        return;
    // aIndex is a data index and LeftCol a grid column, which is one higher for the same column
    // when the indicator is shown; the + 1 and + 2 below allow for this.
    const int d = aIndex - LeftCol();
    if (d < 0) {
        SetLeftCol(aIndex + 1);
        return;
    }
    const int visible = VisibleColCount();
    if (d < visible)
        return;
    // Brings the column to the right edge. With six visible columns, index 12 gives a left column
    // of 12 - 6 + 2 = 8, so grid columns 8 to 13 show and 13 is the wanted one.
    SetLeftCol(std::max(1, aIndex - visible + 2));
}

void TZelmoraGrid::UpdateHeaderCustomControl(int index)
{
    if (!DataLink()->Active() || !DataSet() || !OnObtainCustomHeaderControl)
        return;
    TColumn *column = Column(index);
    if (!column)
        return;
    QWidget *control = OnObtainCustomHeaderControl(column);
    if (!control)
        return;
    const int gridCol = index + 1;
    // The range includes one column beyond VisibleColCount, and frozen columns count as in view at
    // any scroll position. A column that passes here but has no area on screen is caught by the
    // empty cell rectangle below.
    const bool inView = (gridCol >= LeftCol() && gridCol <= LeftCol() + VisibleColCount()) || gridCol <= FixedCols();
    const bool visible = HasHeaderInfo(ghiCustomControl) && column->Visible && inView;
    if (!visible) {
        control->setVisible(false);
        return;
    }
    const QRect cell = CellRect(index + 1, 0);
    if (cell.isEmpty()) {
        control->setVisible(false);
        return;
    }
    const int top = y() + TitleTextAreaHeight();
    control->setGeometry(cell.left(), top, cell.width(), FHeaderCustomControlHeight);
    control->setVisible(true);
}

void TZelmoraGrid::UpdateHeaderCustomControls()
{
    for (int i = 0; i < ColumnCount(); ++i)
        UpdateHeaderCustomControl(i);
}

// ---------------------------------------------------------------------------
// Icons, theme, scroll-bar marks
// ---------------------------------------------------------------------------

QImage &TZelmoraGrid::GetCachedIconImage(int index)
{
    // An index out of range gives the first or last icon and never reads past the array.
    index = std::clamp(index, 0, 11);
    auto &slot = FCachedIconImages[std::size_t(index)];
    if (!slot) {
        // The slot is filled before loading, so an icon is loaded once, even if the load leaves
        // the image empty. The returned reference is valid until FreeCachedIconImages runs.
        slot = std::make_unique<QImage>();
        TImageLoadFunctions::LoadImageFromResourceName(this, slot.get(), QString::fromLatin1(IconNames[index]),
                                                       false, true);
    }
    return *slot;
}

void TZelmoraGrid::FreeCachedIconImages()
{
    for (auto &slot : FCachedIconImages) {
        if (slot) {
            // The image is unbound while it still exists, because the binding is identified by its
            // address.
            TImageLoadFunctions::UnbindImageFromControl(this, slot.get());
            slot.reset();
        }
    }
}

void TZelmoraGrid::SetScrollBarHighlightOn(bool value)
{
    FScrollBarHighlightOn = value;
    QStringList parts;
    // The list is flattened to "position,colour,position,colour" for readers of the property. It
    // is read as it stands at this call, so it must be filled before the highlight is switched on.
    for (const auto &[position, color] : ScrollBarHighlightColorsList) {
        parts << QString::number(position);
        parts << QString::number(ColorToRGB(color));
    }
    FScrollBarHighlightColorsListStr = parts.join(QLatin1Char(','));
    ScrollBarHighlightNeedRepaint = true;
    update();
}

// ---------------------------------------------------------------------------
// Editing gate, mouse
// ---------------------------------------------------------------------------

QStringList TZelmoraGrid::EditorPickList(TColumn *column) const
{
    return ColumnButtonStyle(column) == cbsEllipsis ? QStringList() : TCustomDBGrid::EditorPickList(column);
}

TColumnButtonStyle TZelmoraGrid::ColumnButtonStyle(const TColumn *column) const
{
    return column ? FColumnButtonStyles.value(column->FieldName, cbsAuto) : cbsAuto;
}

void TZelmoraGrid::SetColumnButtonStyle(const TColumn *column, TColumnButtonStyle style)
{
    if (!column)
        return;
    // cbsAuto is stored as the absence of an entry, which is what the lookup falls back to, so the
    // map holds only columns that differ from the default.
    if (style == cbsAuto)
        FColumnButtonStyles.remove(column->FieldName);
    else
        FColumnButtonStyles.insert(column->FieldName, style);
    viewport()->update();
}

QRect TZelmoraGrid::editButtonIn(const QRect &cellRect) const
{
    // In a narrow cell the button takes at most half the width, leaving room for text. At scale 1,
    // a cell spanning x = 0 to 99 has its button from 82 to 99, and a cell 20 wide has one of 10.
    const int width = std::min(ScaleValue(18), cellRect.width() / 2);
    return QRect(cellRect.right() - width + 1, cellRect.top(), width, cellRect.height());
}

QRect TZelmoraGrid::EditButtonRect() const
{
    // A current row above the first data row is the title, which has no button.
    if (!DataLink()->Active() || Row() < TitleOffset())
        return {};
    const TColumn *column = Column(Col() - IndicatorOffset());
    if (!column || !column->Field || ColumnButtonStyle(column) != cbsEllipsis)
        return {};
    const QRect cell = CellRect(Col(), Row());
    return cell.isEmpty() ? QRect() : editButtonIn(cell);
}

void TZelmoraGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && OnEditButtonClick) {
        const QRect button = EditButtonRect();
        if (!button.isEmpty() && button.contains(event->position().toPoint())) {
            // A press on the button ends here, so it neither changes the selection nor starts a
            // drag. Without a handler the press is treated like one on the rest of the cell.
            event->accept();
            OnEditButtonClick(this);
            return;
        }
    }
    selectionMousePress(event);
}

void TZelmoraGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!DataSet())
        return;
    const QPoint point = event->position().toPoint();
    // A running column move takes all mouse movement, so cell selection and title highlighting
    // stand still until it ends.
    if (FColumnDragFrom >= 0) {
        trackColumnDrag(point);
        return;
    }
    // A title press that moves more than 3 pixels along the title row
    // becomes a column move.
    if (FMoveLeftClick && MouseCoord(point).y() == 0 && std::abs(FMoveX - point.x()) > 3) {
        // Disarmed before the drag starts, so one press starts at most one column move. A press at
        // x = 100 is still a click at 103 and becomes a move at 104.
        FMoveLeftClick = false;
        startColumnDrag(point);
        return;
    }
    trackMouseDrag(point);
    TCustomDBGrid::mouseMoveEvent(event);
    const QPoint cell = MouseCoord(event->position().toPoint());
    const int hot = cell.y() >= 0 && cell.y() < TitleOffset() && cell.x() >= IndicatorOffset() ? cell.x() : -1;
    // Titles are repainted only when the mouse enters another one, which keeps ordinary movement
    // over the cells cheap. Within one title, only that cell is repainted, and only while the
    // sorting popup is on.
    if (hot != FMouseOverTitleColumn) {
        FMouseOverTitleColumn = hot;
        InvalidateTitles();
    } else if (hot >= 0 && SortingPopup) {
        InvalidateCell(hot, 0);
    }
}

void TZelmoraGrid::leaveEvent(QEvent *event)
{
    TCustomDBGrid::leaveEvent(event);
    GridMouseLeave();
}

void TZelmoraGrid::GridMouseLeave()
{
    // Leaving the grid brings no further move event, so the highlighted title has to be reset
    // here.
    if (FMouseOverTitleColumn != -1) {
        FMouseOverTitleColumn = -1;
        InvalidateTitles();
    }
}

bool TZelmoraGrid::LogicallyFocused()
{
    return GridFocused() || (OnObtainLogicallyFocused && OnObtainLogicallyFocused(this));
}

bool TZelmoraGrid::IsCurrentRowSelected() { return SelectedRows().CurrentRowSelected(); }

int TZelmoraGrid::RecNoOfBufferRow(int bufferRow)
{
    if (!DataLink()->Active() || !DataSet())
        return -1;
    int recNo = -1;
    // The record number is read inside the callback, where the dataset stands on the requested
    // buffer row. -1 means that no record number could be read.
    WithBufferRow(bufferRow, [&] { recNo = DataSet()->RecNo(); });
    return recNo;
}

TBookmark TZelmoraGrid::BookmarkOfBufferRow(int bufferRow)
{
    if (!DataLink()->Active() || !DataSet())
        return {};
    TBookmark bookmark;
    WithBufferRow(bufferRow, [&] { bookmark = DataSet()->GetBookmark(); });
    return bookmark;
}
