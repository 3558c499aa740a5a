// The real core library with the sample workspace open in a workspace
// window, and the data-source designers a test opened, closed when it ends.
#pragma once

#include "../common/DesignerSampleFixture.h"

#include "ChartsDataSourceDesignForm.h"

#include <QList>
#include <QPointer>

namespace datasourcetest {

class DataSourceDesignersTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true, .objectFetcher = true}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
    }
    void TearDown() override
    {
        for (QPointer<TChartsDataSourceDesignForm> &form : forms)
            delete form.data();
        forms.clear();
        threads->WaitThreadsTerminate();
        stopCore();
    }

    QList<QPointer<TChartsDataSourceDesignForm>> forms;
};

} // namespace datasourcetest
