// The general-design flavour of the AI query result panel: the answer's
// code block, a new definition of the designer's object, is shown side by
// side with the object's definition (the differences marked) or alone. It
// has no chat view, no choice of how to apply and no conversion: Apply
// closes the panel, and the designer reads the code block and makes it the
// object's definition.
//
// It shares the SQL-editor panel's pages, editors, commands and remembered
// settings. Main thread only.
#pragma once

#include "AIAssistantQueryGeneralDesign.h"
#include "AIAssistantQueryPanelSQLEditor.h"

// The inputs a general-design query sends, in input-type order: the schema
// (only with one), the server text (always, empty for an unknown server),
// the definition; then, for every query, whether the object is new.
TAIAssistantQueryInputs ObtainGeneralDesignInputs(TCMAIAssistantQueryInputTypeSet AInputTypes,
                                                  const TAIAssistantQueryUserInfo_GeneralDesign &AInfo);
// Which commands show: those of the SQL-editor panel without the chat's,
// the conversion's and the apply menu.
TSQLEditorResultButtons ObtainGeneralDesignResultButtons(const TSQLEditorResultFacts &AFacts);

// Makes the general-design request form and result panel the flavour of the
// general-design use case.
void RegisterGeneralDesignAIQueryFlavour();

class TAIAssistantQueryPanel_GeneralDesign : public TAIAssistantQueryPanel_SQLEditor
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryPanel_GeneralDesign(QWidget *AOwner = nullptr);

    TAIAssistantQueryUserInfo_GeneralDesign *UserInfo_GeneralDesign() const { return FUserInfo_GeneralDesign; }

    QString OriginalText() const override;
    TSQLEditorResultButtons ResultButtons() const override;
    libkorInterface::TCCConnType ContextConnType() const override;
    void UserInfoChanged() override;
    TAIAssistantQueryInputs ObtainInputDict() override;

protected:
    bool ShowsAnswerText() const override { return false; }

private:
    TAIAssistantQueryUserInfo_GeneralDesign *FUserInfo_GeneralDesign = nullptr;
};
