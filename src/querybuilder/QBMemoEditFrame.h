// A multi-line text editor popup with an optional remark line under it, for
// lists of values and SQL texts. Enter breaks the line; Ctrl+Enter confirms
// through the popup window.
#pragma once

#include "QBPopupFrame.h"

class QLabel;
class QPlainTextEdit;

class TQBMemoEditFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    explicit TQBMemoEditFrame(QWidget *AOwner);

    QString DefaultText() const { return FDefaultText; }
    void SetDefaultText(const QString &AValue) { FDefaultText = AValue; }
    QString Remark() const { return FRemark; }
    void SetRemark(const QString &AValue) { FRemark = AValue; }
    // The values of an "is in list" condition of the engine's dialect: the
    // text is taken only as a list of values or as one expression.
    void SetChecksValueList(void *QBEngineHandle) { FValueListEngine = QBEngineHandle; }
    // The column names after USING: the text is taken only as a list of
    // column names.
    void SetChecksColumnList(bool AValue) { FChecksColumnList = AValue; }
    // The SQL of a subquery source: the text is taken only as a SELECT
    // statement or as one expression (no ";", no comment).
    void SetChecksSubquery(void *QBEngineHandle) { FSubqueryEngine = QBEngineHandle; }
    QString ObtainText() const;
    QPlainTextEdit *Memo() const { return FmeText; }
    QLabel *RemarkLabel() const { return FlaRemark; }

    void PrepareShow() override;
    void HandleShow(QObject *Sender) override;
    bool HandleKeyPress(QObject *Sender, int &Key) override;
    bool CheckInput(QString &Error) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Relayout();
    QPlainTextEdit *FmeText;
    QWidget *FPanelBottom;
    QLabel *FlaRemark;
    QString FDefaultText;
    QString FRemark;
    void *FValueListEngine = nullptr;
    bool FChecksColumnList = false;
    void *FSubqueryEngine = nullptr;
};
