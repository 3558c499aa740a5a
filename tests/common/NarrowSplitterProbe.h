#pragma once

#include "ChartsNarrowSplitter.h"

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

