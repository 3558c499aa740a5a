// The road's steps through the data-source preview grid: the rows of a
// single table show as soon as it is dropped, and an empty text stands
// beside a NULL as what it is.
#pragma once

#include <QString>

class TChartsDataSourceDesignForm;

namespace road {

// The sales get a note: empty for the first sale, NULL for the second and a
// word for the others. Made before the table is dropped.
bool GiveTheSalesNotes(const QString &database, QString &error);

// The table that is the whole data source shows its rows and their total
// without Refresh Data, and without a warning.
bool SingleTablePreviewShowsItsRows(TChartsDataSourceDesignForm *form, int rows);

// The empty note shows empty and the NULL one "(NULL)"; the grid's copy keeps
// them apart.
bool EmptyNoteBesideANullNote(TChartsDataSourceDesignForm *form);

} // namespace road
