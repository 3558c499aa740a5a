// The busy state of the import wizard: while background work runs, every
// control of the wizard is disabled with its state remembered and the
// hosting window's title says what is going on.
//
// Background actions may overlap (a step change while a field list is
// fetched, say), so the state counts them: the first Begin takes the
// snapshot and the last End gives it back. An action that finishes while
// another still runs changes nothing, so the wizard stays locked and cannot
// be closed until every action has ended. Main thread only.
#pragma once

#include "EnableDisableBookmark.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class TImportWizardBusyState {
public:
    // frame: the widget whose children are locked (the frame itself never is).
    explicit TImportWizardBusyState(QWidget *frame);

    // One more action runs; the first one locks the controls. Answers whether
    // this call locked them.
    bool Begin();
    // One action has ended; the last one restores the controls. Answers
    // whether this call restored them. An End without a Begin does nothing.
    bool End();
    bool IsBusy() const { return FCount > 0; }
    int Count() const { return FCount; }

    // Locks every control below the frame, children before their parent, and
    // remembers each one's own enabled state and the focused control; a
    // control already remembered keeps its first state.
    void DisableControls();
    // Gives every remembered control its state back, refocuses the control
    // that had the focus when it is still visible and enabled, and forgets.
    void RestoreControls();

    TEnableDisableBookmark &Bookmark() { return FBookmark; }

    // The hosting window's title: "{progress - |Preparing - |Saving - }
    // {profile - }title".
    static QString ComposeCaption(const QString &title, const QString &profileName, const QString &progressCaption,
                                  bool preparing, bool saving);

private:
    void DisableChildrenOf(QWidget *parent);

    QPointer<QWidget> FFrame;
    TEnableDisableBookmark FBookmark;
    int FCount = 0;
};
