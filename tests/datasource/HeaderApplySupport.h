#pragma once
// The designer header's Apply as the user presses it.
#include "../common/DesignerSampleFixture.h"

#include "ChartsDataSourceDesignForm.h"
#include "ChartsInfoStatus.h"
#include "DataSourcePreview.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace datasourcetest {

// Presses the header's Apply with the mouse once the header offers it, and
// waits for the rows that it reads.
inline void PressHeaderApply(TChartsDataSourceDesignForm *form)
{
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    ASSERT_TRUE(designertest::waitUntil([&] { return panel->ApplyButton()->isVisibleTo(panel); }));
    const int shown = form->Preview()->ShownResultCount();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(designertest::waitUntil(
        [&] { return form->Preview()->ShownResultCount() > shown && form->Preview()->LoadingPanel()->isHidden(); }));
}

} // namespace datasourcetest
