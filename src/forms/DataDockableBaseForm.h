// TDataDockableBaseForm: the base of the dockable windows that show the data
// of one core-library object (a table, a view, a query's result). The object
// is the window's context object, which the window list, focus mode and the
// workspace window ask for through GetContextObjectHandle.
//
// Main thread only.
#pragma once

#include "DockableBaseForm.h"

class TCMBase;

class TDataDockableBaseForm : public TDockableBaseForm
{
    Q_OBJECT

public:
    explicit TDataDockableBaseForm(QWidget *AOwner = nullptr);
    ~TDataDockableBaseForm() override;

    // The object whose data the window shows; not owned, nil at creation.
    TCMBase *ContextObject() const { return FContextObject; }
    void SetContextObject(TCMBase *AValue) { FContextObject = AValue; }

    // The context object's core-library handle; nil without one.
    void *GetContextObjectHandle() override;

protected:
    TCMBase *FContextObject = nullptr;
};
