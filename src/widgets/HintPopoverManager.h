// The hints of a window and its designers: each made at most once per
// control, shown and hidden with their window or tab, closed by value name
// or by control. The manager keeps entries, not popovers: a hint's owner is
// its control (it goes with the control) and it frees itself when closed;
// its destruction drops any entry left. Main thread only.
#pragma once

#include "HintPopover.h"

#include <QList>
#include <QPointer>

#include <functional>

class THintPopoverManager
{
public:
    using TCloseEvent = std::function<void(QWidget *OwnerControl)>;

    struct THintPopoverCache {
        QPointer<QWidget> OwnerForm;
        QPointer<QWidget> OwnerControl;
        QPointer<THintPopover> HintPopoverForm;
        QString RegistryValueName;
        TCloseEvent CloseEvent;
    };

    THintPopoverManager() = default;
    ~THintPopoverManager();
    THintPopoverManager(const THintPopoverManager &) = delete;
    THintPopoverManager &operator=(const THintPopoverManager &) = delete;

    // Takes AHintInfo in every case. True when a hint is made now or one is
    // already attached to the control; false without a description or when
    // the hint was shown before (its flag is set).
    bool TryCreateHint(THintPopoverInfo *AHintInfo, QWidget *AOwnerForm, QWidget *AOwnerControl,
                       bool AShowAfterCreate, TCloseEvent ACloseEvent = {});
    bool CheckHintExistByOwnerControl(QWidget *AOwnerControl) const;
    void ShowHintsInOwnerForm(QWidget *AOwnerForm, const QString &ARegistryValueName = QString());
    void HideHintsInOwnerForm(QWidget *AOwnerForm, const QString &ARegistryValueName = QString());
    // Closes every hint of that name; with AUpdateRegistry the flag is
    // written once, through the last-made hint's close image.
    void CloseHints(const QString &ARegistryValueName, bool AUpdateRegistry);
    void CloseHintByOwnerControl(QWidget *AOwnerControl, bool AUpdateRegistry);
    // As CloseHintByOwnerControl, closing the other hints of the same name
    // first without writing the flag.
    void CloseHintsByOwnerControl(QWidget *AOwnerControl, bool AUpdateRegistry);

    const QList<THintPopoverCache> &Caches() const { return FHintPopoverCaches; }

private:
    void HintPopoverDestroy(QObject *Sender);
    void HintPopoverClose(TPopover *Sender);
    static void CloseEntry(const THintPopoverCache &AEntry, bool AThroughCloseImage);

    QList<THintPopoverCache> FHintPopoverCaches;
    // The receiver of the popovers' destroyed signals, gone with the manager.
    QObject FContext;
};
