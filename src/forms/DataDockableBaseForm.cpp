#include "DataDockableBaseForm.h"

#include "CMBase.h"

TDataDockableBaseForm::TDataDockableBaseForm(QWidget *AOwner) : TDockableBaseForm(AOwner) {}

TDataDockableBaseForm::~TDataDockableBaseForm() = default;

void *TDataDockableBaseForm::GetContextObjectHandle()
{
    return FContextObject ? FContextObject->FCCHandle : nullptr;
}
