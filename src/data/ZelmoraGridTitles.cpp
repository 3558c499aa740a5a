// The title row, the indicator strip and the colour rules of the data grid.
#include "ZelmoraGrid.h"

#include "GridCellText.h"
#include "UIRoutines.h"

#include <QPainter>

using namespace libkorInterface;

namespace {

// A colour that an event leaves unchanged.

// Icon slots of the cache.
constexpr int IconDataTypeString = 4;
constexpr int IconDataTypeNumber = 5;
constexpr int IconDataTypeDateTime = 6;
constexpr int IconDataTypeOthers = 7;
constexpr int IconMoreActions = 8;
constexpr int IconFilter = 9;
constexpr int IconAscending = 10;
constexpr int IconDescending = 11;

int markerIcon(TSortMarker marker)
{
    switch (marker) {
    case smDown: return IconDescending;
    case smUp: return IconAscending;
    case smFilter:
    case smFilterDown:
    case smFilterUp: return IconFilter;
    case smNone: break;
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Title-layout hooks
// ---------------------------------------------------------------------------

int TZelmoraGrid::ObtainTitleMargin(TColumn *column, int row) { return ScaleValue(5); }

int TZelmoraGrid::ObtainTitleTopOffset(TColumn *column, int row) { return ScaleValue(2); }

int TZelmoraGrid::ObtainTitleLeftIndent(TColumn *column, int row)
{
    if (HasHeaderInfo(ghiFieldTypeIcon) && !HasHeaderInfo(ghiFieldTypeString) && row < TitleOffset() &&
        !UseRightToLeftAlignment())
        return ScaleValue(16) + ScaleValue(3);
    return 0;
}

int TZelmoraGrid::ObtainTitleRightIndent(TColumn *column, int row)
{
    if (UseRightToLeftAlignment() && HasHeaderInfo(ghiFieldTypeIcon) && row < TitleOffset())
        return ScaleValue(16);
    if (!column)
        return 0;
    const int gridCol = column->Index() + 1;
    if (SortingPopup && (gridCol == FMouseOverTitleColumn || gridCol == SortingPopupColumn))
        return SortingPopupButtonRect(gridCol).width();
    if (OnGetBtnParams && titleSortMarker(column, true) != smNone)
        return ScaleValue(16) + ScaleValue(2);
    return 0;
}

bool TZelmoraGrid::ObtainCustomTitleFontColor(TColumn *column, int row, TColor &color)
{
    if (!OnObtainCustomTitleFontColor)
        return false;
    return OnObtainCustomTitleFontColor(column, row, color);
}

TSortMarker TZelmoraGrid::titleSortMarker(TColumn *column, bool isDown)
{
    if (!OnGetBtnParams)
        return smNone;
    TSortMarker marker = smNone;
    TColor background = Canvas().BrushColor;
    TField *field = column && DataLink()->Active() ? column->Field : nullptr;
    OnGetBtnParams(this, field, Canvas(), background, marker, isDown);
    return marker;
}

QRect TZelmoraGrid::SortingPopupButtonRect(int gridCol) const
{
    QRect rect = CellRect(gridCol, 0);
    const int left = rect.right() + 1 - ScaleValue(16) - ScaleValue(5);
    const int top = rect.top() + ScaleValue(2) + ScaleValue(2);
    return QRect(left, top, ScaleValue(16), ScaleValue(16));
}

bool TZelmoraGrid::sortingPopupShows(int gridCol, TSortMarker marker) const
{
    return SortingPopup && gridCol >= 1 &&
           (gridCol == FMouseOverTitleColumn || (gridCol == SortingPopupColumn && marker == smNone));
}

bool TZelmoraGrid::editorModified() const
{
    return InplaceEditor() && EditorMode() && InplaceEditor()->isModified();
}

// ---------------------------------------------------------------------------
// Cell drawing
// ---------------------------------------------------------------------------

void TZelmoraGrid::drawEditButton(const QRect &cellRect)
{
    const QRect button = editButtonIn(cellRect);
    TGridCanvas &canvas = Canvas();
    if (DarkTheme() && canvas.Painter) {
        PaintInplaceEditButton(*canvas.Painter, button, esEllipsis, true, false, false, QImage(), CurrentPPI(), this);
        return;
    }
    canvas.BrushColor = clBtnFace;
    canvas.FillRect(button);
    canvas.FontColor = clBtnText;
    canvas.DrawText(button, QStringLiteral("..."), Qt::AlignCenter);
}

void TZelmoraGrid::DrawCell(int col, int row, const QRect &rect, TGridDrawState state)
{
    const bool focused = LogicallyFocused();
    const int titleRows = TitleOffset();
    const bool active = DataLink()->Active() && DataSet();

    TSortMarker marker = smNone;
    TColumn *column = active ? Column(col - IndicatorOffset()) : nullptr;
    if (OnGetBtnParams && row < titleRows) {
        TColor background = Canvas().BrushColor;
        OnGetBtnParams(this, column ? column->Field : nullptr, Canvas(), background, marker, false);
    }

    if (active && (state & gdFixed) && col == 0 && row > 0 && IndicatorOffset() && row >= titleRows) {
        TCustomDBGrid::DrawCell(col, row, rect, state);
        drawIndicatorStrip(rect, row, focused);
        return;
    }

    if (RowHighlight && DataLink()->Active() && row == Row())
        state |= gdRowSelected;
    TCustomDBGrid::DrawCell(col, row, rect, state);
    if (active && !(state & gdFixed) && col == Col() && row == Row() && column &&
        ColumnButtonStyle(column) == cbsEllipsis)
        drawEditButton(rect);

    if (active && (state & gdFixed) && row < titleRows && column) {
        const QRect titleRect = CalcTitleRect(column, row);
        if (HasHeaderInfo(ghiFieldTypeIcon))
            drawTypeIcon(column, titleRect, state);
        if (HasHeaderInfo(ghiFieldTypeString))
            drawFieldTypeLine(column, titleRect, state);
        if (HasHeaderInfo(ghiComment))
            drawCommentLine(column, titleRect, state);
        if (FixedHighlightOn)
            drawTitleSelectionBar(col, column, titleRect, focused);
        const int icon = sortingPopupShows(col, marker) && row == 0 ? IconMoreActions : markerIcon(marker);
        if (icon >= 0)
            drawTitleButton(col, rect, GetCachedIconImage(icon));
    }
    if (HasHeaderInfo(ghiCustomControl) && row < titleRows && active && (state & gdFixed))
        drawSeparatorLine(rect);
}

TColor TZelmoraGrid::selectionStripColor(bool focused)
{
    if (focused)
        return BlendColors(Color1, HighlightColor, 0.7);
    return DarkTheme() ? 0x404040 : 0xDDDDDD;
}

void TZelmoraGrid::drawIndicatorStrip(const QRect &rect, int row, bool focused)
{
    const int bufferRow = row - TitleOffset();
    const int n = RecNoOfBufferRow(bufferRow);
    TCCDataset *cc = ccDataset();
    TColor color = clNone;
    if (cc && n > 0 && (cc->IsRecordEdited(n) || cc->GetRecordStatus(n) == drsDelete)) {
        color = EditColor;
    } else {
        const bool activeRow = bufferRow + TitleOffset() == Row();
        bool qualifies = activeRow;
        if (!activeRow && (Options() & dgMultiSelect)) {
            const bool columnsSelected = !FSelectedColIndexes.isEmpty();
            const bool inRect = SelectedCellsCoordinate[1] >= 0 && n >= SelectedCellsCoordinate[1] &&
                                n <= SelectedCellsCoordinate[3];
            if (columnsSelected)
                qualifies = true;
            else if (rowsSelected())
                qualifies = SelectedRows().Contains(BookmarkOfBufferRow(bufferRow)) || inRect;
            else
                qualifies = inRect;
        }
        if (qualifies) {
            const TDataSetState dsState = DataSet()->State();
            if (EditorMode() && (dsState == dsEdit || dsState == dsInsert))
                color = EditColor;
            else
                color = selectionStripColor(focused);
        }
    }
    if (color == clNone)
        return;
    TGridCanvas &canvas = Canvas();
    const TColor saved = canvas.BrushColor;
    canvas.BrushColor = color;
    const int width = ScaleValue(2);
    canvas.FillRect(QRect(rect.right() + 1 - width, rect.top(), width, rect.height()));
    canvas.BrushColor = saved;
}

void TZelmoraGrid::drawTypeIcon(TColumn *column, const QRect &titleRect, TGridDrawState state)
{
    TCCDataset *cc = ccDataset();
    if (!column->Field || !cc)
        return;
    int icon = IconDataTypeOthers;
    switch (cc->GetFieldTypeCategory(column->Field->FieldNo)) {
    case FieldTypeCategoryString: icon = IconDataTypeString; break;
    case FieldTypeCategoryNumber: icon = IconDataTypeNumber; break;
    case FieldTypeCategoryDateTime: icon = IconDataTypeDateTime; break;
    default: break;
    }
    TGridCanvas &canvas = Canvas();
    canvas.Font = column->Title.Font;
    const int t = canvas.TextHeight(QStringLiteral("Wg"));
    int y0 = titleRect.top() + ScaleValue(2);
    if (HasHeaderInfo(ghiFieldTypeString))
        y0 += t + ScaleValue(2);
    if (state & gdPressed)
        y0 += 1;
    const int y = y0 + ScaleValue(3) + (t - ScaleValue(16)) / 2;
    const int x = UseRightToLeftAlignment() ? titleRect.right() + 1 + ScaleValue(1) - ScaleValue(16) - ScaleValue(5)
                                            : titleRect.left() + ScaleValue(5) - ScaleValue(1);
    const int size = ScaleValue(16);
    FCacheDrawBMP = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
    FCacheDrawBMP.fill(ToQColor(canvas.BrushColor));
    {
        QPainter painter(&FCacheDrawBMP);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(0, 0, size, size), GetCachedIconImage(icon));
    }
    canvas.Draw(x, y, FCacheDrawBMP);
}

void TZelmoraGrid::drawFieldTypeLine(TColumn *column, const QRect &titleRect, TGridDrawState state)
{
    QString text;
    if (OnObtainCustomHeaderFieldType) {
        text = OnObtainCustomHeaderFieldType(column);
        if (text.isEmpty() && DataLink()->Active() && DataSet())
            text = QStringLiteral("--");
    }
    TGridCanvas &canvas = Canvas();
    canvas.Font = column->Title.Font;
    const int t = canvas.TextHeight(QStringLiteral("Wg"));
    QRect rect = titleRect;
    rect.setTop(rect.top() + ScaleValue(2) + t + ScaleValue(3));
    if (HasHeaderInfo(ghiFieldTypeIcon)) {
        if (UseRightToLeftAlignment())
            rect.setRight(rect.right() - ScaleValue(16) - ScaleValue(3));
        else
            rect.setLeft(rect.left() + ScaleValue(16) + ScaleValue(3));
    }
    rect.setLeft(rect.left() + ScaleValue(5));
    rect.setRight(rect.right() - ScaleValue(5));
    rect.setHeight(t);
    if (state & gdPressed)
        rect.translate(0, 1);
    canvas.FontColor = DarkTheme() ? 0xC38F5F : 0x885C33;
    TAlignment alignment = column->Title.Alignment;
    if (UseRightToLeftAlignment())
        alignment = alignment == taLeftJustify ? taRightJustify : alignment == taRightJustify ? taLeftJustify : alignment;
    const int flags = Qt::AlignVCenter |
                      (alignment == taRightJustify ? Qt::AlignRight : alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    canvas.DrawText(rect, text, flags, true);
}

void TZelmoraGrid::drawCommentLine(TColumn *column, const QRect &titleRect, TGridDrawState state)
{
    QString text;
    if (OnObtainCustomTitleHints)
        OnObtainCustomTitleHints(column, text);
    if (text.isEmpty() && DataLink()->Active() && DataSet())
        text = QStringLiteral("--");
    TGridCanvas &canvas = Canvas();
    canvas.Font = column->Title.Font;
    const int t = canvas.TextHeight(QStringLiteral("Wg"));
    QRect rect = titleRect;
    rect.setTop(rect.top() + ScaleValue(2) + t + ScaleValue(3));
    if (HasHeaderInfo(ghiFieldTypeString))
        rect.setTop(rect.top() + t + ScaleValue(2));
    rect.setLeft(rect.left() + ScaleValue(5));
    rect.setRight(rect.right() - ScaleValue(5));
    rect.setHeight(t);
    if (state & gdPressed)
        rect.translate(0, 1);
    canvas.FontColor = 0xAAAAAA;
    // Text drawn right-to-left on a left-to-right grid mirrors the alignment.
    TAlignment alignment = column->Title.Alignment;
    if (canvas.Painter && canvas.Painter->layoutDirection() == Qt::RightToLeft && !UseRightToLeftAlignment())
        alignment = alignment == taLeftJustify ? taRightJustify : alignment == taRightJustify ? taLeftJustify : alignment;
    const QString shown = QFontMetrics(canvas.Font).elidedText(text, Qt::ElideRight, rect.width());
    const int width = canvas.TextWidth(shown);
    QRect textRect = rect;
    if (alignment == taRightJustify)
        textRect.setLeft(rect.right() + 1 - width - 3);
    else if (alignment == taCenter)
        textRect.setLeft(rect.left() + rect.width() / 2 - width / 2);
    textRect.setRight(std::max(textRect.left(), rect.right()));
    canvas.DrawText(textRect.intersected(rect), shown, Qt::AlignLeft | Qt::AlignVCenter, false);
}

void TZelmoraGrid::drawTitleSelectionBar(int gridCol, TColumn *column, const QRect &titleRect, bool focused)
{
    TColor color = clNone;
    if (TCCDataset *cc = ccDataset()) {
        const bool insertedRow = cc->RecNo() > 0 && cc->GetRecordStatus(cc->RecNo()) == drsInsert;
        bool changedColumn = false;
        if (column->Field && cc->GetColumnIsChanged(column->Field->FieldNo))
            changedColumn = !OnObtainFieldIsSelection || !OnObtainFieldIsSelection(this, column->Field);
        if (insertedRow || changedColumn)
            color = EditColor;
    }
    if (color == clNone) {
        const bool inRect = SelectedCellsCoordinate[0] >= 0 && gridCol >= SelectedCellsCoordinate[0] &&
                            gridCol <= SelectedCellsCoordinate[2];
        const bool selectedColumn = FSelectedColIndexes.contains(column->Index());
        if (gridCol == Col() || selectedColumn || rowsSelected() || inRect) {
            if ((Options() & dgMultiSelect) || gridCol == Col()) {
                if (editorModified())
                    color = EditColor;
                else
                    color = selectionStripColor(focused);
            }
        }
    }
    if (color == clNone)
        return;
    TGridCanvas &canvas = Canvas();
    const TColor saved = canvas.BrushColor;
    canvas.BrushColor = color;
    const int height = ScaleValue(2);
    canvas.FillRect(QRect(titleRect.left(), titleRect.bottom() + 1 - height, titleRect.width(), height));
    canvas.BrushColor = saved;
}

void TZelmoraGrid::drawTitleButton(int gridCol, const QRect &rect, const QImage &icon)
{
    TGridCanvas &canvas = Canvas();
    const int box = ScaleValue(2) + ScaleValue(16) + ScaleValue(2);
    FCacheDrawBMP = QImage(box, box, QImage::Format_ARGB32_Premultiplied);
    FCacheDrawBMP.fill(ToQColor(canvas.BrushColor));
    {
        QPainter painter(&FCacheDrawBMP);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
        if (SortingPopupButtonRect(gridCol).contains(cursor)) {
            TColor fill = DarkTheme() ? 0x383838 : 0xF4F4F4;
            if (gridCol == Col())
                fill = BlendColors(canvas.BrushColor, fill, DarkTheme() ? 0.5 : 0.3);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToQColor(fill));
            painter.drawRoundedRect(QRectF(0, 0, box, box), ScaleValue(2), ScaleValue(2));
        }
        painter.drawImage(QRect(ScaleValue(2), ScaleValue(2), ScaleValue(16), ScaleValue(16)), icon);
    }
    canvas.Draw(rect.right() + 1 - ScaleValue(16) - ScaleValue(5) - ScaleValue(2),
                rect.top() + ScaleValue(2) + ScaleValue(2) - ScaleValue(2), FCacheDrawBMP);
}

void TZelmoraGrid::drawSeparatorLine(const QRect &rect)
{
    TGridCanvas &canvas = Canvas();
    const TColor saved = canvas.BrushColor;
    canvas.BrushColor = HasDarkColor() ? Color() + 0x383838 : FixedLineColor();
    const int bottom = TitleTextAreaHeight();
    canvas.FillRect(QRect(rect.left(), bottom - 1, rect.width() + 1, 1));
    canvas.BrushColor = saved;
}

// ---------------------------------------------------------------------------
// Backgrounds
// ---------------------------------------------------------------------------

void TZelmoraGrid::DrawCellBackground(const QRect &rect, TColor color, TGridDrawState state, int dataCol,
                                      int dataRow)
{
    MarkFixedCellSelected(dataCol, dataRow, state);
    if (!(state & gdFixed))
        return;
    TGridCanvas &canvas = Canvas();
    TColor brush = Color1;
    if (FixedHighlightOn) {
        const bool focused = LogicallyFocused();
        const TColor mark = focused ? HighlightColor : TColor(0xAAAAAA);
        if (state & gdSelected)
            brush = BlendColors(brush, mark, focused ? 0.15 : 0.1);
        if (dataCol == Col() - IndicatorOffset())
            brush = BlendColors(brush, mark, 0.2);
        if (DataLink()->Active() && DataSet() && dataRow == Row() - TitleOffset())
            brush = BlendColors(brush, mark, 0.2);
    }
    canvas.BrushColor = brush;
    canvas.FillRect(rect.adjusted(-1, -1, 1, 1));
}

void TZelmoraGrid::MarkFixedCellSelected(int dataCol, int dataRow, TGridDrawState &state)
{
    if (!HighlightOn)
        return;
    bool selected = false;
    if (dataRow == -TitleOffset()) {
        const int g = dataCol + IndicatorOffset();
        if (g == Col())
            selected = true;
        else if (SelectedCellsCoordinate[0] > 0 && g >= SelectedCellsCoordinate[0] && g <= SelectedCellsCoordinate[2])
            selected = true;
        else if (rowsSelected() && g > 0)
            selected = true;
        else if (dataCol >= 0 && FSelectedColIndexes.contains(dataCol))
            selected = true;
    } else if (dataCol == -IndicatorOffset()) {
        const int n = RecNoOfBufferRow(dataRow);
        if (dataRow + TitleOffset() == Row())
            selected = true;
        else if (SelectedCellsCoordinate[1] >= 0 && n >= SelectedCellsCoordinate[1] && n <= SelectedCellsCoordinate[3])
            selected = true;
        else if (rowsSelected() && dataRow + TitleOffset() > 0 && SelectedRows().Contains(BookmarkOfBufferRow(dataRow)))
            selected = true;
        else if (!FSelectedColIndexes.isEmpty() && dataRow + TitleOffset() > 0)
            selected = true;
    }
    if (selected)
        state |= gdSelected;
}

TColor TZelmoraGrid::GetCellBackgroundColor(int rn, int fn)
{
    TDataSet *dataSet = DataSet();
    if (!dataSet)
        return Color1;
    TField *field = nullptr;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        if (dataSet->Fields(i)->FieldNo == fn) {
            field = dataSet->Fields(i);
            break;
        }
    }
    TCCDataset *cc = ccDataset();
    if (cc) {
        const bool hasRecords = cc->RecordCount() > 0;
        const bool edited = (rn == -1 && hasRecords) || (rn > 0 && cc->GetRecordStatus(rn) == drsInsert) ||
                            (rn > 0 && !hasRecords) || cc->GetCellIsChanged(fn, rn);
        if (edited && (!OnObtainFieldIsSelection || !OnObtainFieldIsSelection(this, field)))
            return BlendColors(Color1, EditColor, 0.4);
    }
    if (HighlightFind && !FindString.isEmpty() && field) {
        bool match = false;
        switch (HighlightFindMode) {
        case hlDataWithCaseInSensitive:
        case hlDataWithCaseSensitive: {
            const QString text = field->Text();
            match = ContainsText(text, FindString, HighlightFindMode == hlDataWithCaseInSensitive) &&
                    text != FindStringIgnoreValue;
            break;
        }
        case hlColumnWithCaseInSensitive:
        case hlColumnWithCaseSensitive:
            match = ContainsText(field->DisplayLabel(), FindString, HighlightFindMode == hlColumnWithCaseInSensitive);
            break;
        case hlDataWithColumn: {
            const QString text = field->Text();
            match = ContainsText(text, FindString, true) && text != FindStringIgnoreValue && !FindInColumn.isEmpty() &&
                    FindInColumn == field->FieldName;
            break;
        }
        case hlNone: break;
        }
        if (match)
            return FindHighlightColor;
    }
    TColor base = Color1;
    if (RowShading == grsEveryThirdRow) {
        if (rn % 6 == 0)
            base = Color3;
        else if (rn % 3 == 0)
            base = Color2;
    } else if (RowShading == grsAltRows) {
        base = (rn % 2 != 0) ? Color1 : Color2;
    }
    if (cc) {
        if (!ColumnColorsMap.isEmpty()) {
            const qint32 root = cc->ObtainRootColumnFromStackedDataset(fn - 1);
            if (root >= 0 && ColumnColorsMap.contains(root + 1))
                return ColumnColorsMap.value(root + 1);
        }
        if (!ValueTypeColorsMap.isEmpty()) {
            const int valueType = int(cc->GetCellValueType(fn, rn));
            if (ValueTypeColorsMap.contains(valueType))
                return ValueTypeColorsMap.value(valueType);
        }
    }
    if (OnObtainCustomCellPropertyValue) {
        const QVariant answer = OnObtainCustomCellPropertyValue(fn - 1, rn - 1, cpBackgroundColor);
        bool ok = false;
        const qlonglong value = answer.toLongLong(&ok);
        if (ok && TColor(value) != clNone)
            return TColor(value);
    }
    return base;
}

void TZelmoraGrid::ObtainCellParams(TField *field, TGridCanvas &font, TColor &background, bool highlight)
{
    if (OnGetCellParams) {
        OnGetCellParams(this, field, font, background, highlight);
        return;
    }
    if (!OnGetCellProps)
        return;
    if (highlight) {
        TColor scratch = background;
        const TColor fontColor = font.FontColor;
        OnGetCellProps(this, field, font, scratch);
        font.FontColor = fontColor;
    } else {
        OnGetCellProps(this, field, font, background);
    }
}
