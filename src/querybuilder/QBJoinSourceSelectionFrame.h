// The join-source popup: the join-type list beside the source popup, so that
// a source joined to the one before it is chosen in one step. A click
// confirms the popup only once both a join type and a source are chosen.
#pragma once

#include "QBJoinTypeListFrame.h"
#include "QBSourceSelectionFrame.h"

class TQBJoinSourceSelectionFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    TQBJoinSourceSelectionFrame(QWidget *AOwner, void *QBEngineHandle);

    void SetDefaultJoinType(quint8 AValue) { FDefaultJoinType = AValue; }
    void SetDefaultCustomJoinString(const QString &AValue) { FDefaultCustomJoinString = AValue; }
    void SetDefaultComponentHandle(void *AValue) { FDefaultComponentHandle = AValue; }
    void SetDatabaseType(qint32 AValue) { FJoinTypeListFrame->SetDatabaseType(AValue); }
    bool JoinTypeSelected() const { return FJoinTypeListFrame->JoinTypeSelected(); }
    bool SourceSelected() const { return FSourceSelectionFrame->SourceSelected(); }
    TQBJoinTypeListFrame *JoinTypeListFrame() const { return FJoinTypeListFrame; }
    TQBSourceSelectionFrame *SourceSelectionFrame() const { return FSourceSelectionFrame; }

    quint8 ObtainJoinType() const { return FJoinTypeListFrame->ObtainJoinType(); }
    QString ObtainCustomJoinString() const { return FJoinTypeListFrame->ObtainCustomJoinString(); }
    void *ObtainComponent() { return FSourceSelectionFrame->ObtainComponent(); }

    void HandleClick(QObject *Sender) override;
    void PrepareShow() override;
    void HandleShow(QObject *Sender) override;
    bool HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    bool HandleKeyPress(QObject *Sender, int &Key) override;
    bool CheckInput(QString &Error) const override;
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBJoinTypeListFrame *FJoinTypeListFrame;
    TQBSourceSelectionFrame *FSourceSelectionFrame;
    quint8 FDefaultJoinType = JoinTypeUNDEF;
    QString FDefaultCustomJoinString;
    void *FDefaultComponentHandle = nullptr;
};
