// The modal "Manage Sync" dialog: which parts of the personal profile
// (connection profiles, table profiles, connection colours, starred and
// hidden connections) a cloud account synchronises. It edits the cloud's
// personal-profile settings object in the core library only when OK is
// pressed; sending the choice to the cloud is the caller's work.
//
// Each row shows a label and an on/off toggle picture whose state lives in
// the toggle's Tag (1 on, 0 off). A row whose cloud feature the instance
// does not support is hidden and keeps the state it was loaded with. Main
// thread only.
#pragma once

#include "BaseForm.h"

#include <QList>

class QLabel;
class QPushButton;
class TCMCloud;

class TPersonalProfileManageDialog : public TBaseForm
{
    Q_OBJECT

public:
    explicit TPersonalProfileManageDialog(QWidget *AOwner = nullptr);

    // The account whose settings are edited; set by the caller, not owned.
    TCMCloud *FCMCloud = nullptr;

    // Loads the toggles from the settings and lays the dialog out.
    void PrepareShow();
    // Flips the toggle that was clicked.
    void imgControlClick(QObject *Sender);
    // Writes the toggles into the settings and closes with OK.
    void btOKClick();

    // The on/off state of a toggle: 1 on, 0 off.
    static int ToggleTag(const QLabel *AToggle);

    QLabel *imgTitle = nullptr;
    QLabel *laTitle = nullptr;
    QLabel *laDescription = nullptr;
    QLabel *laConnectionProfile = nullptr;
    QLabel *imgConnectionProfile = nullptr;
    QLabel *laTableProfile = nullptr;
    QLabel *imgTableProfile = nullptr;
    QLabel *laConnectionColor = nullptr;
    QLabel *imgConnectionColor = nullptr;
    QLabel *laStarredConnection = nullptr;
    QLabel *imgStarredConnection = nullptr;
    QLabel *laHiddenConnection = nullptr;
    QLabel *imgHiddenConnection = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void LayoutControls();
    void PaintToggle(QLabel *AToggle);
    QList<QLabel *> Toggles() const;
};
