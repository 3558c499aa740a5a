// The popup editor of the two bounds of an "is between" or "is not between"
// condition: each bound is one line of SQL text, handed back as an
// expression column. The frame makes no engine edit; the list that opened it
// stores the two columns into the condition. The defaults belong to the
// condition, the columns handed back to the caller.
#pragma once

#include "QBPopupFrame.h"

class QLabel;
class QLineEdit;

class TQBBetweenConditionFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    TQBBetweenConditionFrame(QWidget *AOwner, void *QBEngineHandle);

    void *DefaultComponentHandle1() const { return FDefaultComponentHandle1; }
    void SetDefaultComponentHandle1(void *AValue) { FDefaultComponentHandle1 = AValue; }
    void *DefaultComponentHandle2() const { return FDefaultComponentHandle2; }
    void SetDefaultComponentHandle2(void *AValue) { FDefaultComponentHandle2 = AValue; }

    void PrepareShow() override;
    bool HandleKeyPress(QObject *Sender, int &Key) override;
    void HandleShow(QObject *Sender) override;
    // Each bound must be one expression.
    bool CheckInput(QString &Error) const override;
    // The default when it is an expression column, edited in place; a new
    // expression column otherwise.
    void *ObtainComponentHandle1();
    void *ObtainComponentHandle2();

    QLineEdit *BeginEdit() const { return FedBegin; }
    QLineEdit *EndEdit() const { return FedEnd; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString BoundText(void *Component) const;
    void *ObtainBound(void *Default, const QLineEdit *Edit);
    void Relayout();

    QLabel *FlaBegin;
    QLineEdit *FedBegin;
    QLabel *FlaEnd;
    QLineEdit *FedEnd;
    void *FQBEngineHandle;
    void *FDefaultComponentHandle1 = nullptr;
    void *FDefaultComponentHandle2 = nullptr;
};
