// The column popup of the SELECT, GROUP BY, ORDER BY and condition rows:
// page "Identifier" picks a field from the field tree, with an aggregate
// function below it; page "Custom" takes a free SQL expression. It answers
// with an engine column: a field column or an expression column.
#pragma once

#include "QBPopupFrame.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TQBFieldSelectionTreeFrame;

enum TQBColumnSelectionPage { cspIdentifier = 0, cspCustom = 1 };

class TQBColumnSelectionFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    TQBColumnSelectionFrame(QWidget *AOwner, void *QBEngineHandle);

    TQBColumnSelectionPage DefaultPage() const { return FDefaultPage; }
    void SetDefaultPage(TQBColumnSelectionPage AValue) { FDefaultPage = AValue; }
    void *DefaultComponentHandle() const { return FDefaultComponentHandle; }
    void SetDefaultComponentHandle(void *AValue) { FDefaultComponentHandle = AValue; }
    bool ShowAggregate() const { return FShowAggregate; }
    void SetShowAggregate(bool AValue) { FShowAggregate = AValue; }
    void SetShowWildcard(bool AValue);
    void SetShowAliasField(bool AValue);
    void SetShowAliasObject(bool AValue);
    void SetShowSelectColumnOnly(bool AValue);
    void SetSourceComponentsVector(void *AValue);
    // A condition's popup takes a custom text only when it is one expression.
    void SetChecksTypedExpression(bool AValue) { FChecksTypedExpression = AValue; }
    bool CheckInput(QString &Error) const override;

    void PrepareShow() override;
    bool HandleKeyPress(QObject *Sender, int &Key) override;
    void HandleShow(QObject *Sender) override;
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) override;
    // A field column from the identifier page, an expression column from the
    // custom page; nil when nothing is chosen.
    void *ObtainComponent();

    QTabWidget *PageControl() const { return FPageControl; }
    QComboBox *AggregateBox() const { return FcbAggregate; }
    QPlainTextEdit *CustomMemo() const { return FmeCustom; }
    TQBFieldSelectionTreeFrame *FieldTree() const { return FFieldTree; }

private:
    void FillAggregateChoices();
    void PrepareIdentifierPage(void *Component);
    void PrepareCustomPage(void *Component);

    void *FQBEngineHandle;
    QTabWidget *FPageControl;
    QWidget *FPanelAggregate;
    QLabel *FlaAggregate;
    QComboBox *FcbAggregate;
    QPlainTextEdit *FmeCustom;
    TQBFieldSelectionTreeFrame *FFieldTree;
    TQBColumnSelectionPage FDefaultPage = cspIdentifier;
    void *FDefaultComponentHandle = nullptr;
    bool FShowAggregate = false;
    bool FChecksTypedExpression = false;
};
