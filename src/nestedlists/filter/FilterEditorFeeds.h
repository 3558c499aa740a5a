// What the designers feed their filter editors from the core library: the
// option lists (criteria, relative dates, their units, ready-made ranges)
// and the sample values of a field, followed by the workspace's parameters.
#pragma once

#include "FilterNestedList.h"

#include <QString>
#include <QStringList>

#include <functional>

class StringObjectList;
class TFilterNestedListFrame;

namespace FilterEditorFeeds {

// A core option list as the filter editor takes it; items keep their objects.
TFilterStringList ToFilterStringList(const StringObjectList *list);

// On a worker thread: fetches the four option lists of holder (nil for the
// context's) and hands each to editor on the main thread while the window
// formID lives. A list the core library cannot give leaves the editor's
// list as it was.
void FeedConstantLists(void *holder, quint32 formID, TFilterNestedListFrame *editor);

// The same for a filter of MongoDB documents: the criteria, the value types
// and the field types, each handed over while alive answers true.
void FeedDocumentFilterLists(void *holder, const std::function<bool()> &alive, TFilterNestedListFrame *editor);

// The identifiers of the workspace's parameters, sorted.
QStringList WorkspaceParameterIdentifiers(void *formService);

// The sample values of fieldName in object (a data source, or a custom
// field's working copy), then the parameter identifiers; a new list the
// caller owns. Blocks: call it off the main thread.
QStringList *SampleValuesWithParameters(void *formService, void *object, const QString &fieldName);

} // namespace FilterEditorFeeds
