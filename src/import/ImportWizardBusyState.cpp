/*
 * Locks a widget tree while at least one action runs and puts it back afterwards. Begin and End
 * keep a count, and only its steps from 0 to 1 and from 1 to 0 touch the controls. Locking records
 * each control's own state in the bookmark, and restoring replays that record and empties it.
 * ComposeCaption stands apart and uses no state.
 */
#include "ImportWizardBusyState.h"

#include <QApplication>

TImportWizardBusyState::TImportWizardBusyState(QWidget *frame) : FFrame(frame) {}

bool TImportWizardBusyState::Begin()
{
    if (FCount++ > 0)
        return false;
    DisableControls();
    return true;
}

bool TImportWizardBusyState::End()
{
    // Without this test the count would fall to -1, and the next Begin would lock the controls
    // while IsBusy still answered false.
    if (FCount == 0)
        return false;
    if (--FCount > 0)
        return false;
    RestoreControls();
    return true;
}

void TImportWizardBusyState::DisableChildrenOf(QWidget *parent)
{
    const QList<QWidget *> children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        // The children go first because disabling a parent takes the focus from a child inside it,
        // and the focus test below would then miss it.
        DisableChildrenOf(child);
        if (FBookmark.HasControl(child))
            continue;
        // The attribute holds the child's own setting. isEnabled is also false under a disabled
        // parent, and restoring that value would leave the child disabled for good.
        FBookmark.AddControl(child, !child->testAttribute(Qt::WA_ForceDisabled));
        if (child->hasFocus())
            FBookmark.SetFocusedControl(child);
        child->setEnabled(false);
    }
}

void TImportWizardBusyState::DisableControls()
{
    if (!FFrame)
        return;
    // Read before anything is disabled, since disabling the focused control moves the focus away.
    if (QWidget *focused = QApplication::focusWidget(); focused && FFrame->isAncestorOf(focused))
        FBookmark.SetFocusedControl(focused);
    DisableChildrenOf(FFrame);
}

void TImportWizardBusyState::RestoreControls()
{
    // The order does not matter: a child enabled under a parent that is still disabled becomes
    // usable when the parent is enabled.
    for (auto it = FBookmark.ControlsDict.cbegin(); it != FBookmark.ControlsDict.cend(); ++it)
        if (FBookmark.HasControl(it.key()))
            it.key()->setEnabled(it.value());
    if (QWidget *focused = FBookmark.FocusedControl();
        focused && focused->isVisible() && focused->isEnabled() && focused->focusPolicy() != Qt::NoFocus)
        focused->setFocus();
    FBookmark.Clear();
}

QString TImportWizardBusyState::ComposeCaption(const QString &title, const QString &profileName,
                                               const QString &progressCaption, bool preparing, bool saving)
{
    // With title "Import" and profile "Daily", preparing gives "Preparing - Daily - Import".
    // Preparing wins over saving, and both win over the progress text.
    const QString base = profileName.isEmpty() ? title : profileName + QStringLiteral(" - ") + title;
    if (preparing)
        return QStringLiteral("Preparing - ") + base;
    if (saving)
        return QStringLiteral("Saving - ") + base;
    if (!progressCaption.isEmpty())
        return progressCaption + QStringLiteral(" - ") + base;
    return base;
}
