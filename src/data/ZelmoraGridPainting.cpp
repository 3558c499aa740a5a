// Painting of the data grid's data cells: colours by record, cell and
// selection state, then the content by the state of the value and the
// class of the field.
#include "ZelmoraGrid.h"

#include "GridCellText.h"
#include "UIRoutines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

using namespace libkorInterface;

namespace {

// A colour that an event leaves unchanged.

constexpr int IconCheckBoxOn = 0;

// drawCheckBox passes this index and the one above to GetCachedIconImage, and does so in the dark
// theme only.
constexpr int IconCheckBoxOff = 1;

// Judges the type of a single value, not of a column. The MongoDB branches need this, because
// there the type is asked for record by record.
bool isNumericValueType(TCMDatasetValueType type)
{
    return type == DatasetValueTypeDouble || type == DatasetValueTypeInt32 || type == DatasetValueTypeInt64 ||
           type == DatasetValueTypeDecimal128;
}

// A memo that also matches the blob cast is kept out here, so its text never reaches the picture
// decoder in drawBlobImage.
bool isPaintedAsBlob(TField *field)
{
    return dynamic_cast<TBlobField *>(field) && !dynamic_cast<TMemoField *>(field) &&
           !dynamic_cast<TWideMemoField *>(field);
}

// A picture from its bytes by the first two of them; null for any other
// kind. bitmap tells that it was a Windows bitmap.
QImage decodePicture(const QByteArray &bytes, bool &bitmap)
{
    // Set before the first return, so the caller gets a defined value for short or unknown data
    // too.
    bitmap = false;
    if (bytes.size() < 2)
        return {};
    // Plain char may be signed, and then the byte 0xFF would compare as -1 and never match. The
    // cast to quint8 keeps the range at 0 to 255.
    const auto b0 = quint8(bytes[0]);
    const auto b1 = quint8(bytes[1]);
    const char *format = nullptr;
    if (b0 == 'B' && b1 == 'M') {
        format = "BMP";
        bitmap = true;
    } else if (b0 == 'G' && b1 == 'I') {
        format = "GIF";
    } else if (b0 == 0xFF && b1 == 0xD8) {
        format = "JPG";
    } else if (b0 == 0x89 && b1 == 'P') {
        format = "PNG";
    } else {
        return {};
    }
    // Two matching bytes don't make a whole picture: damaged data still gives a null image here,
    // so the caller has to test the result.
    return QImage::fromData(bytes, format);
}

// The picture with every pixel of its bottom-left pixel's colour made
// transparent.
QImage transparentByBottomLeft(const QImage &source)
{
    // This format has 32 bits per pixel with an alpha part, so a scan line can be read as QRgb
    // values and 0 is a fully transparent pixel.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    // The key is copied before the loop, which clears the bottom-left pixel as well. Only exactly
    // equal colours match; a slightly different shade stays visible.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = 0;
        }
    }
    return image;
}

} // namespace

// ---------------------------------------------------------------------------
// Classification
// ---------------------------------------------------------------------------

bool TZelmoraGrid::isNumericCell(TField *field)
{
    // SQL connections are judged by the type of the column, MongoDB by the value in the current
    // record, so there the answer can change from row to row. A connection of neither kind is
    // never numeric.
    TCCDataset *cc = ccDataset();
    if (!cc || !field)
        return false;
    if (IsSqlFamily(cc->ConnType())) {
        // FieldNo counts from 1 and FieldInfos from 0: field 3 reads entry 2, while field 0 gives
        // -1 and is refused by the next test.
        const int index = field->FieldNo - 1;
        if (index < 0 || index >= int(cc->FieldInfos().size()))
            return false;
        switch (cc->FieldInfos()[std::size_t(index)].FieldType) {
        case DatasetFieldTypeInt:
        case DatasetFieldTypeUInt:
        case DatasetFieldTypeInt64:
        case DatasetFieldTypeUInt64:
        case DatasetFieldTypeDouble:
        case DatasetFieldTypeFloat: return true;
        default: return false;
        }
    }
    // The dataset must stand on the record whose cell is being painted, because RecNo() picks the
    // value that is looked at.
    if (cc->ConnType() == ccMONGODB)
        return isNumericValueType(cc->GetCellValueType(field->FieldNo, cc->RecNo()));
    return false;
}

// Built like isNumericCell, with the same two sources. Columns with only a date or only a time
// count as well, and DrawCellValue then treats all of them alike.
bool TZelmoraGrid::isDateTimeCell(TField *field)
{
    TCCDataset *cc = ccDataset();
    if (!cc || !field)
        return false;
    if (IsSqlFamily(cc->ConnType())) {
        const int index = field->FieldNo - 1;
        if (index < 0 || index >= int(cc->FieldInfos().size()))
            return false;
        switch (cc->FieldInfos()[std::size_t(index)].FieldType) {
        case DatasetFieldTypeDate:
        case DatasetFieldTypeTime:
        case DatasetFieldTypeTimeWithTimeZone:
        case DatasetFieldTypeDateTime:
        case DatasetFieldTypeDateTimeWithTimeZone: return true;
        default: return false;
        }
    }
    if (cc->ConnType() == ccMONGODB)
        return cc->GetCellValueType(field->FieldNo, cc->RecNo()) == DatasetValueTypeDateTime;
    return false;
}

// For MongoDB the column's own Alignment is ignored, and each value is placed by its type, so
// numbers and texts in one column go to different sides. Elsewhere the column decides, and a
// missing column means left.
TAlignment TZelmoraGrid::cellTextAlignment(TField *field, TColumn *column)
{
    TCCDataset *cc = ccDataset();
    if (cc && cc->ConnType() == ccMONGODB && field)
        return isNumericValueType(cc->GetCellValueType(field->FieldNo, cc->RecNo())) ? taRightJustify : taLeftJustify;
    return column ? column->Alignment : taLeftJustify;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

void TZelmoraGrid::writeCellText(const QRect &rect, TField *field, TColumn *column, const QString &text)
{
    TGridCanvas &canvas = Canvas();
    const int m = ScaleValue(5);
    const QRect textRect = rect.adjusted(m, 0, -m, 0);
    // The flag is changed below for the WriteText call only. It is saved here and put back at the
    // end, so later painting on the same canvas finds it as it was.
    const bool brushClear = canvas.BrushClear;
    if (brushClear) {
        canvas.FillRect(QRect(rect.left(), rect.top(), m, rect.height()));
        // QRect::right() is the last pixel inside, hence the + 1: with left 0, width 100 and a
        // margin of 5 the strip starts at 95 and covers 95 to 99.
        canvas.FillRect(QRect(rect.right() + 1 - m, rect.top(), m, rect.height()));
    } else {
        // The margins and the text's rectangle in one fill.
        canvas.FillRect(rect);
        canvas.BrushClear = true;
    }
    // A text placed from the right loses its start where the cell is too
    // narrow: a cut number would read as another one ("-1234.5" as "234.5").
    // It keeps its start and ends in a mark instead.
    const TAlignment alignment = cellTextAlignment(field, column);
    QString shown = text;
    // The width is measured with the canvas font, so the font, bold included, must be final before
    // this call. Texts with other alignments are passed on uncut.
    if (alignment == taRightJustify && canvas.TextWidth(text) > textRect.width())
        shown = QFontMetrics(canvas.Font).elidedText(text, Qt::ElideRight, textRect.width());
    WriteText(canvas, textRect, 0, RowTopPadding, shown, alignment, UseRightToLeftAlignment());
    canvas.BrushClear = brushClear;
}

void TZelmoraGrid::drawCheckBox(const QRect &rect, bool checked)
{
    TGridCanvas &canvas = Canvas();
    // The whole cell is filled first, since the box covers only its middle.
    canvas.FillRect(rect);
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // A style may report a size of 0, and a QImage without width or height is null and can't be
    // painted on. At least one pixel avoids that.
    QImage bitmap(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    if (DarkTheme()) {
        bitmap.fill(ToQColor(0x282828));
        // The painter lives in this block only, so it has finished with the image before
        // canvas.Draw reads it.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(bitmap.rect(), GetCachedIconImage(checked ? IconCheckBoxOn : IconCheckBoxOff));
    } else {
        // The image starts with the cell's brush colour, so the area around the indicator matches
        // a selected or coloured cell.
        bitmap.fill(ToQColor(canvas.BrushColor));
        QPainter painter(&bitmap);
        QStyleOptionButton option;
        option.initFrom(this);
        // initFrom has just copied the rectangle and state of the whole grid. Both are replaced,
        // or the indicator would be laid out for the grid's size and take over its focus or hover
        // look.
        option.rect = bitmap.rect();
        option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    }
    // Integer division drops the half pixel: a box 13 wide in a cell 100 wide starts 43 pixels
    // from the left edge.
    const int left = rect.left() + (rect.width() - bitmap.width()) / 2;
    const int top = rect.top() + (rect.height() - bitmap.height()) / 2;
    canvas.Draw(left, top, bitmap);
}

void TZelmoraGrid::drawStateImage(const QRect &rect, TField *field)
{
    TGridCanvas &canvas = Canvas();
    canvas.FillRect(rect);
    TMemoryStream stream;
    // The handler is called without a test, so the caller must know that it is set; DrawCellValue
    // checks this first.
    OnGetStateImage(this, field, stream);
    // No format is given, so Qt recognises it from the data. An empty or unreadable stream gives a
    // null image, and the cell stays just filled.
    QImage bitmap = QImage::fromData(stream.ReadAll());
    if (bitmap.isNull())
        return;
    bitmap = transparentByBottomLeft(bitmap);
    // An odd remainder is rounded up: an image 16 wide in a cell 21 wide leaves 5, half is 2.5,
    // and it starts 3 pixels in.
    const int left = rect.left() + int(std::ceil((rect.width() - bitmap.width()) / 2.0));
    const int top = rect.top() + int(std::ceil((rect.height() - bitmap.height()) / 2.0));
    // The target has the image's own size, so nothing is scaled, and an image larger than the cell
    // reaches beyond rect.
    canvas.StretchDraw(QRect(left, top, bitmap.width(), bitmap.height()), bitmap);
}

void TZelmoraGrid::drawBlobImage(const QRect &rect, TField *field)
{
    TGridCanvas &canvas = Canvas();
    canvas.FillRect(rect);
    // The cast is unchecked, so only fields that passed isPaintedAsBlob may come here.
    auto *blob = static_cast<TBlobField *>(field);
    TMemoryStream stream;
    blob->SaveToStream(stream);
    // Back to the start after writing, because decodePicture looks for the signature in the first
    // two bytes.
    stream.SetPosition(0);
    bool bitmap = false;
    QImage picture = decodePicture(stream.ReadAll(), bitmap);
    // Covers an empty value, an unknown kind and a damaged picture alike: the cell keeps its
    // background and shows no content.
    if (picture.isNull())
        return;
    // Only Windows bitmaps get the colour key; a PNG or GIF keeps the transparency it brings
    // along.
    if (bitmap && TransparentImage)
        picture = transparentByBottomLeft(picture);
    canvas.StretchDraw(FitImageRect(rect, picture.size()), picture);
}

void TZelmoraGrid::drawFormattedValue(const QRect &rect, TField *field, TColumn *column)
{
    const QString own = GetFieldDisplayFormat(field);
    const bool isNull = field->IsNull();
    // A format set for the field goes before the grid's format for its class. If both are empty,
    // the value falls through to DisplayText below.
    auto chosen = [&](const QString &gridFormat) { return own.isEmpty() ? gridFormat : own; };
    QString text;
    bool done = false;
    if (!isNull) {
        if (dynamic_cast<TTovelWordField *>(field) || dynamic_cast<TTovelSmallintField *>(field) ||
            dynamic_cast<TTovelIntegerField *>(field) || dynamic_cast<TTovelLargeIntField *>(field)) {
            if (const QString format = chosen(IntegerFormat); !format.isEmpty()) {
                text = FormatNumber(double(field->AsLargeInt()), format);
                done = true;
            }
        } else if (dynamic_cast<TTovelFloatField *>(field)) {
            if (const QString format = chosen(FloatFormat); !format.isEmpty()) {
                text = FormatNumber(field->AsFloat(), format);
                done = true;
            }
        } else if (dynamic_cast<TTovelDateField *>(field) || dynamic_cast<TTovelTimeField *>(field) ||
                   dynamic_cast<TTovelDateTimeField *>(field)) {
            // The date and time classes are tested first, and DateTimeFormat is left for a field
            // that is neither of them.
            const QString &gridFormat = dynamic_cast<TTovelDateField *>(field)   ? DateFormat
                                        : dynamic_cast<TTovelTimeField *>(field) ? TimeFormat
                                                                                 : DateTimeFormat;
            if (const QString format = chosen(gridFormat); !format.isEmpty()) {
                text = FormatDateTime(format, field->AsDateTime());
                done = true;
            }
        }
    }
    // The flag decides, not an empty text, because a format may itself produce an empty string.
    // NULL and fields without a format arrive here too.
    if (!done)
        text = field->DisplayText();
    writeCellText(rect, field, column, text);
}

// ---------------------------------------------------------------------------
// The cell
// ---------------------------------------------------------------------------

void TZelmoraGrid::DrawColumnCell(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state)
{
    TGridCanvas &canvas = Canvas();
    TField *field = column ? column->Field : nullptr;
    if (!field) {
        canvas.FillRect(rect);
        return;
    }
    // This record number counts from 1; the custom property handler and ObtainDisplayData are
    // given recNo - 1.
    const int recNo = DataSet()->RecNo();

    // Colours.
    SetColumnCellColors(rect, dataCol, column, state, recNo);

    // Content.
    const int tag = field->Tag;
    // The handler runs after the colours are set, so it finds the canvas prepared. It also
    // replaces the placeholders, so a NULL or missing value is left to the handler.
    if ((tag & FieldTagCustomDrawn) && OnDrawColumnCell) {
        OnDrawColumnCell(this, rect, dataCol, column, state);
        return;
    }
    // DrawPlaceholderCell sets this whenever it returns false, the only case in which the value is
    // used below.
    bool isNull = false;
    if (DrawPlaceholderCell(rect, column, recNo, isNull))
        return;
    DrawCellValue(rect, column, recNo, isNull);
}

// The cell's brush and font: its own background, the selection, a deleted
// record, the custom bold and colour, the highlighted row and the focused cell.
void TZelmoraGrid::SetColumnCellColors(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state,
                                       int recNo)
{
    // The steps go from weak to strong: a later one overwrites the brush or font colour of an
    // earlier one, so their order is the order of precedence.
    TGridCanvas &canvas = Canvas();
    TField *field = column->Field;
    TCCDataset *cc = ccDataset();
    const int fieldNo = field->FieldNo;
    const bool focused = LogicallyFocused();
    TColor background = GetCellBackgroundColor(recNo, fieldNo);
    const bool highlight = ((state & gdSelected) && ((Options() & dgAlwaysShowSelection) || GridFocused()))
                               ? true
                               : IsCurrentRowSelected();
    ObtainCellParams(field, canvas, background, highlight);
    canvas.BrushColor = background;
    const TColor dimmed = DarkTheme() ? 0x606060 : 0xAAAAAA;
    // Mixed from the cell's own background, so it has to be computed before the branches below
    // replace BrushColor.
    const TColor selectionBackground = BlendColors(canvas.BrushColor, focused ? HighlightColor : dimmed, 0.7);
    const TColor selectionText = focused ? HighlightFontColor : FontColor();
    // Gives the column in the grid's own counting, which SelectedCellsCoordinate uses too; dataCol
    // isn't compared with it.
    const int gridCol = MouseCoord(rect.center()).x();
    // Entries 0 and 2 bound the columns, 1 and 3 the records, both ends included: {2, 5, 4, 9}
    // covers columns 2 to 4 of records 5 to 9. A first entry of -1 means that there is no
    // rectangle.
    const bool inRect = SelectedCellsCoordinate[0] != -1 && gridCol >= SelectedCellsCoordinate[0] &&
                        gridCol <= SelectedCellsCoordinate[2] && recNo >= SelectedCellsCoordinate[1] &&
                        recNo <= SelectedCellsCoordinate[3];
    if (IsCellHighlighted(dataCol, DataLink()->ActiveRecord(), QString(), state) ||
        FSelectedColIndexes.contains(column->Index()) || inRect) {
        canvas.BrushColor = selectionBackground;
        canvas.FontColor = selectionText;
    } else if (cc && cc->GetRecordStatus(recNo) == drsDelete) {
        // Reached only by unselected cells: in a selected one the selection colours hide the mark
        // of a deleted record.
        canvas.BrushColor = CachedUpdateDeleteColor;
        canvas.FontColor = CachedUpdateDeleteFontColor;
    } else {
        canvas.FontColor = FontColor();
        // A cell that carries the find highlight keeps the normal font, so custom bold and colour
        // can't disturb it.
        if (canvas.BrushColor != FindHighlightColor && OnObtainCustomCellPropertyValue) {
            if (OnObtainCustomCellPropertyValue(fieldNo - 1, recNo - 1, cpTextBold).toBool())
                canvas.Font.setBold(true);
            bool ok = false;
            // An empty answer doesn't convert and leaves ok false, so the normal font colour
            // stays, as it does for clNone.
            const qlonglong color = OnObtainCustomCellPropertyValue(fieldNo - 1, recNo - 1, cpTextColor).toLongLong(&ok);
            if (ok && TColor(color) != clNone)
                canvas.FontColor = TColor(color);
        }
    }
    // Only the brush changes here; the font colour chosen above is kept. The blend starts from the
    // current brush, so a deleted record's colour still plays a part.
    if (RowHighlight && (state & gdRowSelected)) {
        if (focused && (Options() & dgRowSelect))
            canvas.BrushColor = HighlightColor;
        else
            canvas.BrushColor = BlendColors(canvas.BrushColor, focused ? HighlightColor : dimmed, 0.2);
    }
    // Comes last, so the focused cell stands out from its highlighted row. While the in-place
    // editor is open, the cell keeps the colours found so far.
    if ((state & gdFocused) && !(EditorMode() && InplaceEditor())) {
        canvas.BrushColor = HighlightColor;
        canvas.FontColor = HighlightFontColor;
    }
}

// A cell without a value of its own says why, in the NULL colour: no data,
// the default of a new record, an error, or NULL; false for any other cell,
// which gives whether its field is NULL.
bool TZelmoraGrid::DrawPlaceholderCell(const QRect &rect, TColumn *column, int recNo, bool &isNull)
{
    TGridCanvas &canvas = Canvas();
    TField *field = column->Field;
    TCCDataset *cc = ccDataset();
    const int fieldNo = field->FieldNo;
    // Sets the font colour after all of SetColumnCellColors, so a placeholder looks the same in
    // selected cells. It returns true so that each case can end the method in one statement.
    auto nullLike = [&](const QString &text) {
        canvas.FontColor = NullFontColor;
        writeCellText(rect, field, column, text);
        return true;
    };
    // Asked before the field is read: where the record has no such value, NULL would be the wrong
    // message.
    if (cc && !cc->GetCellDataIsExist(fieldNo, recNo))
        return nullLike(QStringLiteral("(N/A)"));
    isNull = field->IsNull();
    // Only an untouched cell of an inserted record counts as default. Once changed, a NULL goes on
    // to the tests below.
    if (isNull && cc && cc->GetRecordStatus(recNo) == drsInsert && !cc->GetCellIsChanged(fieldNo, recNo))
        return nullLike(QStringLiteral("(Default)"));
    if (cc && !cc->GetCellDataIsValid(fieldNo, recNo))
        return nullLike(QStringLiteral("(Error)"));
    // With ShowNull off, a NULL returns false with isNull set, and DrawCellValue paints it without
    // a placeholder.
    if (isNull && ShowNull)
        return nullLike(NullDisplayStr.isEmpty() ? QStringLiteral("(NULL)") : NullDisplayStr);
    return false;
}

// The value by its kind: masked text, text (numbers grouped, dates formatted),
// binary as text, a state picture, an image, a check box, or formatted.
void TZelmoraGrid::DrawCellValue(const QRect &rect, TColumn *column, int recNo, bool isNull)
{
    // The first matching kind wins and returns, so the order of the tests matters.
    TField *field = column->Field;
    TCCDataset *cc = ccDataset();
    const int fieldNo = field->FieldNo;
    const int tag = field->Tag;
    auto *wideString = dynamic_cast<TWideStringField *>(field);
    if (wideString && (tag & FieldTagMasked)) {
        // Counts code points instead of UTF-16 units, so a character stored as a surrogate pair
        // gives one star, not two.
        const qsizetype characters = field->AsString().toUcs4().size();
        writeCellText(rect, field, column, QString(characters, QLatin1Char('*')));
        return;
    }
    if ((dynamic_cast<TWideMemoField *>(field) && ShowMemo) || wideString) {
        // A memo column can hold binary values (any SQLite column can): their
        // bytes are no text in any code page, so the cell shows the core
        // library's display form of them, as the other blob cells do.
        if (cc && !isNull && cc->GetCellValueType(fieldNo, recNo) == DatasetValueTypeBinary) {
            // The width in pixels serves as a limit in characters: a cell 80 pixels wide gets at
            // most 80 of them. This spares measuring and drawing a very long value whose end
            // wouldn't fit.
            writeCellText(rect, field, column, cc->ObtainDisplayData(fieldNo - 1, recNo - 1).left(rect.width()));
            return;
        }
        const QString text = isNull ? QString() : field->AsString();
        if (cc && isNumericCell(field)) {
            // A number isn't cut by length here, since a shortened one would read as another
            // number; writeCellText marks the cut instead.
            writeCellText(rect, field, column,
                          ShowThousandsSeparator ? GroupNumberText(text, DecimalSeparator, ThousandSeparator) : text);
        } else if (cc && isDateTimeCell(field)) {
            QString shown = text;
            const QString own = GetFieldDisplayFormat(field);
            const QString format = own.isEmpty() ? DateTimeFormat : own;
            TDateTime value = 0;
            // A text that doesn't parse as an ISO date stays as it was stored, so an unusual value
            // remains readable.
            if (!isNull && !format.isEmpty() && TryParseIsoDateTime(text, value))
                shown = FormatDateTime(format, value);
            writeCellText(rect, field, column, shown);
        } else {
            writeCellText(rect, field, column, text.left(rect.width()));
        }
        return;
    }
    // This must come before the image test, or such a column would be decoded as a picture when
    // ShowImage is on. The range check on fieldNo protects the index that follows.
    if (isPaintedAsBlob(field) && cc && (cc->ConnType() == ccMYSQL || cc->ConnType() == ccMARIADB) && fieldNo >= 1 &&
        fieldNo <= int(cc->FieldInfos().size()) &&
        cc->FieldInfos()[std::size_t(fieldNo - 1)].FieldType == DatasetFieldTypeBinary) {
        writeCellText(rect, field, column, field->AsString().left(rect.width()));
        return;
    }
    if (OnGetStateImage && dynamic_cast<TIntegerField *>(field) && (tag & FieldTagStateImage)) {
        drawStateImage(rect, field);
        return;
    }
    if (isPaintedAsBlob(field) && ShowImage) {
        drawBlobImage(rect, field);
        return;
    }
    if (dynamic_cast<TBooleanField *>(field)) {
        // A NULL that gets this far is drawn as an unchecked box, just like false.
        drawCheckBox(rect, !isNull && field->AsBoolean());
        return;
    }
    // What is left includes numbers and dates with their own field classes, memos while ShowMemo
    // is off and blobs while ShowImage is off.
    drawFormattedValue(rect, field, column);
}

bool TZelmoraGrid::IsCellHighlighted(int dataCol, int dataRow, const QString &value, TGridDrawState state)
{
    // With multiple selection the whole current row is highlighted, whatever the state of the cell
    // or the editor.
    if ((Options() & dgMultiSelect) && DataLink()->Active() && IsCurrentRowSelected())
        return true;
    // A selected cell needs a reason to show it, such as focus, and no open editor. During an
    // update lock it is highlighted only if whole rows are selected.
    return (state & gdSelected) &&
           ((Options() & dgAlwaysShowSelection) || GridFocused() || RowHighlight || ShowSelectionIndicator) &&
           !(EditorMode() && InplaceEditor()) && (UpdateLock() == 0 || (Options() & dgRowSelect));
}
