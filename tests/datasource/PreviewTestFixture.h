// What the preview and criteria tests share: the real core library with the
// sample workspace open in a workspace window, designers on its data
// sources, the rows of a result set, and the same rows asked of the sample
// database directly.
#pragma once

#include "DataSourceDesignerFixture.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CONotificationCenter.h"
#include "ChartsDataSourceDesignForm.h"
#include "CMObject.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"
#include "FilterNestedListFrame.h"
#include "KorTestFixtures.h"
#include "ProjectionEditorFrame.h"
#include "RuntimeLibrary.h"
#include "SortEditorFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace previewtest {

using Rows = std::vector<std::vector<QString>>;

using designertest::waitUntil;

inline void settle(int milliseconds = 300)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class DesignerPreviewTest : public datasourcetest::DataSourceDesignersTest {
protected:
    // A designer whose design is open and whose first result is shown.
    TChartsDataSourceDesignForm *openDesigner(const QString &name)
    {
        void *dataSource = dataSourceNamed(name);
        EXPECT_NE(dataSource, nullptr) << name.toStdString();
        auto *form = new TChartsDataSourceDesignForm();
        forms.append(form);
        form->resize(1000, 800);
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        EXPECT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
        // The refresh is handed to the core from a thread of its own, which
        // a busy machine may start late: until then nothing shows that it
        // runs. Its result is the one shown after those shown so far.
        const int shownBefore = form->Preview()->ShownResultCount();
        form->Preview()->RefreshData();
        EXPECT_TRUE(waitUntil([&] {
            return form->Preview()->ShownResultCount() > shownBefore && settled(form) && form->Preview()->Dataset();
        }));
        settle();
        return form;
    }
    // No refresh runs and no step waits.
    static bool settled(TChartsDataSourceDesignForm *form)
    {
        return form->Preview()->LoadingPanel()->isHidden();
    }
    // Waits for the result after shownBefore results, and until no run is
    // left (a new result may come under the old handle).
    void *nextResult(TChartsDataSourceDesignForm *form, int shownBefore)
    {
        EXPECT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > shownBefore && settled(form); }));
        settle();
        return form->Preview()->Dataset();
    }

    Rows rows(void *dataset)
    {
        Rows result;
        const qint32 count = facade.obtainNumberOfRows(dataset);
        const qint32 width = facade.obtainNumberOfColumns(dataset);
        for (qint32 row = 0; row < count; ++row) {
            std::vector<QString> cells;
            for (qint32 column = 0; column < width; ++column)
                cells.push_back(facade.obtainDataIsNull(dataset, column, row)
                                    ? QStringLiteral("<null>")
                                    : facade.obtainDisplayData(dataset, column, row));
            result.push_back(std::move(cells));
        }
        return result;
    }
    QStringList columns(void *dataset)
    {
        QStringList names;
        const qint32 count = facade.obtainNumberOfColumns(dataset);
        for (qint32 i = 0; i < count; ++i)
            names.append(facade.obtainFieldDisplayNameAtIndex(dataset, i));
        return names;
    }
    // The rows of sql run on the sample database itself.
    Rows handRows(const std::string &sql)
    {
        auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
        char *error = nullptr;
        const QString path = documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db"));
        void *dataset = get()->openSqliteQuery(path.toUtf8().constData(), sql.c_str(), &error);
        EXPECT_NE(dataset, nullptr) << (error ? error : "");
        kor::stringFree(error);
        if (!dataset)
            return {};
        Rows result = rows(dataset);
        get()->freeResultSet(dataset);
        return result;
    }
};

} // namespace previewtest
