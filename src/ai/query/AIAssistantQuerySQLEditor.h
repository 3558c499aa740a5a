// The SQL-editor flavour of the AI query request form: the context of a
// request about a code editor's text (TAIAssistantQueryUserInfo_SQLEditor)
// and the form in which the user writes the request, chooses a code or a
// natural-language answer and what goes with it (the selected text, the
// whole text, the schema, the server version).
//
// The selected-text input always follows the editor's selection for a new
// query; the all-text input keeps the choice the user clicked. Main thread
// only; the options observer queues its work and checks that the form
// still lives.
#pragma once

#include "AIAssistantQueryDesignForm.h"
#include "CMAIAssistantQuery.h"
#include "KorMiscAIQueryLists.h"

class QComboBox;
class QLabel;
class TCMSchema;
class TZelmoraHint;

class TAIAssistantQueryUserInfo_SQLEditor : public TAIAssistantQueryUserInfo
{
public:
    TAIAssistantQueryUserInfo_SQLEditor() = default;
    TCMSchema *CMSchema = nullptr; // not owned
    QString Error;
    QString FullText;
    QString SelectedText;
    qint64 SelectionLength = 0;
    libkorInterface::TCCConnType ServerConnType = libkorInterface::ccUnknown;
    qint32 ServerServiceProvider = 0;
    QString ServerVersionStr;
    bool Assign(const TAIAssistantQueryUserInfo *ASource) override;
    std::unique_ptr<TAIAssistantQueryUserInfo> Clone() const override;
};

// The input types of a new query after the editor's selection changed:
// selected text follows the selection, all text is the user's once clicked.
TCMAIAssistantQueryInputTypeSet SQLEditorDefaultInputTypes(TCMAIAssistantQueryInputTypeSet AInputTypes,
                                                           qint64 ASelectionLength,
                                                           TCMAIAssistantQueryInputTypeSet AClickedTypes);
// The description of an attachment kind of the SQL editor; empty for others.
QString ObtainAttachTypeHint(qint32 AInputType);
// Whether a schema can be attached for a connection type (not for MongoDB
// and Redis).
bool SchemaAttachable(libkorInterface::TCCConnType AConnType);
// The attachment kinds of a query, caption and input type, as the core
// library lists them under the query's handle; empty for nil.
QList<QPair<QString, qint32>> ObtainAIQueryAttachTypes(void *AQueryHandle, bool ARefresh);

class TAIAssistantQueryDesignForm_SQLEditor : public TAIAssistantQueryDesignForm
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryDesignForm_SQLEditor(QWidget *AOwner = nullptr);
    ~TAIAssistantQueryDesignForm_SQLEditor() override;

    QWidget *plMain;
    QLabel *laTitle;
    QFrame *plRequest;
    QLabel *laAIResponse;
    QComboBox *cbAIResponse;
    QLabel *imgAIResponse;
    QWidget *plAttach;
    QLabel *laAttach;
    TZelmoraHint *hiAIResponse;

    const QList<TAIAssistantQueryAttachButton *> &AttachButtons() const { return FAttachButtonList; }
    TAIAssistantQueryAttachButton *AttachButtonOf(qint32 AInputType) const;
    TCMAIAssistantQueryInputTypeSet DirtyInputTypeSet() const { return FDirtyInputTypeSet; }
    TAIAssistantQueryUserInfo_SQLEditor *UserInfo_SQLEditor() const { return FUserInfo_SQLEditor; }

    void ApplyTheme() override;
    void SetupControls() override;
    void ObjectToControl() override;
    void SaveToDirtyQuery() override;
    void DoAfterPrepareShow() override;
    void UserInfoChanged(TAIAssistantQueryUserInfo *AUserInfo) override;
    void SetDefaultFocus() override;

    void cbAIResponseChange();
    void AttachButtonChecked(QObject *Sender);
    Q_INVOKABLE void OnCMOptionsChanged(QObject *Observer, const QString &NotificationName, void *Subject,
                                        void *CCUserInfo, void *UIUserInfo);

protected:
    // What a flavour changes of this form: whether the user chooses between
    // a code and a text answer, and which attachment buttons show for the
    // context record.
    virtual bool HasResponseChoice() const { return true; }
    virtual void UpdateAttachButtonsForUserInfo();

    void FormDestroy() override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void hideEvent(QHideEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void SetupTexts();
    void ApplyDefaultInputTypes();

    QList<TAIAssistantQueryAttachButton *> FAttachButtonList;
    TCMAIAssistantQueryInputTypeSet FDirtyInputTypeSet = 0;
    TAIAssistantQueryUserInfo_SQLEditor *FUserInfo_SQLEditor = nullptr;
};
