/*
 * Adapts the SQL-editor result panel to a designer's object by changing what a query sends, which
 * original the answer is set against and which buttons show. The base class does the layout and
 * calls the overrides here for that data. They read the typed pointer that UserInfoChanged derives
 * from the panel's user info, and fall back to an empty or unknown value while it is null.
 */
#include "AIAssistantQueryPanelGeneralDesign.h"

#include "AIAssistantQueryManager.h"
#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "Localization.h"

#include <QLabel>

using namespace libkorInterface;

TAIAssistantQueryInputs ObtainGeneralDesignInputs(TCMAIAssistantQueryInputTypeSet AInputTypes,
                                                  const TAIAssistantQueryUserInfo_GeneralDesign &AInfo)
{
    TAIAssistantQueryInputs inputs;
    if (!CoreFacade)
        return inputs;
    // Input types double as bit positions in the set, so type 3 is tested with 1u << 3 = 8.
    for (qint32 type = 0; type <= 8; ++type) {
        if ((AInputTypes & (1u << type)) == 0)
            continue;
        switch (type) {
        case AIAssistantQueryInputTypeAttachSchemas:
            // Without a schema the input is left out rather than sent as null.
            if (void *schema = ObtainSchemaInputVariant(AInfo.CMSchema))
                inputs.append({type, schema});
            break;
        case AIAssistantQueryInputTypeServerVersion:
            inputs.append({type, CoreFacade->variantCreateString(ObtainServerInputText(
                                     AInfo.ServerConnType, AInfo.ServerServiceProvider, AInfo.ServerVersionStr))});
            break;
        case AIAssistantQueryInputTypeOriginalDDL:
            inputs.append({type, CoreFacade->variantCreateString(AInfo.OriginalDDL)});
            break;
        default: break;
        }
    }
    inputs.append({qint32(AIAssistantQueryInputTypeIsNewObject), CoreFacade->variantCreateBool(AInfo.IsNewForm)});
    return inputs;
}

TSQLEditorResultButtons ObtainGeneralDesignResultButtons(const TSQLEditorResultFacts &AFacts)
{
    TSQLEditorResultFacts facts = AFacts;
    // The base rule lets this flag turn Back on and Edit off, so it is cleared before the rule
    // runs, not after.
    facts.CompareOrPreview = false;
    TSQLEditorResultButtons shown = ObtainSQLEditorResultButtons(facts);
    shown.NewQuery = false;
    shown.ApplyMenu = false;
    shown.Continue = false;
    return shown;
}

TAIAssistantQueryPanel_GeneralDesign::TAIAssistantQueryPanel_GeneralDesign(QWidget *AOwner)
    : TAIAssistantQueryPanel_SQLEditor(AOwner)
{
    setObjectName(QStringLiteral("AIAssistantQueryPanel_GeneralDesign"));
    // The base constructor has already put its own wording on these three labels, so they are
    // replaced after it has run.
    laResultCompareLeft->setText(Localization::rsAIActionOriginalDDL);
    laResultCompareRight->setText(Localization::rsAIActionSuggestedDDL);
    laResultPreview->setText(Localization::rsAIActionSuggestedDDL);
}

QString TAIAssistantQueryPanel_GeneralDesign::OriginalText() const
{
    return FUserInfo_GeneralDesign ? FUserInfo_GeneralDesign->OriginalDDL : QString();
}

TSQLEditorResultButtons TAIAssistantQueryPanel_GeneralDesign::ResultButtons() const
{
    return ObtainGeneralDesignResultButtons(ResultFacts());
}

TCCConnType TAIAssistantQueryPanel_GeneralDesign::ContextConnType() const
{
    return FUserInfo_GeneralDesign ? FUserInfo_GeneralDesign->ServerConnType : ccUnknown;
}

void TAIAssistantQueryPanel_GeneralDesign::UserInfoChanged()
{
    // The base keeps its own typed pointer to the same object. The cast below gives null for a
    // user info of another kind, which the other overrides test for.
    TAIAssistantQueryPanel_SQLEditor::UserInfoChanged();
    FUserInfo_GeneralDesign = dynamic_cast<TAIAssistantQueryUserInfo_GeneralDesign *>(FUserInfo.get());
}

TAIAssistantQueryInputs TAIAssistantQueryPanel_GeneralDesign::ObtainInputDict()
{
    if (!FQuery)
        return {};
    // Stands in when no general-design info is set, so the query still gets its list of inputs.
    const TAIAssistantQueryUserInfo_GeneralDesign empty;
    return ObtainGeneralDesignInputs(FQuery->InputTypes_Cache(), FUserInfo_GeneralDesign ? *FUserInfo_GeneralDesign : empty);
}

void RegisterGeneralDesignAIQueryFlavour()
{
    TAIAssistantQueryFlavour flavour;
    flavour.CreateDesign = [](QWidget *AOwner) -> TAIAssistantQueryDesignForm * {
        return TBaseForm::Create<TAIAssistantQueryDesignForm_GeneralDesign>(AOwner);
    };
    flavour.CreatePanel = [](QWidget *AOwner) -> TAIAssistantQueryPanel * {
        return new TAIAssistantQueryPanel_GeneralDesign(AOwner);
    };
    RegisterAIAssistantQueryFlavour(AIAssistantQueryUseCaseGeneralDesign, flavour);
}
