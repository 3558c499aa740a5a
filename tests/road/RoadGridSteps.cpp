/*
 * Gives the sales table its note column and checks how the data-source preview shows it. The
 * preview must first show the rows of the single table on its own; only then can the empty and the
 * NULL note be compared in the dataset, in the painted grid and in the copied cells. The grid and
 * dataset are reached through the preview's edit frame, which may not exist yet, so both lookups
 * can give null.
 */
#include "RoadGridSteps.h"

#include "RoadDriver.h"

#include "../common/PaintedTextRecorder.h"
#include "CCDataset.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataEditFrame.h"
#include "DataSourcePreview.h"
#include "DataSourceStatusBar.h"
#include "ZelmoraGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

#include <sqlite3.h>

namespace road {

namespace {

TZelmoraGrid *previewGrid(TChartsDataSourceDesignForm *form)
{
    TDataEditFrame *viewer = form->Preview() ? form->Preview()->DataEditFrame() : nullptr;
    return viewer ? viewer->NGrid : nullptr;
}

TCCDataset *previewDataset(TChartsDataSourceDesignForm *form)
{
    TDataEditFrame *viewer = form->Preview() ? form->Preview()->DataEditFrame() : nullptr;
    return viewer ? viewer->CCDatasetForDisplay() : nullptr;
}

// The field whose label is name, or ends with "." and name.
TField *fieldLabelled(TDataSet *dataset, const QString &name)
{
    for (int i = 0; i < dataset->FieldCount(); ++i) {
        const QString label = dataset->Fields(i)->DisplayLabel();
        // The dot keeps whole names apart: "note" matches "sales.note" but not "footnote". The
        // first match wins.
        if (label == name || label.endsWith(QLatin1Char('.') + name))
            return dataset->Fields(i);
    }
    return nullptr;
}

} // namespace

// Works once for a database: a second run fails at ALTER TABLE because the column is already
// there. SQLite's message is then copied into error before it is freed.
bool GiveTheSalesNotes(const QString &database, QString &error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(database.toUtf8().constData(), &db) != SQLITE_OK) {
        error = QStringLiteral("cannot open %1").arg(database);
        sqlite3_close(db);
        return false;
    }
    char *message = nullptr;
    const bool done = sqlite3_exec(db,
                                   "ALTER TABLE sales ADD COLUMN note TEXT;"
                                   "UPDATE sales SET note = CASE sale_id WHEN 1 THEN '' WHEN 2 THEN NULL ELSE 'paid' END;",
                                   nullptr, nullptr, &message) == SQLITE_OK;
    if (!done)
        error = QString::fromUtf8(message ? message : "cannot write the notes");
    sqlite3_free(message);
    sqlite3_close(db);
    return done;
}

bool SingleTablePreviewShowsItsRows(TChartsDataSourceDesignForm *form, int rows)
{
    Report::Instance().Step(QStringLiteral("the single table shows its rows without Refresh Data"));
    TDataSourceStatusBar *bar = form->StatusBarPanels();
    ROAD_REQUIRE(bar, QStringLiteral("the designer has no status bar"));
    const QString total = QStringLiteral("Total Records: ") + QString::number(rows);
    // Row count, finished progress and total text may arrive at different moments, so all three
    // must hold in the same look. The dataset is looked up again each time, since it can still be
    // null.
    const bool shown = WaitUntil([&] {
        TCCDataset *dataset = previewDataset(form);
        return dataset && dataset->RecordCount() == rows && !bar->IsProgressRunning() &&
               bar->Panel(2)->text() == total;
    });
    Screenshot(form->window(), QStringLiteral("build-single-table-preview"));
    // A count of -1 in the message means there was no dataset at all.
    ROAD_REQUIRE(shown, QStringLiteral("the preview shows %1 rows and \"%2\"")
                            .arg(previewDataset(form) ? previewDataset(form)->RecordCount() : -1)
                            .arg(bar->Panel(2)->text()));
    ROAD_CHECK(!bar->WarningIcon()->isVisible(), bar->WarningIcon()->toolTip());
    return true;
}

bool EmptyNoteBesideANullNote(TChartsDataSourceDesignForm *form)
{
    Report::Instance().Step(QStringLiteral("an empty note and a NULL note side by side"));
    TZelmoraGrid *grid = previewGrid(form);
    TCCDataset *dataset = previewDataset(form);
    ROAD_REQUIRE(grid && dataset, QStringLiteral("no preview grid"));
    // Both fields read the current record, so the same two pointers serve for the first and the
    // second sale.
    TField *id = fieldLabelled(dataset, QStringLiteral("sale_id"));
    TField *note = fieldLabelled(dataset, QStringLiteral("note"));
    ROAD_REQUIRE(id && note, QStringLiteral("the preview has no sale_id or note column"));

    // The first two sales, in the order the preview shows them.
    dataset->First();
    ROAD_REQUIRE(id->AsString() == QStringLiteral("1"), QStringLiteral("the first sale is ") + id->AsString());
    ROAD_CHECK(!note->IsNull() && note->AsString().isEmpty(), QStringLiteral("the empty note is not empty text"));
    dataset->Next();
    ROAD_REQUIRE(id->AsString() == QStringLiteral("2"), QStringLiteral("the second sale is ") + id->AsString());
    ROAD_CHECK(note->IsNull(), QStringLiteral("the NULL note is not NULL"));
    dataset->First();

    TextRecorder painted(grid->size());
    grid->render(&painted);
    // Exactly one "(NULL)" may be painted: none means the NULL looks like empty text, two means
    // the empty text or another cell looks like NULL.
    ROAD_CHECK(painted.strings().count(QStringLiteral("(NULL)")) == 1,
               QStringLiteral("the grid shows: ") + painted.strings().join(QLatin1Char('|')));

    // Both notes selected and copied, as Ctrl+C does.
    int column = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->Field == note)
            column = i + grid->IndicatorOffset();
    ROAD_REQUIRE(column >= 0, QStringLiteral("the note column is not in the grid"));
    // Column and row of one corner, then of the other: rows 1 and 2 hold the empty and the NULL
    // note.
    grid->SelectedCellsCoordinate = {column, 1, column, 2};
    form->Preview()->DataEditFrame()->Copy();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    TZelmoraGrid::TGridCopyBlockCells cells;
    ROAD_REQUIRE(copied && TZelmoraGrid::ReadGridCopyBlock(copied->data(TZelmoraGrid::GridClipboardFormat()), cells) &&
                     cells.Cells.size() == 2,
                 QStringLiteral("the copy holds no two cells"));
    // An optional holding an empty string is the empty note; an optional without a value is the
    // NULL one.
    ROAD_CHECK(cells.Cells[0].value(0) == std::optional<QString>(QString()), QStringLiteral("the empty note copied as NULL"));
    ROAD_CHECK(!cells.Cells[1].value(0).has_value(), QStringLiteral("the NULL note copied as a text"));
    Screenshot(form->window(), QStringLiteral("build-empty-and-null"));
    grid->SelectedCellsCoordinate = {-1, -1, -1, -1};
    return true;
}

} // namespace road
