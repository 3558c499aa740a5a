// The general-design flavour of the AI query request form: the context of a
// request about the object a designer edits (its definition, its server and
// schema, whether it was ever saved) and the form in which the user writes
// the request. The answer is always a code block, a new definition of the
// object; a new query always sends the server version and the definition.
//
// The form shares the SQL-editor form's layout without its choice of answer
// kind. Main thread only.
#pragma once

#include "AIAssistantQuerySQLEditor.h"

class TAIAssistantQueryUserInfo_GeneralDesign : public TAIAssistantQueryUserInfo
{
public:
    TCMSchema *CMSchema = nullptr; // not owned
    bool IsNewForm = false;
    QString OriginalDDL;
    libkorInterface::TCCConnType ServerConnType = libkorInterface::ccUnknown;
    qint32 ServerServiceProvider = 0;
    QString ServerVersionStr;
    bool Assign(const TAIAssistantQueryUserInfo *ASource) override;
    std::unique_ptr<TAIAssistantQueryUserInfo> Clone() const override;
};

// Which attachment kinds the user can switch for a context record: the
// schema not for MongoDB and Redis, the server version and the definition
// never (a new query always sends both).
bool GeneralDesignAttachVisible(qint32 AInputType, libkorInterface::TCCConnType AConnType);
// The input types a new query starts with: the ones chosen plus the server
// version and the definition.
TCMAIAssistantQueryInputTypeSet GeneralDesignDefaultInputTypes(TCMAIAssistantQueryInputTypeSet AInputTypes);

class TAIAssistantQueryDesignForm_GeneralDesign : public TAIAssistantQueryDesignForm_SQLEditor
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryDesignForm_GeneralDesign(QWidget *AOwner = nullptr);

    TAIAssistantQueryUserInfo_GeneralDesign *UserInfo_GeneralDesign() const { return FUserInfo_GeneralDesign; }

    void SaveToDirtyQuery() override;
    void DoAfterPrepareShow() override;
    void UserInfoChanged(TAIAssistantQueryUserInfo *AUserInfo) override;
    bool ShowRequestSuggestions() override { return true; }
    QString GetRequestSuggestionTitle() override;
    void GetRequestSuggestionCaptions(QStringList &AStrings) override;
    void GetRequestSuggestionTexts(QStringList &AStrings) override;

protected:
    bool HasResponseChoice() const override { return false; }
    void UpdateAttachButtonsForUserInfo() override;

private:
    void SetNewQueryDefaults();

    TAIAssistantQueryUserInfo_GeneralDesign *FUserInfo_GeneralDesign = nullptr;
};
