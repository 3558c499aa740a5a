// Whether a tree or list of the charts windows glides on the wheel.
#pragma once

#include "ChartsSmoothScroll.h"

#include <QAbstractScrollArea>

inline bool glidesOnTheWheel(QAbstractScrollArea *view)
{
    return view && view->viewport()->findChild<TChartsSmoothScroll *>(QString(), Qt::FindDirectChildrenOnly);
}
