// A shown data grid over a result set made by libkor's test fixtures.
#pragma once

#include "DataTestSupport.h"

#include "ZelmoraGrid.h"

#include <QMouseEvent>
#include <QTest>

#include <memory>

// The grid, shown, and the dataset it shows.
class GridFixture : public LibkorDataTest {
public:
    void SetUp() override
    {
        LibkorDataTest::SetUp();
        grid = std::make_unique<TZelmoraGrid>();
        grid->resize(640, 300);
        grid->show();
    }
    void TearDown() override
    {
        grid.reset();
        dataset.reset();
        LibkorDataTest::TearDown();
    }
    static KorFixtureColumn column(const char *name, libkorInterface::TCMDatasetFieldType type,
                                   std::int32_t length = 0)
    {
        return {name, std::uint32_t(type), length, 1};
    }
    // columns text columns c1, c2 ... with rows rows of "rN cM".
    void *table(int columns, int rows, libkorInterface::TCCConnType conn = libkorInterface::ccMYSQL)
    {
        names.clear();
        for (int c = 1; c <= columns; ++c)
            names.push_back("c" + std::to_string(c));
        std::vector<KorFixtureColumn> defs;
        for (const auto &name : names)
            defs.push_back(column(name.c_str(), libkorInterface::DatasetFieldTypeString, 40));
        texts.clear();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c)
                texts.push_back("r" + std::to_string(r) + " c" + std::to_string(c));
        std::vector<const char *> cells;
        for (const auto &text : texts)
            cells.push_back(text.c_str());
        return resultSet(conn, defs, cells);
    }
    // The grid shows set; its edits are cached.
    TCCDataset *link(void *set, bool open = true)
    {
        dataset = std::make_unique<TCCDataset>();
        dataset->SetCCHandle(set);
        dataset->CMHolder = &holder;
        grid->SetDataSet(dataset.get());
        if (open)
            dataset->Open();
        return dataset.get();
    }

    std::unique_ptr<TCCDataset> dataset;
    std::unique_ptr<TZelmoraGrid> grid;
    std::vector<std::string> names;
    std::vector<std::string> texts;
};

// The grid as the data viewer sets it up, its status texts caught.
class GridTest : public GridFixture {
public:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                         dgMultiSelect | dgTitleClick);
        grid->resize(900, 400);
        grid->UpdateStatusBar = [this](const QString &text) { status = text; };
    }
    // The grid column of data column name.
    int gridCol(const QString &name) const
    {
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (grid->Column(i)->Field && grid->Column(i)->Field->FieldName == name)
                return i + grid->IndicatorOffset();
        return -1;
    }
    // A click at the centre of a grid cell, with modifiers.
    void click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect rect = grid->CellRect(col, row);
        ASSERT_FALSE(rect.isEmpty()) << "cell " << col << "," << row << " is not shown";
        QTest::mousePress(grid->viewport(), button, modifiers, rect.center());
        QTest::mouseRelease(grid->viewport(), button, modifiers, rect.center());
    }
    QList<QString> selectedColumnNames() const
    {
        QList<QString> out;
        for (TColumn *c : grid->SelectedCols())
            out << c->Field->FieldName;
        return out;
    }

    QString status;
};
