// A one-line text editor popup, for aliases and similar values. Enter
// confirms and Escape cancels through the popup window.
#pragma once

#include "QBPopupFrame.h"

class QLineEdit;

class TQBTextEditFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    explicit TQBTextEditFrame(QWidget *AOwner);

    QString DefaultText() const { return FDefaultText; }
    void SetDefaultText(const QString &AValue) { FDefaultText = AValue; }
    void SetNumbersOnly(bool AValue);
    QString ObtainText() const;
    QLineEdit *Edit() const { return FedText; }

    void PrepareShow() override;
    void HandleShow(QObject *Sender) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *FedText;
    QString FDefaultText;
};
