// The data source's hosted edit, shared by the node editors embedded in the
// data-source designer: the core library marks a data source as being edited
// from an editor's first change until the edit is saved or discarded.
#pragma once

// Whether the data source (a core handle; null: no) holds a hosted edit.
bool IsEditingEmbeddedForm(void *dataSource);
// Opens or ends the hosted edit on a worker thread; nothing without one.
void BeginEmbeddedFormEdit(void *formService, void *dataSource);
void EndEmbeddedFormEdit(void *formService, void *dataSource, bool closeForm);
// "Are you sure to discard the changes?"; true when the user confirms.
bool ConfirmDiscardChanges();
