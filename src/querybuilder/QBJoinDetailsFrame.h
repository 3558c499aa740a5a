// The join editor of a table-relation line: the two joined sources with a
// join-type button between them, above the join's ON condition list. The
// join-type button opens the join-type popup (never the comma join); its
// OK changes the join at once through one source modification, and the
// engine's FROM events bring the labels, the picture and the list up to
// date. Main thread only.
#pragma once

#include "QBPopupFrame.h"

class QLabel;
class QToolButton;
class QWidget;
class TQBJoinConditionFrame;

class TQBJoinDetailsFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    TQBJoinDetailsFrame(QWidget *AOwner, void *QBEngineHandle, void *JoinComponentHandle);

    void SetRelatedSourceComponentsVector(void *AValue);
    TQBJoinConditionFrame *JoinConditionFrame() const { return FJoinConditionFrame; }
    QLabel *laTableLeft() const { return FlaTableLeft; }
    QLabel *laTableRight() const { return FlaTableRight; }
    QToolButton *btJoinType() const { return FbtJoinType; }

    void PrepareShow() override;
    bool HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    void HandleShow(QObject *Sender) override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;

    void RefreshJoinDetails();
    void ShowJoinTypePopup(const QPoint &ScreenPoint);
    // Stores the join type chosen in the popup: one source modification.
    void ApplyJoinType(quint8 JoinType, const QString &CustomJoinString);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void LayoutTop();

    void *FQBEngineHandle;
    void *FJoinComponentHandle;
    QWidget *FPanelTop;
    QWidget *FPanelBottom;
    QLabel *FlaTableLeft;
    QLabel *FlaTableRight;
    QToolButton *FbtJoinType;
    TQBJoinConditionFrame *FJoinConditionFrame;
};
