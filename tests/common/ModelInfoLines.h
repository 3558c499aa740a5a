// The information-pane lines of a model object as the pane lists them,
// "Caption=Value" each.
#pragma once

#include "CMBase.h"
#include "StringListTarget.h"

#include <QStringList>

inline QStringList InfoLines(TCMBase &object)
{
    StringObjectList info;
    object.getObjectInfo(info);
    QStringList lines;
    for (qsizetype i = 0; i < info.Count(); ++i)
        lines << info.Strings(i);
    return lines;
}
