// The working copy of a custom field that the custom-field dialogs edit:
// committing it and discarding it, each on a thread-centre thread, since
// both are core-library calls that may take a while.
#pragma once

#include <QtGlobal>

#include <functional>

// Runs write (which fills the copy, under its own access bracket) and the
// commit on a thread-centre thread, then done(committed) on the main thread
// while the form of formID is alive.
void CommitCustomFieldCopy(quint32 formID, void *service, void *dataSource, void *copy,
                           std::function<void()> write, std::function<void(bool committed)> done);
// Discards an uncommitted copy on a thread-centre thread; the dialog that
// held it may be gone by then. Nothing for a nil copy.
void DiscardCustomFieldCopy(void *service, void *dataSource, void *copy);
