// One table of mouse gestures on the data grid and what each selects, run
// over any grid that shows five text columns c1 .. c5 and at least six
// records: a result set in memory and a table of a database server.
#pragma once

#include "ZelmoraGrid.h"

#include <gtest/gtest.h>

#include <QTest>

#include <array>
#include <vector>

struct Click {
    int col; // data column (0-based), -1 for the indicator
    int row; // record number, 0 for the title
    Qt::KeyboardModifiers modifiers;
};

struct GestureCase {
    const char *name;
    std::vector<Click> clicks;
    std::array<int, 4> rectangle; // grid columns and record numbers
    QList<QString> columns;
    int rows;
    const char *status;
};

inline std::vector<GestureCase> gestureCases()
{
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    return {
        {"Shift+click spans a rectangle from the last click",
         {{1, 2, none}, {3, 5, shift}}, {2, 2, 4, 5}, {}, 0, "4 rows and 3 columns selected"},
        {"Shift+click towards the top left", {{3, 5, none}, {1, 4, shift}}, {2, 4, 4, 5}, {}, 0,
         "2 rows and 3 columns selected"},
        {"a plain click after a rectangle clears it", {{1, 2, none}, {3, 5, shift}, {2, 3, none}},
         {-1, -1, -1, -1}, {}, 0, ""},
        {"a title click selects its column", {{1, 0, none}}, {-1, -1, -1, -1}, {"c2"}, 0, "1 column selected"},
        {"Ctrl+click on titles toggles single columns", {{0, 0, ctrl}, {2, 0, ctrl}, {4, 0, ctrl}, {2, 0, ctrl}},
         {-1, -1, -1, -1}, {"c1", "c5"}, 0, "2 columns selected"},
        {"Shift+click on a title extends from the anchor column", {{1, 0, none}, {3, 0, shift}},
         {-1, -1, -1, -1}, {"c2", "c3", "c4"}, 0, "3 columns selected"},
        {"Shift in the indicator marks the rows between", {{-1, 2, none}, {-1, 5, shift}}, {-1, -1, -1, -1}, {},
         4, "4 rows selected"},
        {"Ctrl in the indicator marks single rows", {{-1, 1, none}, {-1, 3, ctrl}, {-1, 6, ctrl}},
         {-1, -1, -1, -1}, {}, 3, "3 rows selected"},
        {"Ctrl in the indicator unmarks a marked row", {{-1, 1, none}, {-1, 3, ctrl}, {-1, 3, ctrl}},
         {-1, -1, -1, -1}, {}, 1, "1 row selected"},
        {"a cell click clears selected columns and rows", {{1, 0, none}, {-1, 2, ctrl}, {2, 4, none}},
         {-1, -1, -1, -1}, {}, 0, ""},
    };
}

// Clicks the gesture into grid, whose status texts land in status, and
// checks the selection it leaves.
inline void expectGestureSelection(TZelmoraGrid &grid, const GestureCase &c, const QString &status)
{
    for (const Click &k : c.clicks) {
        const QRect rect = grid.CellRect(k.col + grid.IndicatorOffset(), k.row);
        ASSERT_FALSE(rect.isEmpty()) << "cell " << k.col << "," << k.row << " is not shown";
        QTest::mousePress(grid.viewport(), Qt::LeftButton, k.modifiers, rect.center());
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, k.modifiers, rect.center());
    }
    const auto &rect = grid.SelectedCellsCoordinate;
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), c.rectangle);
    QList<QString> columns;
    for (TColumn *column : grid.SelectedCols())
        columns << column->Field->FieldName;
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(grid.SelectedRows().Count(), c.rows);
    EXPECT_EQ(status, QString::fromLatin1(c.status));
}
