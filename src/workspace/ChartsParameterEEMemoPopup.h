// The text-with-parameters editor that the workspace window opens next to a
// text property of a chart or dashboard: a code editor holding the text,
// with the workspace's parameters offered as auto-complete words and
// coloured as keywords, and the list of those parameters beside it (a
// double-click or a drag inserts a parameter's placeholder). OK hands the
// text back through EditStringEvent; Cancel and Escape hand back nothing.
// Destroying the popup raises OnCloseEvent either way.
//
// Main thread only; the parameters are read on thread-centre threads and
// shown only while the popup lives.
#pragma once

#include "PopupForm.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;
class TChartsParameterTreeFrame;
class TEEAutoCompleteMemo;

class TChartsParameterEEMemoPopupForm : public TPopupForm {
    Q_OBJECT

public:
    using TEditStringEvent = std::function<void(QObject *sender, const QString &value)>;

    explicit TChartsParameterEEMemoPopupForm(QWidget *AOwner);

    TEEAutoCompleteMemo *EEMemo() const { return FEEMemo; }
    QLabel *MemoLabel() const { return laMemo; }
    TChartsParameterTreeFrame *ParameterList() const { return vtParameters; }
    QWidget *ParameterEmptyPanel() const { return FParameterEmptyPanel; }
    TEditStringEvent EditStringEvent;
    TNotifyEvent OnCloseEvent;

    // Whether the text may span lines: single-line mode and word wrap follow.
    bool AllowMultiLine() const { return FAllowMultiLine; }
    void SetAllowMultiLine(bool value);

    // Reads the workspace's parameters for the form service and follows its
    // object list while open.
    void PrepareShow(void *formServiceHandle);

    void btOKClick();
    void btCancelClick();

    Q_INVOKABLE void OnChartsObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void ApplyTheme() override;

private:
    void LoadParameters(bool refresh);
    void ShowEmptyPanel(bool empty, bool refresh);

    TEEAutoCompleteMemo *FEEMemo = nullptr;
    TChartsParameterTreeFrame *vtParameters = nullptr;
    QWidget *FParameterEmptyPanel = nullptr;
    void *FCSWorkspaceDesignFormHandle = nullptr;
    bool FAllowMultiLine = true;
    QLabel *laMemo = nullptr;
    QLabel *laParameter = nullptr;
    QWidget *plParameterInner = nullptr;
    QWidget *plMemoOuter = nullptr;
    QWidget *plParameterOuter = nullptr;
    QWidget *PanelBottom = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
};
