// TAskDeleteDialogForm: the modal question before an irreversible operation
// on database objects (delete, delete the body, empty, truncate, purge a
// recycle bin). It names the single object or counts them, offers a
// cascade row and a foreign-key-checks row where the objects call for them,
// and, with UseSafeConfirm, keeps the confirm button disabled until the
// safety box is ticked. It changes nothing itself: after OK the caller
// carries out the operation with IsDropCascade and FKeyChecks.
//
// PrepareShow lays the window out on the main thread and fetches the
// entries of the two option boxes from the core library on a thread-centre
// thread; each list and the closing step reach the window on the main
// thread only while it is alive, so closing it early is safe. Failures of
// the fetches are reported by the core library itself; the boxes then keep
// whatever list came back.
#pragma once

#include "AskDeleteRules.h"
#include "BaseForm.h"

#include <QList>

#include <functional>

class QLabel;
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;

class TAskDeleteDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TAskDeleteDialogForm(QWidget *AOwner = nullptr);
    ~TAskDeleteDialogForm() override;

    TAskDeleteType AskDeleteType() const { return FAskDeleteType; }
    void SetAskDeleteType(TAskDeleteType AValue) { FAskDeleteType = AValue; }
    // The objects (not owned); setting copies the list.
    const QList<TCMBase *> &CMBaseList() const { return FCMBaseList; }
    void SetCMBaseList(const QList<TCMBase *> &AValue);
    bool UseSafeConfirm() const { return FUseSafeConfirm; }
    void SetUseSafeConfirm(bool AValue) { FUseSafeConfirm = AValue; }

    // Nothing for an empty list; otherwise lays out, disables the window and
    // starts loading the option boxes.
    void PrepareShow();

    bool IsDropCascade() const;
    libkorInterface::TCMForeignKeyChecksType FKeyChecks() const;

    TButton *btOK;
    TButton *btCancel;
    QLabel *imgIcon;
    TLabel *laMessage;
    TCheckBox *ckConfirm;
    TLabel *laDropCascade;
    TComboBox *cbDropCascade;
    TLabel *laFKeyChecks;
    TComboBox *cbFKeyChecks;

    // The control that takes the focus once preparation ends.
    QWidget *DefaultActiveControl() const { return FDefaultActiveControl; }

protected:
    void FormCreate() override;

private:
    void LayoutControls();
    // Places an option row at y and moves right and y past it.
    void LayoutOptionRow(TLabel *ALabel, TComboBox *ABox, const QString &ACaption, int &right, int &y);
    void UpdateCaption();
    void UpdateOKButton();
    void ckConfirmClick();
    // The background step: fetches the option lists the objects call for.
    std::function<void()> ObtainMiscProc();

    QList<TAskDeleteObjectFacts> Facts() const;

    TAskDeleteType FAskDeleteType = adtDeleteObject;
    QList<TCMBase *> FCMBaseList;
    QList<TAskDeleteObjectFacts> FFacts;
    bool FUseSafeConfirm = true;
    QString FStatusCap;
    QWidget *FDefaultActiveControl = nullptr;
};

// Where the dialog reads the facts of its objects; tests replace it.
// Returns the previous one; an empty function restores the default.
using TAskDeleteFactsSource = std::function<TAskDeleteObjectFacts(TCMBase *)>;
TAskDeleteFactsSource SetAskDeleteFactsSource(TAskDeleteFactsSource ASource);
