// The LIMIT tab of the query builder: the offset (rows to skip) and the
// limit (most rows to return) of the edited layer's LIMIT clause, each a
// clickable value. A click opens a number editor; confirming writes the
// number into the engine's LIMIT component as one edit, and an empty editor
// clears that part (-1, not set). The pane shows the engine's values again
// when the engine reports the change.
#pragma once

#include "QBBaseFrame.h"

class QLabel;
class TQBPopupForm;

class TQBSQLLimitFrame : public TQBBaseFrame {
    Q_OBJECT
public:
    TQBSQLLimitFrame(QWidget *AOwner, void *QBEngineHandle);

    void PrepareShow() override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;

    void ValueLabelClick(QLabel *Sender);
    // The OK step of the number editor that the label opened.
    void EditValuePopupOKClick(TQBPopupForm *Popup);
    // Stores the value into the offset (or the limit) as one engine edit;
    // -1 clears it.
    void StoreValue(bool Offset, qint32 Value);

    QLabel *OffsetValueLabel() const { return FlaOffsetValue; }
    QLabel *LimitValueLabel() const { return FlaLimitValue; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refresh();
    void ShowValue(QLabel *Label, qint32 Value, const QString &Placeholder);

    QLabel *FlaOffset;
    QLabel *FlaOffsetValue;
    QLabel *FlaLimit;
    QLabel *FlaLimitValue;
};
