// What the charts windows add to their controls: narrow splitter handles
// and smooth wheel scrolling.
#pragma once

#include "ChartsNarrowSplitter.h"
#include "ChartsSmoothScroll.h"

#include <QAbstractScrollArea>
#include <QSplitter>

// The narrow painter a splitter handle was given, if any.

inline TChartsNarrowSplitter *narrowPainterOf(QSplitterHandle *handle)
{
    if (!handle)
        return nullptr;
    for (QObject *child : handle->children())
        if (auto *narrow = dynamic_cast<TChartsNarrowSplitter *>(child))
            return narrow;
    return nullptr;
}

// The target a handle's narrow painter continues, or nil.
inline QWidget *narrowTargetOf(QSplitterHandle *handle)
{
    TChartsNarrowSplitter *narrow = narrowPainterOf(handle);
    return narrow ? narrow->TargetControl() : nullptr;
}

// Whether a tree or list glides on the wheel.
inline bool glidesOnTheWheel(QAbstractScrollArea *view)
{
    return view && view->viewport()->findChild<TChartsSmoothScroll *>(QString(), Qt::FindDirectChildrenOnly);
}
