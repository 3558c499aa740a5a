// Preview Data from the designer's source-tree menu on a node, as a user
// chooses it, and what the preview showed before it was closed.
#pragma once

#include "ChartsDataSourceDesignForm.h"
#include "ChartsDataSourcePreviewDataForm.h"
#include "CCDataset.h"
#include "DataEditFrame.h"
#include "ZelmoraGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace datasourcetest {

struct PreviewShown {
    bool rowsShown = false;
    QString title;
    QStringList columns;
    QList<QStringList> rows;
};

// The preview is modal, so it is read and closed from the event loop; one
// that shows no rows within 15 seconds is closed as it is.
inline PreviewShown PreviewThroughTheMenu(TChartsDataSourceDesignForm *designer, TSourceTreeNode *node)
{
    PreviewShown shown;
    designer->SourceTree()->setCurrentItem(node);
    designer->PopupMenuVTreePopup(node);
    QAction *preview = nullptr;
    for (QAction *entry : designer->PopupMenuVTree()->actions())
        if (entry->objectName() == QStringLiteral("acPreviewData") && entry->isVisible() && entry->isEnabled())
            preview = entry;
    EXPECT_NE(preview, nullptr) << "Preview Data is not offered";
    if (!preview)
        return shown;
    QElapsedTimer waited;
    waited.start();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TChartsDataSourcePreviewDataForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        TCCDataset *rows = form->Frame()->CCDatasetForDisplay();
        const bool read = rows && !form->ThreadOpened();
        if (!read && waited.elapsed() < 15000)
            return;
        shown.title = form->windowTitle();
        if (read) {
            shown.rowsShown = true;
            TZelmoraGrid *grid = form->Frame()->NGrid;
            for (int c = 0; c < grid->ColumnCount(); ++c)
                if (grid->Column(c)->Visible)
                    shown.columns << grid->Column(c)->FieldName;
            rows->First();
            for (int r = 0; r < rows->RecordCount(); ++r, rows->Next()) {
                QStringList values;
                for (const QString &column : std::as_const(shown.columns))
                    values << rows->FieldByName(column)->AsString();
                shown.rows << values;
            }
        }
        form->close();
    });
    closer.start(50);
    preview->trigger();
    closer.stop();
    return shown;
}

} // namespace datasourcetest
