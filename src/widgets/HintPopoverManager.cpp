/*
 * Keeps a list of entries that tie a hint to its form, its control, its value name and an optional
 * close callback. TryCreateHint builds the popover and appends the entry; showing and hiding walk
 * the list and leave it unchanged. The closing methods take an entry out before they close its
 * popover, so that the popover's own report, arriving in HintPopoverClose, finds no entry and the
 * callback is not run twice. A popover that is destroyed while still listed is dropped through
 * HintPopoverDestroy.
 */
#include "HintPopoverManager.h"

THintPopoverManager::~THintPopoverManager()
{
    // Hints outlive the manager only as plain popovers: they no longer call
    // back into it (the destroyed connections go with FContext).
    for (const THintPopoverCache &entry : std::as_const(FHintPopoverCaches))
        if (entry.HintPopoverForm)
            entry.HintPopoverForm->OnClosing = nullptr;
}

bool THintPopoverManager::TryCreateHint(THintPopoverInfo *AHintInfo, QWidget *AOwnerForm, QWidget *AOwnerControl,
                                        bool AShowAfterCreate, TCloseEvent ACloseEvent)
{
    if (!AHintInfo)
        return false;
    // Asked first: a control that has a hint answers true without a look at the stored flag.
    const bool exists = CheckHintExistByOwnerControl(AOwnerControl);
    if (exists || THintPopover::AlreadyShow(AHintInfo->RegistryKey, AHintInfo->RegistryValueName)) {
        // The caller has given the description away, so a refusal has to free it here.
        delete AHintInfo;
        return exists;
    }
    // The control owns the popover, while the form set below is the window whose width
    // PlacementArea keeps it in.
    auto *popover = new THintPopover(AOwnerControl);
    popover->AfterConstruction();
    popover->SetPopupParent(AOwnerForm);
    popover->SetFreeOnClose(true);
    // From here the popover owns AHintInfo. The entry made below holds its own copy of the value
    // name, which outlives the description.
    popover->SetHintInfo(AHintInfo);
    QObject::connect(popover, &QObject::destroyed, &FContext, [this](QObject *sender) { HintPopoverDestroy(sender); });
    // Without a callback the closing is not listened to: the entry then goes when the popover is
    // destroyed, and hints of the same name stay open.
    if (ACloseEvent)
        popover->OnClosing = [this](TPopover *sender) { HintPopoverClose(sender); };
    popover->PrepareShow();
    if (AShowAfterCreate)
        popover->Popup();
    // Appending keeps the list in the order of creation, on which CloseHints depends to find the
    // last-made hint.
    FHintPopoverCaches.append(
        {AOwnerForm, AOwnerControl, popover, AHintInfo->RegistryValueName, std::move(ACloseEvent)});
    return true;
}

bool THintPopoverManager::CheckHintExistByOwnerControl(QWidget *AOwnerControl) const
{
    // The control alone decides: a hint that is hidden at the moment still counts.
    return std::any_of(FHintPopoverCaches.begin(), FHintPopoverCaches.end(),
                       [AOwnerControl](const THintPopoverCache &entry) { return entry.OwnerControl == AOwnerControl; });
}

// A null name, the default, takes every listed hint of the form; any other name must match
// exactly.
void THintPopoverManager::ShowHintsInOwnerForm(QWidget *AOwnerForm, const QString &ARegistryValueName)
{
    for (const THintPopoverCache &entry : std::as_const(FHintPopoverCaches))
        if (entry.OwnerForm == AOwnerForm && entry.HintPopoverForm &&
            (ARegistryValueName.isNull() || entry.RegistryValueName == ARegistryValueName))
            entry.HintPopoverForm->Popup();
}

void THintPopoverManager::HideHintsInOwnerForm(QWidget *AOwnerForm, const QString &ARegistryValueName)
{
    // Hiding does not close: the entry stays, and ShowHintsInOwnerForm can bring the hint back.
    for (const THintPopoverCache &entry : std::as_const(FHintPopoverCaches))
        if (entry.OwnerForm == AOwnerForm && entry.HintPopoverForm &&
            (ARegistryValueName.isNull() || entry.RegistryValueName == ARegistryValueName))
            entry.HintPopoverForm->hide();
}

void THintPopoverManager::CloseEntry(const THintPopoverCache &AEntry, bool AThroughCloseImage)
{
    // A popover that is gone or already closed is left alone, so it is neither closed twice nor
    // made to write its flag late.
    if (AEntry.HintPopoverForm && !AEntry.HintPopoverForm->Closed()) {
        if (AThroughCloseImage)
            AEntry.HintPopoverForm->imgCloseClick();
        else
            AEntry.HintPopoverForm->close();
    }
}

void THintPopoverManager::CloseHints(const QString &ARegistryValueName, bool AUpdateRegistry)
{
    // Last made first: the last-made hint is the one that writes the flag.
    QList<THintPopoverCache> closing;
    // Matching entries leave the list before anything is closed, so callbacks may change the list
    // freely. Going backwards keeps the lower indexes valid: of the names A, B, A, index 2 is
    // taken, then 0, and B stays.
    for (qsizetype i = FHintPopoverCaches.size() - 1; i >= 0; --i)
        if (FHintPopoverCaches[i].RegistryValueName == ARegistryValueName)
            closing.append(FHintPopoverCaches.takeAt(i));
    bool written = false;
    for (const THintPopoverCache &entry : std::as_const(closing)) {
        // A hint closed earlier does not use up the single write. If the last of three is already
        // closed, the middle one writes the flag and the first closes without it.
        const bool open = entry.HintPopoverForm && !entry.HintPopoverForm->Closed();
        CloseEntry(entry, open && AUpdateRegistry && !written);
        written = written || (open && AUpdateRegistry);
        // The callback also runs for an entry whose popover is gone, and it receives null when the
        // control no longer exists.
        if (entry.CloseEvent)
            entry.CloseEvent(entry.OwnerControl);
    }
}

void THintPopoverManager::CloseHintByOwnerControl(QWidget *AOwnerControl, bool AUpdateRegistry)
{
    for (qsizetype i = 0; i < FHintPopoverCaches.size(); ++i) {
        if (FHintPopoverCaches[i].OwnerControl != AOwnerControl)
            continue;
        // A copy is taken out first, because closing and the callback may change the list. The
        // search ends here, since TryCreateHint allows one hint for a control.
        const THintPopoverCache entry = FHintPopoverCaches.takeAt(i);
        CloseEntry(entry, AUpdateRegistry);
        if (entry.CloseEvent)
            entry.CloseEvent(entry.OwnerControl);
        return;
    }
}

void THintPopoverManager::CloseHintsByOwnerControl(QWidget *AOwnerControl, bool AUpdateRegistry)
{
    for (qsizetype i = 0; i < FHintPopoverCaches.size(); ++i) {
        if (FHintPopoverCaches[i].OwnerControl != AOwnerControl)
            continue;
        const THintPopoverCache entry = FHintPopoverCaches.takeAt(i);
        // This hint's entry is already out of the list, so CloseHints reaches just its namesakes;
        // the hint itself closes last and is the one that may write the flag.
        CloseHints(entry.RegistryValueName, false);
        CloseEntry(entry, AUpdateRegistry);
        if (entry.CloseEvent)
            entry.CloseEvent(entry.OwnerControl);
        return;
    }
}

// Runs from the QObject destructor, so Sender is no longer a popover and serves for its address
// alone. The close callback is not called on this path.
void THintPopoverManager::HintPopoverDestroy(QObject *Sender)
{
    for (qsizetype i = 0; i < FHintPopoverCaches.size(); ++i) {
        // The guarded pointer is already cleared while the popover goes.
        if (!FHintPopoverCaches[i].HintPopoverForm || FHintPopoverCaches[i].HintPopoverForm == Sender) {
            FHintPopoverCaches.removeAt(i);
            return;
        }
    }
}

void THintPopoverManager::HintPopoverClose(TPopover *Sender)
{
    for (qsizetype i = 0; i < FHintPopoverCaches.size(); ++i) {
        if (FHintPopoverCaches[i].HintPopoverForm != Sender)
            continue;
        const THintPopoverCache entry = FHintPopoverCaches.takeAt(i);
        // The sender is closing already, so just its namesakes are closed here. No flag is asked
        // for: a click on the close image has written it before the closing began.
        CloseHints(entry.RegistryValueName, false);
        if (entry.CloseEvent)
            entry.CloseEvent(entry.OwnerControl);
        return;
    }
}
