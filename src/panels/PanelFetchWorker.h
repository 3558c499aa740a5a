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

#include <QtGlobal>

#include <functional>

class StringObjectList;

void StartPanelListFetch(void *handle, quint64 liveObjectID, std::function<void(const StringObjectList &list)> apply);
