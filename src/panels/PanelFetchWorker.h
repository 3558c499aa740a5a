// One list fetch of a property-panel description on a thread-centre
// thread, for the controls that keep lists of their own (the tabular
// view's columns and its combo-box cells).
//
// On the main thread a control service is made and the description put in
// use; the thread runs the core library's fetch, ends the use, deletes the
// service and hands the list back with a blocking synchronize. The list is
// applied only while the live-object identifier is still alive
// (ControlImages.h); otherwise it is dropped. Start on the main thread.
#pragma once

#include <QStringList>
#include <QtGlobal>

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class StringObjectList;

// Whether a handle is a combo-box description (read without the core
// library's object lock, as a column's default-list source is).
bool DescribesComboBox(void *handle);
// The texts of a fetched list, in order.
QStringList TextsOf(const StringObjectList &list);

void StartPanelListFetch(void *handle, quint64 liveObjectID, std::function<void(const StringObjectList &list)> apply);

// The lists of several descriptions fetched one after the other on one
// thread, in the order given (a list that depends on another's choice comes
// after it); apply gets them in the same order.
using TPanelFetchedLists = std::vector<std::unique_ptr<StringObjectList>>;
void StartPanelChainFetch(const QList<void *> &handles, quint64 liveObjectID,
                          std::function<void(const TPanelFetchedLists &lists)> apply);
