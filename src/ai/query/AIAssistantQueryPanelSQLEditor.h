// The SQL-editor flavour of the AI query result panel. Before a conversion
// runs it shows the query page (the database type and version to convert
// into); the answer is then shown side by side with the editor's text (the
// differences marked), as a preview of the code alone, or, for a natural
// language answer, as the chat of the query session. Apply writes nothing:
// it records how the host is to apply the code block (replace all, replace
// the selection, insert at the caret, append) and closes the panel; the
// host changes its editor. "Continue in New Chat" hands the session to the
// AI chat.
//
// The comparison's "Diff" and word-wrap switches are kept under "\AIAction"
// of the application's settings. Main thread only; the continue call runs
// on a thread-centre worker that touches no control.
#pragma once

#include "AIAssistantQueryPanel.h"
#include "AIAssistantQuerySQLEditor.h"

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TAIAssistantChatSessionPanel;
class TAIAssistantComboBox;
class TCMAIAssistantChatSession;
class TZelmoraComboBox;
class QComboBox;

enum TAIAssistantQueryApplyType { aqatUnknown = 0, aqatAppend, aqatInsert, aqatReplaceAll, aqatReplaceSelected };

// The first code block of the first response of a chat session that holds
// one, its line breaks made CR LF; empty for nil or none.
QString ObtainFirstCodeBlockOfSession(void *ASessionHandle);

// The server-version input: the product name of the connection type and the
// version, trimmed; empty for an unknown connection type.
QString ObtainServerInputText(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider, const QString &AVersion);
// The schema input: a list holding a weak pointer to the schema; nil
// without a schema.
void *ObtainSchemaInputVariant(TCMSchema *ASchema);

// Which commands of the result page show, from what the page holds.
struct TSQLEditorResultFacts {
    libkorInterface::TCMAIAssistantQueryType QueryType = libkorInterface::AIAssistantQueryTypeUnknown;
    bool HasCode = false;         // a code block is compared or previewed
    bool CompareOrPreview = false; // a block picked in the chat view
    bool IsHistory = false;
    bool HasRequestForm = false;
};
struct TSQLEditorResultButtons {
    bool Compare, Save, Edit, Back, NewQuery, Apply, ApplyMenu, Continue;
};
TSQLEditorResultButtons ObtainSQLEditorResultButtons(const TSQLEditorResultFacts &AFacts);

// Makes the SQL-editor request form and result panel the flavour of the
// SQL-editor use case.
void RegisterSQLEditorAIQueryFlavour();

class TAIAssistantQueryPanel_SQLEditor : public TAIAssistantQueryPanel
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryPanel_SQLEditor(QWidget *AOwner = nullptr);
    ~TAIAssistantQueryPanel_SQLEditor() override;

    // ---- The query page of a conversion
    QWidget *plQuery;
    QWidget *plQueryConvertSQL;
    QLabel *laQueryConvertSQLTitle;
    QComboBox *cbQueryConvertSQLConnType;
    QLineEdit *edQueryConvertSQLServerVersion;
    QPushButton *btQueryConvertSQL;
    QPushButton *btQueryConvertSQLCancel;

    // ---- The result page
    QWidget *plResult;
    QWidget *plResultTop;
    QLabel *laResultTopTitle;
    TAIAssistantComboBox *cbResultTopConfig;
    QLineEdit *edResultTopRequest;
    QFrame *plResultTopSeparator;
    QWidget *plResultCompare;
    QFrame *plResultCompareSeparator;
    QLabel *laResultCompareLeft;
    QWidget *plResultCompareLeft;
    QLabel *laResultCompareRight;
    QWidget *plResultCompareRight;
    QWidget *plResultPreview;
    QLabel *laResultPreview;
    QWidget *plResultPreviewContainer;
    QWidget *plResultText;
    QWidget *plResultTextSession;
    QLabel *laResultTextRemark;
    QWidget *plResultBottom;
    QToolButton *btResultBottomCompare;
    QToolButton *btResultBottomSave;
    QPushButton *btResultBottomEdit;
    QPushButton *btResultBottomBack;
    QPushButton *btResultBottomNewQuery;
    QToolButton *btResultBottomApply;
    QPushButton *btResultBottomContinue;
    QPushButton *btResultBottomClose;
    // The attachment chips beside the request, made on the first result.
    const QList<QWidget *> &AttachmentChips() const { return FAttachmentPanelList; }
    QMenu *pmSave;
    QMenu *pmApply;
    QAction *miApplyReplaceAll;
    QAction *miApplyReplaceSelected;
    QAction *miApplyInsert;
    QAction *miApplyAppend;
    QMenu *pmEEMemo;
    QAction *miEEMemoCopy;
    QAction *miEEMemoSelectAll;
    QAction *miEEMemoDiff;
    QAction *miEEMemoWordWrap;
    TAIAssistantQueryEEMemo *eeResultCompareLeft = nullptr;
    TAIAssistantQueryEEMemo *eeResultCompareRight = nullptr;
    TAIAssistantQueryEEMemo *eeResultPreview = nullptr;
    TAIAssistantChatSessionPanel *FQuerySessionPanel = nullptr;

    TCMAIAssistantChatSession *QuerySession() const { return FQuerySession.get(); }
    TAIAssistantQueryApplyType ResultApplyType() const { return FResultApplyType; }
    TAIAssistantQueryApplyType ResultApplyTypeDefault() const { return FResultApplyTypeDefault; }
    void SetResultApplyTypeDefault(TAIAssistantQueryApplyType AValue);
    QString ResultCodeBlock() const { return FResultCodeBlock; }
    TAIAssistantQueryUserInfo_SQLEditor *UserInfo_SQLEditor() const { return FUserInfo_SQLEditor; }
    bool Diff() const { return FDiff; }
    bool WordWrap() const { return FWordWrap; }
    bool HasCode() const;
    // The text the left comparison editor shows: the selected text when the
    // query sends it and there is one, else the whole text when sent, else
    // nothing.
    virtual QString OriginalText() const;
    // The server text sent as the server-version input: the chosen target of
    // a conversion ("caption version", trimmed), else the editor's server.
    QString ObtainServerText() const;

    // ---- Overrides
    QSize GetDefaultSize() override;
    QSize GetMaximumSize() override;
    QSize GetMinimumSize() override;
    void IsHistoryChanged() override;
    void StateChanged() override;
    void UserInfoChanged() override;
    TAIAssistantQueryInputs ObtainInputDict() override;
    void Closing() override;
    void PrepareShow() override;
    void SetDefaultFocus() override;
    QPushButton *CancelButton() override;
    void ApplyTheme();

    TSQLEditorResultFacts ResultFacts() const;
    // Which commands show; a flavour may offer fewer.
    virtual TSQLEditorResultButtons ResultButtons() const;
    // The connection type whose editor options the result editors take.
    virtual libkorInterface::TCCConnType ContextConnType() const;
    bool IsBackVisible() const;
    bool IsEditVisible() const;
    bool IsSaveVisible() const;
    void SetupStateControls();
    void GoBack();
    void NewQuery();
    void ContinueInNewChat();
    // The code block picked in the chat view, compared or previewed.
    void ShowCodeBlock(const QString &ACode);

    // ---- Handlers
    void btResultBottomCompareClick();
    void btResultBottomApplyClick();
    void btResultBottomCloseClick();
    void ApplyWith(TAIAssistantQueryApplyType AType);
    void miEEMemoDiffClick();
    void miEEMemoWordWrapClick();
    void btQueryConvertSQLClick();
    void cbQueryConvertSQLConnTypeChange();
    // Text in the type box chooses the item it names, or none.
    void cbQueryConvertSQLConnTypeTextChanged(const QString &AText);
    Q_INVOKABLE void OnCMOptionsChanged(QObject *Observer, const QString &NotificationName, void *Subject,
                                        void *CCUserInfo, void *UIUserInfo);

protected:
    // A text answer (or an answer without code) shows the chat; a flavour
    // without that view shows only the top area and the commands.
    virtual bool ShowsAnswerText() const { return true; }
    void SetupTexts();

    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct TResultLayout;

    void BuildQueryPage();
    void BuildResultPage();
    void BuildResultMenus();
    void ConnectResultButtons();
    bool PageSizesPanel();
    void SetupResultControls();
    void MakeAttachmentChips(libkorInterface::TCCConnType AConnType, bool ADark);
    void SizeResultButtons(const TResultLayout &ALayout);
    void LayoutResultTitle(const TResultLayout &ALayout);
    void LayoutResultRequest(const TResultLayout &ALayout);
    void LayoutResultBottom(const TResultLayout &ALayout);
    void SetupResultCompareControls();
    void SetupResultPreviewControls();
    void SetupResultTextControls();
    void SetupQueryControls();
    void SetupConvertSQLControls();
    TAIAssistantQueryEEMemo *MakeResultEditor(QWidget *AParent, libkorInterface::TCCConnType AConnType);
    libkorInterface::TCCConnType PreviewConnType() const;
    void RunComparison();
    void PopupEditorMenu(TAIAssistantQueryEEMemo *AEditor, const QPoint &AGlobalPos);
    void DoContinueInNewChat();
    void LoadSettings();
    void SaveSettings();

    QList<QWidget *> FAttachmentPanelList;
    bool FCloseWithContinueInNewChat = false;
    bool FCompareOrPreview = false;
    std::unique_ptr<TCMAIAssistantChatSession> FQuerySession;
    TAIAssistantQueryApplyType FResultApplyType = aqatUnknown;
    TAIAssistantQueryApplyType FResultApplyTypeDefault = aqatUnknown;
    QString FResultCodeBlock;
    QString FAppliedCompareLeft, FAppliedCompareRight, FAppliedPreview;
    TAIAssistantQueryUserInfo_SQLEditor *FUserInfo_SQLEditor = nullptr;
    TAIAssistantQueryEEMemo *FPopupEditor = nullptr;
    bool FDiff = true;
    bool FWordWrap = true;
};
