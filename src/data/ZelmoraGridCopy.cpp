// Copying the grid's selection to the clipboard: tab-separated text, and
// over a result-set dataset also the private format that carries every
// value separately. Selected rows win over selected columns, which win over
// the cell rectangle; without any, the current cell is copied. A copy
// leaves the dataset on the record that was current before it.
#include "ZelmoraGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QtEndian>

namespace {

using namespace libkorInterface;

// Which record walk a copy performs. For CurrentCell, copySelection leaves the column list empty
// and the caller finds the cell through Col().
enum class CopyKind { Rows, Columns, Rectangle, CurrentCell };

// Lines of values; the text form joins them by TAB and CR LF.
struct CopyLines {
    // What other programs paste. It can differ from block: a blob copied as a constant appears
    // here as its display text, while block keeps the full value.
    QList<QStringList> text;
    QList<QStringList> block;
    // An inner list may be empty, as it is for a line of field names; isMarkedNull then reads its
    // values as not NULL.
    QList<QList<bool>> nulls;
    QList<QByteArray> kinds; // copies from documents only
    // Adds one entry to each of the four lists, so the same index means the same line in all of
    // them. allKinds depends on this when it looks up kinds by an index into block.
    void add(QStringList textValues, QStringList blockValues, QList<bool> nullValues = {}, QByteArray kindValues = {})
    {
        text << std::move(textValues);
        block << std::move(blockValues);
        nulls << std::move(nullValues);
        kinds << std::move(kindValues);
    }
    // Whether every value has its kind: only then are the kinds copied.
    bool allKinds() const
    {
        // A line of field names has no kinds, so one such line makes the whole copy go out without
        // them. This keeps the kinds one byte per value over the full block, which
        // ReadGridCopyBlock requires before it accepts them.
        for (qsizetype i = 0; i < block.size(); ++i)
            if (kinds[i].size() != block[i].size())
                return false;
        return !block.isEmpty();
    }
    // A value that holds a tab or a line break is quoted, with its quotes
    // doubled, so that pasting keeps the cells apart.
    static QString quoted(const QString &value)
    {
        // A quote alone does not cause quoting: a"b stays as it is, while a, TAB, "b" becomes "a,
        // TAB, ""b""" with the outer quotes added.
        if (!value.contains(QLatin1Char('\t')) && !value.contains(QLatin1Char('\n')) &&
            !value.contains(QLatin1Char('\r')))
            return value;
        QString out = value;
        out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + out + QLatin1Char('"');
    }
    QString joinedText() const
    {
        QStringList lines;
        for (const QStringList &values : text) {
            QStringList cells;
            for (const QString &value : values)
                cells << quoted(value);
            lines << cells.join(QLatin1Char('\t'));
        }
        return lines.join(QStringLiteral("\r\n"));
    }
};

// Wide memo fields are left out because they hold text, which is copied as such. A null field
// gives false, since dynamic_cast of a null pointer yields null.
bool isBlobConstant(TField *field)
{
    return dynamic_cast<TCCBlobField *>(field) && !dynamic_cast<TWideMemoField *>(field);
}

// Reads the leading bytes of a bookmark, at most eight, as an integer in the machine's byte order.
// A shorter bookmark fills only part of the zeroed value and an empty one gives 0. Callers use the
// result as a zero-based record index, the counterpart of RecNo() - 1.
qint64 bookmarkRecordIndex(const TBookmark &bookmark)
{
    qint64 value = 0;
    std::memcpy(&value, bookmark.constData(), std::min<std::size_t>(8, std::size_t(bookmark.size())));
    return value;
}

// The kind of the grid's selection, in the order copies test them, and the
// columns it covers.
CopyKind copySelection(TZelmoraGrid &grid, QList<TColumn *> &columns)
{
    // Col() and the rectangle count the indicator columns, Column() does not. With an offset of 1,
    // rectangle column 2 is Column(1).
    const int offset = grid.IndicatorOffset();
    // Columns that are hidden or have no field are dropped here, which is why the record walks can
    // use column->Field without testing it.
    auto usable = [](TColumn *column) { return column && column->Visible && column->Field; };
    columns.clear();
    if (grid.SelectedRows().Count() > 0) {
        for (int i = 0; i < grid.ColumnCount(); ++i)
            if (usable(grid.Column(i)))
                columns << grid.Column(i);
        return CopyKind::Rows;
    }
    if (!grid.SelectedCols().isEmpty()) {
        // The columns keep the order of SelectedCols(), and the copied values follow that order.
        for (TColumn *column : grid.SelectedCols())
            if (usable(column))
                columns << column;
        return CopyKind::Columns;
    }
    const auto &rect = grid.SelectedCellsCoordinate;
    // The rectangle is held as left, top, right, bottom with both ends included; -1 on the left
    // means there is none.
    if (rect[0] != -1) {
        for (int g = rect[0]; g <= rect[2]; ++g)
            if (usable(grid.Column(g - offset)))
                columns << grid.Column(g - offset);
        return CopyKind::Rectangle;
    }
    return CopyKind::CurrentCell;
}

} // namespace

QString TZelmoraGrid::GridClipboardFormat() { return QStringLiteral("zelmoragrid_copy"); }

namespace {

// Written into the block in place of a NULL value. A real text with the same characters can be
// told from it only through the null marks.
const QString NullText = QStringLiteral("(NULL)");

bool isMarkedNull(const QList<QList<bool>> &nulls, qsizetype line, qsizetype value)
{
    return line < nulls.size() && value < nulls[line].size() && nulls[line][value];
}

} // namespace

// Layout: line count and values per line as 32-bit numbers, then for each value its length in
// bytes and its UTF-16 text, all little-endian. One line holding "ab" and a NULL takes 8 + (4 + 4)
// + (4 + 12) = 32 bytes.
QByteArray TZelmoraGrid::GridCopyBlock(const QList<QStringList> &lines, const QList<QList<bool>> &nulls)
{
    // Both passes below fetch values through this lambda, so the size measured and the bytes
    // written agree on what a NULL turns into.
    auto valueAt = [&](qsizetype i, qsizetype j) -> const QString & {
        return isMarkedNull(nulls, i, j) ? NullText : lines[i][j];
    };
    // The exact size has to be known first: the buffer is uninitialized and filled through a raw
    // pointer that checks no bounds. A change to what is written must be made in this sum too.
    qsizetype size = 8;
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (qsizetype j = 0; j < lines[i].size(); ++j)
            size += 4 + 2 * valueAt(i, j).size();
    QByteArray block(size, Qt::Uninitialized);
    char *at = block.data();
    auto put32 = [&at](quint32 value) {
        qToLittleEndian(value, at);
        at += 4;
    };
    put32(quint32(lines.size()));
    // The width comes from the last line and is stored once, so every line must hold the same
    // number of values; the reader cuts the stream into rows by this number alone.
    put32(quint32(lines.isEmpty() ? 0 : lines.last().size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = 0; j < lines[i].size(); ++j) {
            const QString &value = valueAt(i, j);
            put32(quint32(2 * value.size()));
            for (QChar c : value) {
                qToLittleEndian(c.unicode(), at);
                at += 2;
            }
        }
    }
    return block;
}

QString TZelmoraGrid::GridClipboardNullsFormat() { return QStringLiteral("zelmoragrid_copy_nulls"); }

// One byte per value, line after line with no header, so the mark of row r and column c is at r *
// columns + c.
QByteArray TZelmoraGrid::GridCopyNullMarks(const QList<QStringList> &lines, const QList<QList<bool>> &nulls)
{
    QByteArray marks;
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (qsizetype j = 0; j < lines[i].size(); ++j)
            marks.append(isMarkedNull(nulls, i, j) ? '\1' : '\0');
    return marks;
}

QString TZelmoraGrid::GridClipboardKindsFormat() { return QStringLiteral("zelmoragrid_copy_kinds"); }

void TZelmoraGrid::SetGridCopyMimeData(QMimeData &mime, const QList<QStringList> &lines,
                                       const QList<QList<bool>> &nulls, const QString &text,
                                       const QList<QByteArray> &kinds)
{
    mime.setData(GridClipboardFormat(), GridCopyBlock(lines, nulls));
    mime.setData(GridClipboardNullsFormat(), GridCopyNullMarks(lines, nulls));
    // The per-line kinds are joined without a separator, which gives the same indexing as the null
    // marks. An empty list leaves the format off the clipboard.
    if (!kinds.isEmpty())
        mime.setData(GridClipboardKindsFormat(), kinds.join());
    mime.setText(text);
}

bool TZelmoraGrid::ReadGridCopyBlock(const QByteArray &block, TGridCopyBlockCells &cells, const QByteArray &nullMarks,
                                     const QByteArray &kinds)
{
    // The result is reset first and filled only after the whole block has been read, so a false
    // return never leaves half a block in cells.
    cells = {};
    if (block.size() < 8)
        return false;
    const char *data = block.constData();
    // Read as signed, so a count of 2^31 or more turns negative and is refused. The product below
    // is taken in 64 bits because 65536 * 65536 would wrap to 0 in 32.
    const qint32 rows = qFromLittleEndian<qint32>(data);
    const qint32 columns = qFromLittleEndian<qint32>(data + 4);
    // Every cell takes at least its four length bytes.
    if (rows < 0 || columns < 0 || qint64(rows) * qint64(columns) > (block.size() - 8) / 4)
        return false;
    // Marks that do not cover the block exactly are not ours: without them
    // every "(NULL)" is NULL.
    const bool marked = nullMarks.size() == qint64(rows) * qint64(columns);
    qsizetype at = 8;
    QList<QList<std::optional<QString>>> read;
    read.reserve(rows);
    for (qint32 r = 0; r < rows; ++r) {
        QList<std::optional<QString>> line;
        line.reserve(columns);
        for (qint32 c = 0; c < columns; ++c) {
            if (block.size() - at < 4)
                return false;
            const qint32 length = qFromLittleEndian<qint32>(data + at);
            at += 4;
            // An odd length cannot be UTF-16 text, and one that runs past the end would read
            // outside the block. A negative length passes and is taken as an empty value: no
            // characters are read and the position stays put.
            if ((length > 0 && length % 2 != 0) || length > block.size() - at)
                return false;
            QString value(length > 0 ? length / 2 : 0, Qt::Uninitialized);
            for (qint32 k = 0; k < length / 2; ++k)
                value[k] = QChar(qFromLittleEndian<quint16>(data + at + 2 * k));
            at += length > 0 ? length : 0;
            // With marks, a cell whose text really is "(NULL)" stays text. In a block three
            // columns wide, row 1, column 2 looks at byte 1 * 3 + 2 = 5.
            const bool isNull = marked ? nullMarks[qsizetype(r) * columns + c] != '\0' : value == NullText;
            if (isNull)
                line << std::nullopt;
            else
                line << value;
        }
        read << line;
    }
    cells.Rows = rows;
    cells.Columns = columns;
    cells.Cells = std::move(read);
    // Kinds of any other length are ignored without failing the read; the cells are still usable,
    // only without their types.
    if (kinds.size() == qint64(rows) * qint64(columns))
        cells.Kinds = kinds;
    return true;
}

void TZelmoraGrid::RestoreRecordRow(const TBookmark &bookmark, int row, int rowCount)
{
    TDataSet *dataset = DataSet();
    if (!dataset)
        return;
    if (dataset->BookmarkValid(bookmark))
        dataset->GotoBookmark(bookmark);
    // The moves go out and back by the same distance, through the farther part of the view. With
    // 21 rows, row 3 is below (21 - 1) / 2 = 10, so the dataset moves by 17 and then by -17; row
    // 15 with titles shown moves by -14 and then by 14.
    int r = row;
    const int n = rowCount;
    // Move the saved record back into the same visible row.
    if (r < (n - 1) / 2) {
        dataset->MoveBy((n - 1) - r);
        dataset->MoveBy(r - (n - 1));
    } else {
        if (Options() & dgTitles)
            r -= 1;
        dataset->MoveBy(-r);
        dataset->MoveBy(r);
    }
    // If the outward move is cut short at an end of the dataset, the way back overshoots: from
    // record 95 of 100, a move of 17 that stops at 100 returns to 83. Comparing bookmarks catches
    // this and goes to the saved record.
    const TBookmark now = dataset->GetBookmark();
    if (dataset->BookmarkValid(now) && dataset->BookmarkValid(bookmark) && now != bookmark)
        dataset->GotoBookmark(bookmark);
}

void TZelmoraGrid::CUCopy(bool copyData, bool copyFieldName, bool copyBlobFieldAsConstant)
{
    TCCDataset *dataset = ccDataset();
    if (!(copyData || copyFieldName) || !dataset || !dataset->Active())
        return;

    // Which records and columns the selection covers.
    const int offset = IndicatorOffset();
    QList<TColumn *> columns;
    const CopyKind kind = copySelection(*this, columns);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Row, row count and bookmark must be taken before the walk moves the dataset; restore needs
    // all three.
    const int savedRow = Row();
    const int savedRowCount = RowCount();
    const TBookmark savedBookmark = dataset->GetBookmark();
    dataset->DisableControls();

    // FieldNo starts at 1 while the callback expects a zero-based field index, hence the
    // subtraction. The callback supplies the text of string blobs on SQL connections; other values
    // come from the field itself.
    auto cellValue = [&](TField *field, int rowIndex) {
        if (OnObtainCopyStringForStringBlob && IsSqlFamily(dataset->ConnType()) &&
            dataset->GetFieldType(field->FieldNo) == DatasetFieldTypeStringBlob)
            return OnObtainCopyStringForStringBlob(field->FieldNo - 1, rowIndex);
        return field->AsString();
    };
    // A document's value keeps the type it has (a number, a Boolean, an
    // id), and a field the document lacks is told from an empty text.
    const bool documents = dataset->ConnType() == ccMONGODB;
    // Here recordNo starts at 1, unlike the rowIndex used by cellValue, so addRecordLine adds 1
    // before calling.
    auto kindOf = [&](TField *field, int recordNo) {
        if (!dataset->GetCellDataIsExist(field->FieldNo, recordNo))
            return char(GridCopyAbsentKind);
        return char(dataset->GetCellValueType(field->FieldNo, recordNo));
    };
    CopyLines lines;
    // The field values come from the record the dataset is on, while the callback and the kinds
    // are looked up by rowIndex. The caller must therefore position the dataset and pass the index
    // of that same record.
    auto addRecordLine = [&](int rowIndex) {
        // Pending events are handled before each record so that the window responds during a long
        // copy. Their handlers run in the middle of the walk, with the data controls disabled.
        QCoreApplication::processEvents();
        QStringList text, block;
        QList<bool> nulls;
        QByteArray kinds;
        for (TColumn *column : columns) {
            TField *field = column->Field;
            const bool isNull = field->IsNull();
            const QString value = cellValue(field, rowIndex);
            text << (copyBlobFieldAsConstant && isBlobConstant(field) ? field->DisplayText() : value);
            // A NULL goes in as an empty string, and its entry in nulls makes GridCopyBlock write
            // the NULL text instead.
            block << (isNull ? QString() : value);
            nulls << isNull;
            if (documents)
                kinds += kindOf(field, rowIndex + 1);
        }
        lines.add(text, block, nulls, kinds);
    };
    auto addNameLine = [&](const QList<TColumn *> &named) {
        QStringList names;
        for (TColumn *column : named)
            names << column->Field->FieldName;
        lines.add(names, names);
    };

    // Repositioning comes before EnableControls so that the data controls do not follow the moves.
    // Both the normal end and the catch block must call this, or the controls stay disabled and
    // the wait cursor stays on.
    auto restore = [&] {
        if (dataset->RecNo() > 0)
            RestoreRecordRow(savedBookmark, savedRow, savedRowCount);
        dataset->EnableControls();
        QApplication::restoreOverrideCursor();
    };

    try {
        switch (kind) {
        case CopyKind::Rows:
            if (copyFieldName)
                addNameLine(columns);
            if (copyData) {
                for (int i = 0; i < SelectedRows().Count(); ++i) {
                    const TBookmark bookmark = SelectedRows().Item(i);
                    dataset->GotoBookmark(bookmark);
                    // The index is taken from the bookmark itself, so it matches the record just
                    // visited whatever order the rows were selected in.
                    addRecordLine(int(bookmarkRecordIndex(bookmark)));
                }
            }
            break;
        case CopyKind::Columns:
            if (copyFieldName)
                addNameLine(columns);
            if (copyData) {
                for (dataset->First(); !dataset->Eof(); dataset->Next())
                    addRecordLine(dataset->RecNo() - 1);
            }
            break;
        case CopyKind::Rectangle:
            if (copyFieldName)
                addNameLine(columns);
            if (copyData) {
                if (dataset->RecNo() > 0) {
                    dataset->First();
                    // Rectangle rows start at 1. For rows 3 to 5 the walk moves 2 records on from
                    // the first and passes the indexes 2, 3 and 4.
                    dataset->MoveBy(SelectedCellsCoordinate[1] - 1);
                }
                for (int rn = SelectedCellsCoordinate[1]; rn <= SelectedCellsCoordinate[3]; ++rn) {
                    addRecordLine(rn - 1);
                    if (dataset->RecNo() > 0)
                        dataset->Next();
                }
            }
            break;
        case CopyKind::CurrentCell: {
            TColumn *column = Column(Col() - offset);
            TField *field = column ? column->Field : nullptr;
            if (copyFieldName && field)
                lines.add({field->FieldName}, {field->FieldName});
            if (copyData) {
                // While the cell is being edited, the text selected in the editor is copied rather
                // than the stored value. It gets neither a null mark nor a kind.
                if (EditorMode() && InplaceEditor()) {
                    const QString selected = InplaceEditor()->selectedText();
                    lines.add({selected}, {selected});
                } else if (field) {
                    const QString value = field->AsString();
                    const QString text =
                        copyBlobFieldAsConstant && isBlobConstant(field) ? field->DisplayText() : value;
                    // RecNo() already starts at 1, as kindOf expects, so nothing is added here.
                    lines.add({text}, {value}, {field->IsNull()},
                              documents ? QByteArray(1, kindOf(field, dataset->RecNo())) : QByteArray());
                } else {
                    // A cell without a field still gives one line with one empty value, so the
                    // block is 1 by 1 rather than empty.
                    lines.add({QString()}, {QString()});
                }
            }
            break;
        }
        }
    } catch (...) {
        // The clipboard is set only after the walk, so at this point it still has its former
        // content.
        qWarning("TZelmoraGrid::CUCopy: walking the records failed; nothing was copied");
        restore();
        throw;
    }

    auto *mime = new QMimeData;
    SetGridCopyMimeData(*mime, lines.block, lines.nulls, lines.joinedText(),
                        lines.allKinds() ? lines.kinds : QList<QByteArray>());
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    restore();
}

void TZelmoraGrid::Copy(bool copyData, bool copyFieldName, bool copyBlobFieldAsConstant)
{
    TDataSet *dataset = DataSet();
    // This branch writes the private formats along with the text; everything below it puts plain
    // text only on the clipboard.
    if (ccDataset() && dataset->Active()) {
        CUCopy(copyData, copyFieldName, copyBlobFieldAsConstant);
        return;
    }
    if (!dataset || !dataset->Active())
        return;
    TColumn *column = Column(Col() - IndicatorOffset());
    TField *field = column ? column->Field : nullptr;
    // With both name and data the result is the name, CR LF, then the data; without copyData it is
    // the name alone. A cell without a field has no name to add.
    auto withName = [&](const QString &data) {
        if (!copyFieldName || !field)
            return data;
        return copyData ? field->FieldName + QStringLiteral("\r\n") + data : field->FieldName;
    };
    if (EditorMode() && InplaceEditor()) {
        QGuiApplication::clipboard()->setText(withName(copyData ? InplaceEditor()->selectedText() : QString()));
        return;
    }
    // The single cell has to be handled before GetData, which returns without adding records when
    // nothing is selected; the join below would then replace the clipboard with an empty text.
    const bool noSelection =
        SelectedRows().Count() == 0 && FSelectedCols.isEmpty() && SelectedCellsCoordinate[0] == -1;
    if (noSelection) {
        if (!field)
            return;
        QString data;
        if (copyData)
            data = copyBlobFieldAsConstant && isBlobConstant(field) ? field->DisplayText() : field->AsString();
        QGuiApplication::clipboard()->setText(withName(data));
        return;
    }
    QStringList records;
    GetData(records, QString(), QStringLiteral("\t"), copyData, copyFieldName, copyBlobFieldAsConstant);
    QGuiApplication::clipboard()->setText(records.join(QStringLiteral("\r\n")));
}

// Appends one string per record to records without clearing it, preceded by a line of names if
// asked for. With ' as enclosure and a comma as delimiter, the values a and b give 'a','b'. With
// no selection, records is left untouched.
void TZelmoraGrid::GetData(QStringList &records, const QString &fieldEnclosed, const QString &fieldDel,
                           bool copyData, bool copyFieldName, bool copyBlobFieldAsConstant)
{
    TDataSet *dataset = DataSet();
    if (!dataset || !dataset->Active())
        return;
    QList<TColumn *> columns;
    const CopyKind kind = copySelection(*this, columns);
    if (kind == CopyKind::CurrentCell)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The handler is taken off so that it does not run for every record visited. It is put back
    // last among the dataset's settings, after the repositioning, so that those moves do not
    // trigger it either.
    const auto afterScroll = dataset->AfterScroll;
    dataset->AfterScroll = nullptr;
    dataset->DisableControls();
    const int savedRow = Row();
    const int savedRowCount = RowCount();
    const TBookmark savedBookmark = dataset->GetBookmark();
    auto restore = [&] {
        RestoreRecordRow(savedBookmark, savedRow, savedRowCount);
        dataset->EnableControls();
        dataset->AfterScroll = afterScroll;
        QApplication::restoreOverrideCursor();
    };
    auto enclosed = [&](const QString &value) { return fieldEnclosed + value + fieldEnclosed; };
    auto addRecordLine = [&] {
        QCoreApplication::processEvents();
        QStringList values;
        for (TColumn *column : columns) {
            TField *field = column->Field;
            const QString value = field->AsString();
            // Only a blob with content becomes "(BLOB)"; an empty one stays empty, so the two can
            // be told apart in the output.
            const bool blobConstant = copyBlobFieldAsConstant && dynamic_cast<TBlobField *>(field) &&
                                      !dynamic_cast<TWideMemoField *>(field) && !value.isEmpty();
            values << enclosed(blobConstant ? QStringLiteral("(BLOB)") : value);
        }
        records << values.join(fieldDel);
    };

    try {
        if (copyFieldName) {
            QStringList names;
            for (TColumn *column : columns)
                names << enclosed(column->Field->FieldName);
            records << names.join(fieldDel);
        }
        if (copyData) {
            switch (kind) {
            case CopyKind::Rows:
                for (int i = 0; i < SelectedRows().Count(); ++i) {
                    dataset->GotoBookmark(SelectedRows().Item(i));
                    addRecordLine();
                }
                break;
            case CopyKind::Columns:
                for (dataset->First(); !dataset->Eof(); dataset->Next())
                    addRecordLine();
                break;
            case CopyKind::Rectangle:
                dataset->First();
                dataset->MoveBy(SelectedCellsCoordinate[1] - 1);
                for (int rn = SelectedCellsCoordinate[1]; rn <= SelectedCellsCoordinate[3]; ++rn) {
                    addRecordLine();
                    dataset->Next();
                }
                break;
            // Handled by the early return above; the case keeps the switch complete over CopyKind.
            case CopyKind::CurrentCell:
                break;
            }
        }
    } catch (...) {
        qWarning("TZelmoraGrid::GetData: walking the records failed");
        // The position and the handler are put back before the exception goes on. Lines gathered
        // up to the failure remain in records.
        restore();
        throw;
    }
    restore();
}

// ---------------------------------------------------------------------------
// Statements of the selected rows
// ---------------------------------------------------------------------------

QList<int> TZelmoraGrid::StatementRowIndexes(bool &single)
{
    // The result holds zero-based record indexes. The flag is set when they stand for the current
    // record rather than a selection, and copyStatements then leaves out the closing line break.
    single = false;
    TDataSet *dataset = DataSet();
    if (!dataset)
        return {};
    const int count = dataset->RecordCount();
    const bool inserting = dataset->State() == dsInsert;
    const auto &rect = SelectedCellsCoordinate;
    const bool noSelection = SelectedRows().Count() == 0 && FSelectedCols.isEmpty() && rect[0] == -1;
    if (count <= 0 || noSelection) {
        single = true;
        // A record being inserted has the index after the last one. With 10 records, standing on
        // record 4 gives 3, and inserting gives 10.
        return {inserting ? count : dataset->RecNo() - 1};
    }
    QList<int> rows;
    if (SelectedRows().Count() > 0) {
        for (int i = 0; i < SelectedRows().Count(); ++i)
            rows << int(bookmarkRecordIndex(SelectedRows().Item(i)));
    } else if (!FSelectedCols.isEmpty()) {
        for (int i = 0; i < count; ++i)
            rows << i;
    } else {
        // Turns the inclusive, one-based rows into a zero-based range that excludes its end: rows
        // 3 to 5 become 2, 3, 4. The end is held to the record count, so row 12 of 10 records
        // stops at index 9.
        const int start = rect[1] > 1 ? rect[1] - 1 : 0;
        const int end = rect[3] < count ? rect[3] : count;
        for (int i = start; i < end; ++i)
            rows << i;
    }
    // The row being inserted follows the selected ones.
    if (inserting)
        rows << count;
    return rows;
}

// Works from indexes alone and does not move the dataset itself, so there is no position to save.
// The callers pass one callback and null for the other; if the one they pass is unset, the
// clipboard is left as it was.
void TZelmoraGrid::copyStatements(const TObtainStatementAtIndex &perRow, const TObtainBatchStatement &batch)
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active() || (!perRow && !batch))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool single = false;
    const QList<int> rows = StatementRowIndexes(single);
    QString text;
    if (batch) {
        // The batch callback gets all the indexes in one call and decides the layout of the text
        // itself.
        text = batch(rows);
    } else if (single) {
        text = perRow(rows.first());
    } else {
        // Each statement ends with CR LF, the last one included, so a selection of one row also
        // ends in a line break, unlike the single case above.
        for (int row : rows)
            text += perRow(row) + QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(text);
    QApplication::restoreOverrideCursor();
}

void TZelmoraGrid::CopyAsInsertStatement(void *) { copyStatements(OnObtainInsertStatment, nullptr); }

void TZelmoraGrid::CopyAsUpdateStatement(void *) { copyStatements(OnObtainUpdateStatment, nullptr); }

void TZelmoraGrid::CopyAsInsertBatchStatement(void *) { copyStatements(nullptr, OnObtainInsertBatchStatement); }
