// The base form's feature tour steps, on the window's tour host.
#include "BaseForm.h"

void TBaseForm::ShowFeatureTourIfNeeded(bool ASkipRegistryCheck, bool ARestart)
{
    // The base only makes the tour; overrides prepare it with ARestart.
    Q_UNUSED(ARestart);
    FFeatureTourHost->ShowIfNeeded(GetFeatureTourType(), ASkipRegistryCheck);
}

void TBaseForm::PopupFeatureTour(bool AWithDelay) { FFeatureTourHost->Popup(AWithDelay); }

void TBaseForm::HideFeatureTour() { FFeatureTourHost->Hide(); }

void TBaseForm::CloseFeatureTour() { FFeatureTourHost->Close(); }

void TBaseForm::RepositionFeatureTour() { FFeatureTourHost->Reposition(); }

void TBaseForm::ShowHelpFeatureTour(TFeatureTourWindow *AFeatureTour)
{
    if (AFeatureTour)
        FFeatureTourHost->Adopt(AFeatureTour);
    else
        ShowFeatureTourIfNeeded(true, true);
    PopupFeatureTour(false);
}
