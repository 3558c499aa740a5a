// The query page of a SQL conversion (the database type and version to
// convert into) and the request inputs of the SQL-editor result panel.
#include "AIAssistantQueryPanelSQLEditor.h"

#include "CCZelmora.h"
#include "KorMiscAIQueryLists.h"
#include "CMAIAssistantQuery.h"
#include "CMSchema.h"
#include "ImageLoadFunctions.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace libkorInterface;

// The conversion page is filled and laid out only for a conversion query; for any other query, or
// none, it is just hidden.
void TAIAssistantQueryPanel_SQLEditor::SetupQueryControls()
{
    const bool convert = FQuery && FQuery->QueryType_Cache() == AIAssistantQueryTypeConvertSQL;
    plQueryConvertSQL->setVisible(convert);
    if (convert)
        SetupConvertSQLControls();
}

// Fills the database list once, while it is still empty, and then lays out the page. The layout
// runs on each call, so a repeated call measures the controls again without losing the user's
// choice.
void TAIAssistantQueryPanel_SQLEditor::SetupConvertSQLControls()
{
    const int m = AIQueryScale(this, 16);
    const int g = AIQueryScale(this, 8);
    if (cbQueryConvertSQLConnType->count() == 0 && CoreFacade) {
        // Adding the first item to an empty combo box selects it and signals a change. The signals
        // are held back until the list is complete, and the change handler is then called directly
        // below.
        const QSignalBlocker quiet(cbQueryConvertSQLConnType);
        STMiscServerTypeListParams params;
        InitMiscServerTypeListParams(params);
        params.flag12 = 1;
        StringObjectList list;
        CoreFacade->obtainMiscList(CoreFacade->getContext(), MiscServerTypeList, &params, false, true, &list);
        int selected = -1;
        for (qsizetype i = 0; i < list.Count(); ++i) {
            const auto *pair = static_cast<const qint32 *>(list.Objects(i));
            // Each item carries its connection type and service provider as the x and y of a
            // point; an entry without that pair gets (-1, -1).
            const QPoint value = pair ? QPoint(pair[0], pair[1]) : QPoint(-1, -1);
            QIcon icon;
            if (pair)
                LoadImageFromImageList(il16x16, this, &icon,
                                       ObtainServerImageIndex(TCCConnType(pair[0]), pair[1], true), false);
            cbQueryConvertSQLConnType->addItem(icon, list.Strings(i), value);
            // The first entry that matches both the type and the provider of the editor's server
            // is preselected. Without a match the first entry is taken, and an empty list leaves
            // -1.
            if (selected < 0 && pair && FUserInfo_SQLEditor &&
                TCCConnType(pair[0]) == FUserInfo_SQLEditor->ServerConnType &&
                pair[1] == FUserInfo_SQLEditor->ServerServiceProvider)
                selected = int(i);
        }
        if (selected < 0 && list.Count() > 0)
            selected = 0;
        cbQueryConvertSQLConnType->setCurrentIndex(selected);
        // The signals are still blocked here, so the button's enabled state has to be brought up
        // to date by hand.
        cbQueryConvertSQLConnTypeChange();
    }
    // Positions build on one another, so the order of these steps matters. QRect's right and
    // bottom lie one pixel inside the edge, hence each + 1. With a scale of 1 the width is 16 +
    // 200 + 8 + 200 + 16 = 440, which puts Cancel at 440 - 75 - 16 = 349 and the convert button at
    // 349 - 100 - 8 = 241.
    laQueryConvertSQLTitle->adjustSize();
    laQueryConvertSQLTitle->move(m, m);
    cbQueryConvertSQLConnType->resize(AIQueryScale(this, 200), cbQueryConvertSQLConnType->sizeHint().height());
    cbQueryConvertSQLConnType->move(m, laQueryConvertSQLTitle->geometry().bottom() + 1 + g);
    edQueryConvertSQLServerVersion->resize(AIQueryScale(this, 200), cbQueryConvertSQLConnType->height());
    edQueryConvertSQLServerVersion->move(cbQueryConvertSQLConnType->geometry().right() + 1 + g,
                                         cbQueryConvertSQLConnType->y());
    const int clientWidth = edQueryConvertSQLServerVersion->geometry().right() + 1 + m;
    btQueryConvertSQLCancel->resize(AIQueryScale(this, 75), btQueryConvertSQLCancel->sizeHint().height());
    btQueryConvertSQL->resize(AIQueryScale(this, 100), btQueryConvertSQLCancel->height());
    const int buttonTop = edQueryConvertSQLServerVersion->geometry().bottom() + 1 + g;
    btQueryConvertSQLCancel->move(clientWidth - btQueryConvertSQLCancel->width() - m, buttonTop);
    btQueryConvertSQL->move(btQueryConvertSQLCancel->x() - btQueryConvertSQL->width() - g, buttonTop);
    const int clientHeight = btQueryConvertSQLCancel->geometry().bottom() + 1 + m;
    resize(clientWidth, clientHeight);
    // The panels take their size from the page, so they follow the resize above.
    plQuery->setGeometry(rect());
    plQueryConvertSQL->setGeometry(plQuery->rect());
}

void TAIAssistantQueryPanel_SQLEditor::cbQueryConvertSQLConnTypeChange()
{
    // Text typed into the box that names no item leaves nothing chosen.
    const int index = cbQueryConvertSQLConnType->currentIndex();
    const bool chosen =
        index >= 0 && cbQueryConvertSQLConnType->itemText(index) == cbQueryConvertSQLConnType->currentText();
    btQueryConvertSQL->setEnabled(chosen);
}

// A typed name that is no item leaves no item chosen, so the box shows no
// database picture; a typed name that is one chooses it. What the user has
// typed, the caret and a completion's selection stay as they were.
void TAIAssistantQueryPanel_SQLEditor::cbQueryConvertSQLConnTypeTextChanged(const QString &AText)
{
    QComboBox *combo = cbQueryConvertSQLConnType;
    // The result is -1 when no item has this text, which is also the index that clears the choice.
    const int named = combo->findText(AText, Qt::MatchExactly);
    if (named != combo->currentIndex()) {
        QLineEdit *edit = combo->lineEdit();
        const int cursor = edit->cursorPosition();
        const int selectionStart = edit->selectionStart();
        const int selectionLength = edit->selectedText().size();
        {
            // Changing the index replaces the text in the edit field, so the typed text is written
            // back after it. Blocking the combo box's signals keeps both steps from calling this
            // handler again.
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(named);
            combo->setEditText(AText);
        }
        // A caret at the start of the selection means it was made backwards, and a negative length
        // recreates that. With "cde" selected backwards in "abcde", the start is 2 and the length
        // 3, so setSelection(5, -3) leaves the caret at 2.
        if (selectionLength > 0 && cursor == selectionStart)
            edit->setSelection(selectionStart + selectionLength, -selectionLength);
        else if (selectionLength > 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(cursor);
    }
    // Runs even when the index already agreed, because the button's state also depends on the
    // text.
    cbQueryConvertSQLConnTypeChange();
}

void TAIAssistantQueryPanel_SQLEditor::btQueryConvertSQLClick()
{
    // A disabled button ignores the mouse, but a direct call of this method does not pass through
    // it, so the state is tested here as well.
    if (btQueryConvertSQL->isEnabled())
        Execute();
}

QString TAIAssistantQueryPanel_SQLEditor::ObtainServerText() const
{
    // For a conversion this is the target server entered on the page, not the one the editor is
    // connected to. Trimming removes the joining blank when no version is given.
    if (FQuery && FQuery->QueryType_Cache() == AIAssistantQueryTypeConvertSQL)
        return (cbQueryConvertSQLConnType->currentText() + QLatin1Char(' ') + edQueryConvertSQLServerVersion->text())
            .trimmed();
    if (FUserInfo_SQLEditor)
        return ObtainServerInputText(FUserInfo_SQLEditor->ServerConnType, FUserInfo_SQLEditor->ServerServiceProvider,
                                     FUserInfo_SQLEditor->ServerVersionStr);
    return QString();
}

QString ObtainServerInputText(TCCConnType AConnType, qint32 AServiceProvider, const QString &AVersion)
{
    if (AConnType == ccUnknown)
        return QString();
    return (ObtainDatabaseProductName(AConnType, AServiceProvider) + QLatin1Char(' ') + AVersion).trimmed();
}

void *ObtainSchemaInputVariant(TCMSchema *ASchema)
{
    // Null means there is no schema to attach, and ObtainInputDict then leaves the entry out.
    if (!ASchema || !ASchema->FCCHandle || !CoreFacade)
        return nullptr;
    void *list = CoreFacade->variantListCreate();
    CoreFacade->variantListAdd(list, CoreFacade->variantCreateWeakPointer(ASchema->FCCHandle), -1);
    return CoreFacade->variantCreateList(list);
}

// Builds the inputs the query asks for, in ascending order of type. Bit n of the set stands for
// input type n, so a set of binary 101 visits types 0 and 2. Without a query or the core the list
// is empty.
TAIAssistantQueryInputs TAIAssistantQueryPanel_SQLEditor::ObtainInputDict()
{
    TAIAssistantQueryInputs inputs;
    if (!FQuery || !CoreFacade)
        return inputs;
    const TCMAIAssistantQueryInputTypeSet types = FQuery->InputTypes_Cache();
    // Takes the place of missing user info, so that the cases below need no null tests. It has to
    // live as long as the reference that may be bound to it.
    const TAIAssistantQueryUserInfo_SQLEditor empty;
    const TAIAssistantQueryUserInfo_SQLEditor &info = FUserInfo_SQLEditor ? *FUserInfo_SQLEditor : empty;
    for (qint32 type = 0; type <= 8; ++type) {
        if ((types & (1u << type)) == 0)
            continue;
        switch (type) {
        case AIAssistantQueryInputTypeSelectedText:
            // An action run with nothing selected works on the whole text,
            // as its answer then replaces the whole text; a query that also
            // asks for the whole text gets it as its own entry.
            inputs.append({type, CoreFacade->variantCreateString(
                                     info.SelectedText.isEmpty() && (types & (1u << AIAssistantQueryInputTypeAllText)) == 0
                                         ? info.FullText
                                         : info.SelectedText)});
            break;
        case AIAssistantQueryInputTypeAllText:
            inputs.append({type, CoreFacade->variantCreateString(info.FullText)});
            break;
        case AIAssistantQueryInputTypeAttachSchemas:
            // Unlike the text inputs, which are added even when empty, a schema that cannot be
            // obtained adds no entry.
            if (void *schema = ObtainSchemaInputVariant(info.CMSchema))
                inputs.append({type, schema});
            break;
        case AIAssistantQueryInputTypeServerVersion:
            inputs.append({type, CoreFacade->variantCreateString(ObtainServerText())});
            break;
        case AIAssistantQueryInputTypeError:
            inputs.append({type, CoreFacade->variantCreateString(info.Error)});
            break;
        default: break;
        }
    }
    return inputs;
}
