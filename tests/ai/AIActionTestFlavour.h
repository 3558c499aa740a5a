// A plain flavour of the AI action request form and result panel for the
// SQL-editor use case, so that the manager can be driven in tests and shown
// in the widget host: the configuration list above the request box, and a
// result page that shows the answer's text. The run sends one selected
// text.
#pragma once

#include "AIAssistantComboBox.h"
#include "AIAssistantQueryDesignForm.h"
#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryPanel.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "TextHintMemo.h"

#include <QLabel>
#include <QVBoxLayout>

// Gives the SQL editor use case a minimal request form and result panel. The form copies text
// between the request box and the dirty query, and saving also fixes the result type and the one
// input type. The panel starts its run from PrepareShow, supplies the selected text as input, and
// lets StateChanged pick which page is visible. Once a result is there, its text is read through
// nested core objects. Both classes reach the application through one registration function, which
// has to run before the flavour can be used.
class TTestAIActionForm : public TAIAssistantQueryDesignForm
{
public:
    explicit TTestAIActionForm(QWidget *AOwner) : TAIAssistantQueryDesignForm(AOwner)
    {
        FUseCase = libkorInterface::AIAssistantQueryUseCaseSQLEditor;
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->addWidget(cbConfig);
        column->addWidget(meRequest, 1);
        cbConfig->show();
        meRequest->show();
    }
    void ObjectToControl() override
    {
        SetControlChangeEnabled(false);
        // A missing query or a null handle empties the box, so text from an earlier query does not
        // stay behind. Change handling is off around this call because setPlainText signals a
        // change even when code sets the text.
        meRequest->setPlainText(FDirtyQuery && FDirtyQuery->FCCHandle ? FDirtyQuery->Request() : QString());
        SetControlChangeEnabled(true);
    }
    void SaveToDirtyQuery() override
    {
        // Without a core object behind the query there is nothing to write to, so the typed text
        // stays in the box only.
        if (!FDirtyQuery || !FDirtyQuery->FCCHandle)
            return;
        FDirtyQuery->SetRequest(meRequest->toPlainText());
        FDirtyQuery->SetResultType(libkorInterface::AIAssistantQueryResultTypeText);
        // The set is a bit mask with one bit per input type: an enumerator of value 3 would give
        // 1u << 3, which is 8. The type named here has to match the key that ObtainInputDict
        // returns.
        FDirtyQuery->SetInputTypes(TCMAIAssistantQueryInputTypeSet(1u << libkorInterface::AIAssistantQueryInputTypeSelectedText));
    }
    void SetDefaultFocus() override { meRequest->setFocus(); }
};

class TTestAIActionPanel : public TAIAssistantQueryPanel
{
public:
    // Shared by all panels and writable, so a test can change what the next run sends; the new
    // value lasts until something sets it again.
    static inline QString SelectedText = QStringLiteral("SELECT total FROM orders WHERE total > 100");

    explicit TTestAIActionPanel(QWidget *AOwner) : TAIAssistantQueryPanel(AOwner)
    {
        laAnswer = new QLabel(this);
        laAnswer->setObjectName(QStringLiteral("laAnswer"));
        laAnswer->setWordWrap(true);
        laAnswer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        laAnswer->setMargin(16);
        laAnswer->hide();
    }
    QLabel *laAnswer;

    void PrepareShow() override
    {
        TAIAssistantQueryPanel::PrepareShow();
        Execute();
    }
    TAIAssistantQueryInputs ObtainInputDict() override
    {
        return {{libkorInterface::AIAssistantQueryInputTypeSelectedText, CoreFacade->variantCreateString(SelectedText)}};
    }
    QSize GetDefaultSize() override
    {
        // These two pages keep the current height and only ask for a width of 600: a panel 420
        // high asks for 600 x 420. Other states use the base class's size.
        if (FState == aqsError || FState == aqsLoading)
            return QSize(600, height());
        return TAIAssistantQueryPanel::GetDefaultSize();
    }
    void StateChanged() override
    {
        TAIAssistantQueryPanel::StateChanged();
        // Each page is tied to one state, so at most one of the three shows, and none in any other
        // state.
        plError->setVisible(FState == aqsError);
        plLoading->setVisible(FState == aqsLoading);
        laAnswer->setVisible(FState == aqsResult);
        if (FState == aqsError)
            SetupErrorPanel();
        if (FState == aqsLoading)
            SetupLoadingPanel();
        if (FState == aqsResult)
            laAnswer->setText(AnswerText());
    }
    void resizeEvent(QResizeEvent *AEvent) override
    {
        TAIAssistantQueryPanel::resizeEvent(AEvent);
        // The pages are in no layout, so they are placed by hand: the answer fills the panel,
        // while the error and loading pages span its width at the top and keep their own height.
        laAnswer->setGeometry(rect());
        plError->setGeometry(0, 0, width(), plError->height());
        plLoading->setGeometry(0, 0, width(), plLoading->height());
    }
    // The text of the run's answer, the last message of its session.
    QString AnswerText()
    {
        if (!FQueryResult || !FQueryResult->FCCHandle)
            return QString();
        TCMBase session;
        {
            // The inner block ends this bracket before the session is opened under its own; the
            // session variable is declared outside so that the handle outlives the block.
            TCMAccessBracket bracket(*FQueryResult, TCMAccessBracket::Read);
            session.FCCHandle = FQueryResult->QuerySession();
        }
        if (!session.FCCHandle)
            return QString();
        TCMBase message;
        {
            TCMAccessBracket bracket(session, TCMAccessBracket::Read);
            // The last index is count - 1, so 4 messages give index 3. An empty list gives a null
            // handle, and the method then returns an empty string.
            const qint32 count = session.readListCount(3);
            message.FCCHandle = count > 0 ? session.readObject(3, count - 1) : nullptr;
        }
        if (!message.FCCHandle)
            return QString();
        TCMAccessBracket bracket(message, TCMAccessBracket::Read);
        return message.readString(2, -1);
    }
};

inline void RegisterTestAIActionFlavour()
{
    TAIAssistantQueryFlavour flavour;
    flavour.CreateDesign = [](QWidget *AOwner) { return TBaseForm::Create<TTestAIActionForm>(AOwner); };
    flavour.CreatePanel = [](QWidget *AOwner) { return new TTestAIActionPanel(AOwner); };
    RegisterAIAssistantQueryFlavour(libkorInterface::AIAssistantQueryUseCaseSQLEditor, flavour);
}
