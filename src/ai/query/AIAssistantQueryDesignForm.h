// TAIAssistantQueryDesignForm: the base of the request form of an AI query
// ("AI Action"), embedded in the AI query manager. The user writes the
// request, picks the AI configuration it runs with and saves it; the form
// keeps the query's working copy through a design form service of the core
// library, tracks changes, asks to save on close and saves on a thread-centre
// thread. The flavours (one per use case) lay the controls out and write
// their own fields into the query.
//
// Main thread only; the save call runs on a worker and comes back through
// the thread centre, doing nothing once the form is gone.
#pragma once

#include "AIAssistantQueryWidgets.h"
#include "LibkorBaseForm.h"

#include <QStringList>

#include <functional>

class QLabel;
class TAIAssistantChatOptionPanel;
class TAIAssistantComboBox;
class TCMAIAssistantQuery;
class TTextHintMemo;

// Success 0, FailObjectExist 1, Fail 2, Cancelled 3.
using TAIAssistantQuerySaveEvent = std::function<void(QObject *Sender, int SaveResult)>;

// The dialogs of the request form, replaceable for tests.
struct TAIAssistantQueryDesignDialogs {
    std::function<int(const QString &AMessage)> AskSaveChanges;
    std::function<int(const QString &ATitle, const QString &APrompt, QString &AValue)> InputTextForSave;
};
void SetAIAssistantQueryDesignDialogs(const TAIAssistantQueryDesignDialogs &ADialogs);

class TAIAssistantQueryDesignForm : public TLibkorBaseForm
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryDesignForm(QWidget *AOwner = nullptr);
    ~TAIAssistantQueryDesignForm() override;

    TAIAssistantComboBox *cbConfig;
    TTextHintMemo *meRequest;
    TAIAssistantQueryExpandCollapseButton *btExpandCollapse;

    libkorInterface::TCMAIAssistantQueryUseCase UseCase() const { return FUseCase; }
    bool PrepareShowDone() const { return FPrepareShowDone; }
    bool Saving() const { return FSaving; }
    TAIAssistantQueryUserInfo *UserInfo() const { return FUserInfo; }

    // OnClose: the form asks its host to close it (after a save it was
    // asked to make on closing).
    std::function<void(QObject *)> OnClose, OnConfigChange, OnControlChange, OnPrepareShowDone, OnRequestAskAI, OnSaveBegin;
    TAIAssistantQuerySaveEvent OnSaveEnd;

    // ---- Virtual operations
    virtual void ControlChange(QObject *Sender);
    virtual void SaveToDirtyQuery() {}
    virtual void DoAfterPrepareShow();
    virtual void UserInfoChanged(TAIAssistantQueryUserInfo *AUserInfo) { Q_UNUSED(AUserInfo); }
    virtual bool ShowRequestSuggestions() { return false; }
    virtual int GetMaxRequestSuggestionCount() { return 2; }
    virtual QString GetRequestSuggestionTitle() { return QString(); }
    virtual void GetRequestSuggestionCaptions(QStringList &AStrings) { Q_UNUSED(AStrings); }
    virtual void GetRequestSuggestionTexts(QStringList &AStrings) { Q_UNUSED(AStrings); }
    // The working copy with the controls written in (custom queries) and its
    // caches refreshed; nil before preparation.
    virtual TCMAIAssistantQuery *GetDirtyQuery();
    TCMAIAssistantQuery *DirtyQuery() { return GetDirtyQuery(); }
    virtual void RequestAskAI();
    virtual void SetUserInfo(TAIAssistantQueryUserInfo *AValue);
    virtual void UpdateConfigList();
    virtual int AskSave();
    virtual bool NeedAskSave();
    virtual void SaveAIAssistantQuery(bool SaveAs);
    virtual void SetDefaultFocus();
    virtual bool CanAskAI() { return true; }

    // The suggestions: bubbles that fill the empty request box.
    void BuildRequestSuggestions();
    void LayoutRequestSuggestions();
    void UpdateRequestSuggestionVisibility();
    void CreateRequestSuggestionPanel();
    QList<TAIAssistantChatOptionPanel *> RequestSuggestionBubbles() const { return FRequestSuggestionBubbleList; }

    void cbConfigChange(QObject *Sender);
    void meRequestChange();

    void *GetContextObjectHandle() override;
    libkorInterface::TCMObjectType GetDesignObjectType() override { return libkorInterface::AIAssistantQuery; }
    // Asks whether the window may close now, as closing would.
    bool CloseQuery() override { return TLibkorBaseForm::CloseQuery(); }

protected:
    // One of the core library's suggestion lists (captions or full texts)
    // for the working copy; empty before preparation.
    void ObtainRequestSuggestionList(libkorInterface::TCMMiscInfo AKind, bool AIsNewForm, QStringList &AStrings);

    void FormCloseQuery(bool &CanClose) override;
    void DoPrepareShowDone() override;
    void BuildTitleCaption() override {}
    void SetupSaveMessages() override {}
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    TCMAIAssistantQuery *FDirtyQuery = nullptr;
    bool FPrepareShowDone = false;
    bool FSaving = false;
    libkorInterface::TCMAIAssistantQueryUseCase FUseCase = libkorInterface::AIAssistantQueryUseCaseUnknown;
    TAIAssistantQueryUserInfo *FUserInfo = nullptr;
    QFrame *plRequestSuggestion = nullptr;
    QLabel *laRequestSuggestion = nullptr;
    QList<TAIAssistantChatOptionPanel *> FRequestSuggestionBubbleList;

private:
    void RequestSuggestionClick(TAIAssistantChatOptionPanel *ABubble);
    void SizeRequestSuggestions(int maxW);
    QList<QList<TAIAssistantChatOptionPanel *>> RequestSuggestionRows(int maxW, int g) const;
    void PlaceRequestSuggestionRows(const QList<QList<TAIAssistantChatOptionPanel *>> &rows, int contentW, int g);
};
