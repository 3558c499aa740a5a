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

enum class CopyKind { Rows, Columns, Rectangle, CurrentCell };

// Lines of values; the text form joins them by TAB and CR LF.
struct CopyLines {
    QList<QStringList> text;
    QList<QStringList> block;
    void add(QStringList textValues, QStringList blockValues)
    {
        text << std::move(textValues);
        block << std::move(blockValues);
    }
    // A value that holds a tab or a line break is quoted, with its quotes
    // doubled, so that pasting keeps the cells apart.
    static QString quoted(const QString &value)
    {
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

bool isSqlFamily(TCCConnType type)
{
    switch (type) {
    case ccMYSQL: case ccPGSQL: case ccORA: case ccSQLITE: case ccMSSQL:
    case ccMARIADB: case ccODBC: case ccSNOWFLAKE: case ccDAMENG:
        return true;
    default:
        return false;
    }
}

bool isBlobConstant(TField *field)
{
    return dynamic_cast<TCCBlobField *>(field) && !dynamic_cast<TWideMemoField *>(field);
}

qint64 bookmarkRecordIndex(const TBookmark &bookmark)
{
    qint64 value = 0;
    std::memcpy(&value, bookmark.constData(), std::min<std::size_t>(8, std::size_t(bookmark.size())));
    return value;
}

} // namespace

QString TZelmoraGrid::GridClipboardFormat() { return QStringLiteral("zelmoragrid_copy"); }

QByteArray TZelmoraGrid::GridCopyBlock(const QList<QStringList> &lines)
{
    qsizetype size = 8;
    for (const QStringList &values : lines)
        for (const QString &value : values)
            size += 4 + 2 * value.size();
    QByteArray block(size, Qt::Uninitialized);
    char *at = block.data();
    auto put32 = [&at](quint32 value) {
        qToLittleEndian(value, at);
        at += 4;
    };
    put32(quint32(lines.size()));
    put32(quint32(lines.isEmpty() ? 0 : lines.last().size()));
    for (const QStringList &values : lines) {
        for (const QString &value : values) {
            put32(quint32(2 * value.size()));
            for (QChar c : value) {
                qToLittleEndian(c.unicode(), at);
                at += 2;
            }
        }
    }
    return block;
}

void TZelmoraGrid::CUCopy(bool copyData, bool copyFieldName, bool copyBlobFieldAsConstant)
{
    TCCDataset *dataset = ccDataset();
    if (!(copyData || copyFieldName) || !dataset || !dataset->Active())
        return;

    // Which records and columns the selection covers.
    const int offset = IndicatorOffset();
    CopyKind kind = CopyKind::CurrentCell;
    QList<TColumn *> columns;
    auto usable = [](TColumn *column) { return column && column->Visible && column->Field; };
    if (SelectedRows().Count() > 0) {
        kind = CopyKind::Rows;
        for (int i = 0; i < ColumnCount(); ++i)
            if (usable(Column(i)))
                columns << Column(i);
    } else if (!FSelectedCols.isEmpty()) {
        kind = CopyKind::Columns;
        for (TColumn *column : FSelectedCols)
            if (usable(column))
                columns << column;
    } else if (SelectedCellsCoordinate[0] != -1) {
        kind = CopyKind::Rectangle;
        for (int g = SelectedCellsCoordinate[0]; g <= SelectedCellsCoordinate[2]; ++g)
            if (usable(Column(g - offset)))
                columns << Column(g - offset);
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int savedRow = Row();
    const int savedRowCount = RowCount();
    const TBookmark savedBookmark = dataset->GetBookmark();
    dataset->DisableControls();

    auto cellValue = [&](TField *field, int rowIndex) {
        if (OnObtainCopyStringForStringBlob && isSqlFamily(dataset->ConnType()) &&
            dataset->GetFieldType(field->FieldNo) == DatasetFieldTypeStringBlob)
            return OnObtainCopyStringForStringBlob(field->FieldNo - 1, rowIndex);
        return field->AsString();
    };
    CopyLines lines;
    auto addRecordLine = [&](int rowIndex) {
        QCoreApplication::processEvents();
        QStringList text, block;
        for (TColumn *column : columns) {
            TField *field = column->Field;
            const bool isNull = field->IsNull();
            const QString value = cellValue(field, rowIndex);
            text << (copyBlobFieldAsConstant && isBlobConstant(field) ? field->DisplayText() : value);
            block << (isNull ? QStringLiteral("(NULL)") : value);
        }
        lines.add(text, block);
    };
    auto addNameLine = [&](const QList<TColumn *> &named) {
        QStringList names;
        for (TColumn *column : named)
            names << column->Field->FieldName;
        lines.add(names, names);
    };

    auto restore = [&] {
        if (dataset->RecNo() > 0) {
            if (dataset->BookmarkValid(savedBookmark))
                dataset->GotoBookmark(savedBookmark);
            int r = savedRow;
            const int n = savedRowCount;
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
            const TBookmark now = dataset->GetBookmark();
            if (dataset->BookmarkValid(now) && dataset->BookmarkValid(savedBookmark) && now != savedBookmark)
                dataset->GotoBookmark(savedBookmark);
        }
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
                if (EditorMode() && InplaceEditor()) {
                    const QString selected = InplaceEditor()->selectedText();
                    lines.add({selected}, {selected});
                } else if (field) {
                    const QString value = field->AsString();
                    const QString text =
                        copyBlobFieldAsConstant && isBlobConstant(field) ? field->DisplayText() : value;
                    lines.add({text}, {field->IsNull() ? QStringLiteral("(NULL)") : value});
                } else {
                    lines.add({QString()}, {QString()});
                }
            }
            break;
        }
        }
    } catch (...) {
        qWarning("TZelmoraGrid::CUCopy: walking the records failed; nothing was copied");
        restore();
        throw;
    }

    auto *mime = new QMimeData;
    mime->setData(GridClipboardFormat(), GridCopyBlock(lines.block));
    mime->setText(lines.joinedText());
    QGuiApplication::clipboard()->setMimeData(mime);
    restore();
}

void TZelmoraGrid::Copy(bool copyData, bool copyFieldName, bool copyBlobFieldAsConstant)
{
    TDataSet *dataset = DataSet();
    if (ccDataset() && dataset->Active()) {
        CUCopy(copyData, copyFieldName, copyBlobFieldAsConstant);
        return;
    }
    if (!dataset || !dataset->Active())
        return;
    TColumn *column = Column(Col() - IndicatorOffset());
    TField *field = column ? column->Field : nullptr;
    auto withName = [&](const QString &data) {
        if (!copyFieldName || !field)
            return data;
        return copyData ? field->FieldName + QStringLiteral("\r\n") + data : field->FieldName;
    };
    if (EditorMode() && InplaceEditor()) {
        QGuiApplication::clipboard()->setText(withName(copyData ? InplaceEditor()->selectedText() : QString()));
        return;
    }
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
    qWarning("TZelmoraGrid::Copy: copying a multi-cell selection needs a result-set dataset");
}
