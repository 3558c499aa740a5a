/*
 * Holds the context of an AI request made from a designer and sets up the form that writes it. The
 * context record is copied through Assign and Clone; the form keeps a typed pointer to the record
 * it is given and reads the connection type and the new-object flag from it. DoAfterPrepareShow
 * and, once the form is prepared, UserInfoChanged lead to SetNewQueryDefaults, which stores the
 * form in the dirty query, adds the fixed input types and loads the controls again. Without a
 * record or a query handle that step does nothing.
 */
#include "AIAssistantQueryGeneralDesign.h"

#include "CMAIAssistantQuery.h"
#include "KorMiscAIQueryLists.h"
#include "Localization.h"
#include "TextHintMemo.h"

#include <QComboBox>

using namespace libkorInterface;

namespace {

// Input type n becomes bit n, so type 3 gives 8. AType must lie between 0 and 31, the width of the
// shifted value.
constexpr TCMAIAssistantQueryInputTypeSet bit(qint32 AType) { return TCMAIAssistantQueryInputTypeSet(1u << AType); }

} // namespace

bool TAIAssistantQueryUserInfo_GeneralDesign::Assign(const TAIAssistantQueryUserInfo *ASource)
{
    // A null source or one of another kind leaves these fields as they were, and just the base
    // part is assigned.
    if (const auto *source = dynamic_cast<const TAIAssistantQueryUserInfo_GeneralDesign *>(ASource)) {
        CMSchema = source->CMSchema;
        IsNewForm = source->IsNewForm;
        OriginalDDL = source->OriginalDDL;
        ServerConnType = source->ServerConnType;
        ServerServiceProvider = source->ServerServiceProvider;
        ServerVersionStr = source->ServerVersionStr;
    }
    return TAIAssistantQueryUserInfo::Assign(ASource);
}

std::unique_ptr<TAIAssistantQueryUserInfo> TAIAssistantQueryUserInfo_GeneralDesign::Clone() const
{
    auto copy = std::make_unique<TAIAssistantQueryUserInfo_GeneralDesign>();
    // Cloning goes through Assign, so a new field has to be added there to reach the copy.
    copy->Assign(this);
    return copy;
}

bool GeneralDesignAttachVisible(qint32 AInputType, TCCConnType AConnType)
{
    switch (AInputType) {
    case AIAssistantQueryInputTypeAttachSchemas: return SchemaAttachable(AConnType);
    case AIAssistantQueryInputTypeServerVersion:
    case AIAssistantQueryInputTypeOriginalDDL: return false;
    default: return true;
    }
}

TCMAIAssistantQueryInputTypeSet GeneralDesignDefaultInputTypes(TCMAIAssistantQueryInputTypeSet AInputTypes)
{
    return AInputTypes | bit(AIAssistantQueryInputTypeServerVersion) | bit(AIAssistantQueryInputTypeOriginalDDL);
}

TAIAssistantQueryDesignForm_GeneralDesign::TAIAssistantQueryDesignForm_GeneralDesign(QWidget *AOwner)
    : TAIAssistantQueryDesignForm_SQLEditor(AOwner)
{
    setObjectName(QStringLiteral("AIAssistantQueryDesignForm_GeneralDesign"));
    FUseCase = AIAssistantQueryUseCaseGeneralDesign;
    meRequest->SetTextHint(Localization::rsAIFillInstructionsHint);
    // findData gives -1 when the box has no such entry; the selection then stays.
    const int code = cbAIResponse->findData(int(AIAssistantQueryResultTypeCodeBlock));
    if (code >= 0)
        cbAIResponse->setCurrentIndex(code);
}

void TAIAssistantQueryDesignForm_GeneralDesign::UpdateAttachButtonsForUserInfo()
{
    if (!FUserInfo_GeneralDesign)
        return;
    for (TAIAssistantQueryAttachButton *button : AttachButtons())
        button->setVisible(GeneralDesignAttachVisible(button->property("InputType").toInt(),
                                                      FUserInfo_GeneralDesign->ServerConnType));
}

void TAIAssistantQueryDesignForm_GeneralDesign::SaveToDirtyQuery()
{
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle)
        return;
    // The base goes first, so that the result type and use case set below have the last word.
    TAIAssistantQueryDesignForm_SQLEditor::SaveToDirtyQuery();
    // Whatever the query held before, a designer's query answers with code.
    FDirtyQuery->SetResultType(AIAssistantQueryResultTypeCodeBlock);
    FDirtyQuery->SetUseCases(TCMAIAssistantQueryUseCaseSet(1u << AIAssistantQueryUseCaseGeneralDesign));
}

void TAIAssistantQueryDesignForm_GeneralDesign::SetNewQueryDefaults()
{
    if (!FUserInfo_GeneralDesign || !FDirtyQuery || !FDirtyQuery->FCCHandle || !IsNewDesignForm())
        return;
    // Stored before ObjectToControl reloads the controls, or the reload would lose what they hold
    // now.
    SaveToDirtyQuery();
    FDirtyQuery->SetInputTypes(GeneralDesignDefaultInputTypes(FDirtyQuery->GetInputTypes()));
    ObjectToControl();
}

void TAIAssistantQueryDesignForm_GeneralDesign::DoAfterPrepareShow()
{
    // Named explicitly, this call passes over the direct base,
    // TAIAssistantQueryDesignForm_SQLEditor.
    TAIAssistantQueryDesignForm::DoAfterPrepareShow();
    if (IsNewDesignForm()) {
        SetNewQueryDefaults();
        if (meRequest->isVisible() && meRequest->isEnabled())
            meRequest->setFocus();
    }
}

void TAIAssistantQueryDesignForm_GeneralDesign::UserInfoChanged(TAIAssistantQueryUserInfo *AUserInfo)
{
    TAIAssistantQueryDesignForm::UserInfoChanged(AUserInfo);
    FUserInfo_GeneralDesign = dynamic_cast<TAIAssistantQueryUserInfo_GeneralDesign *>(AUserInfo);
    // Before the first preparation the defaults wait for DoAfterPrepareShow.
    if (FPrepareShowDone) {
        UpdateConfigList();
        SetNewQueryDefaults();
        BuildRequestSuggestions();
    }
}

QString TAIAssistantQueryDesignForm_GeneralDesign::GetRequestSuggestionTitle()
{
    return Localization::rsAIFillSuggestionTitle;
}

// The core library offers other suggestions for an object never saved.
void TAIAssistantQueryDesignForm_GeneralDesign::GetRequestSuggestionCaptions(QStringList &AStrings)
{
    // Without a context record the object counts as saved.
    ObtainRequestSuggestionList(MiscAIAssistantQueryRequestSuggestion,
                                FUserInfo_GeneralDesign && FUserInfo_GeneralDesign->IsNewForm, AStrings);
}

// A designer's suggestion is its own full text.
void TAIAssistantQueryDesignForm_GeneralDesign::GetRequestSuggestionTexts(QStringList &AStrings) { AStrings.clear(); }
