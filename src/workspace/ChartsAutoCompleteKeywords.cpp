/*
 * Turns lists of parameter and chart-field handles into completion words. Each builder wraps a
 * handle, holds a read access while it reads the object, derives the word type from the data kind,
 * asks the core library for the text to insert and appends to the caller's list without clearing
 * it. SetupAutoCompleteForParameterInThread joins the steps: it builds the words on the calling
 * thread and enters the main thread only to hand over the finished list.
 */
#include "ChartsAutoCompleteKeywords.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMChartsChartField.h"
#include "CMChartsParameter.h"
#include "ChartsParameterTree.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraThreadCenter.h"

#include <memory>

using namespace libkorInterface;

std::int32_t ChartsFieldTypeWordType(TCMChartsFieldType fieldType)
{
    // The groups of the field icons: numbers and dates; the interval
    // sub-kinds, like texts and the kinds of no group, are text (a fixed
    // type rather than whatever the record held).
    if (fieldType > ChartsFieldTypeInterval && fieldType <= ChartsFieldTypeIntervalMinuteToSecond)
        return 21;
    // The lower bound of the range test is exclusive, so ChartsFieldTypeInterval itself gets here
    // and takes its type from its icon group: index 153 gives 22, 151 gives 23, any other 21.
    switch (ObtainChartsFieldTypeImageIndex(fieldType)) {
    case 153: return 22;
    case 151: return 23;
    default: return 21;
    }
}

void AddParameterAutoCompleteKeywords(void *hCMFormService, const QList<void *> &parameters,
                                      QList<TEEAutoCompleteKeyword> &keywords)
{
    TCCZelmora *core = CoreFacade;
    for (void *handle : parameters) {
        TCMChartsParameter parameter;
        parameter.FCCHandle = handle;
        // Declared after the wrapper, so it is released first at the end of each pass; the read
        // access also covers the core call below.
        TCMAccessBracket bracket(parameter, TCMAccessBracket::Read);
        TEEAutoCompleteKeyword word;
        word.WordType = ChartsFieldTypeWordType(parameter.DataType());
        const QString name = parameter.Name();
        word.Name = name.toUtf8();
        // The identifier is looked up by name, not by handle. Without the core library the word is
        // still added, with an empty insert text.
        word.InsertString =
            (core ? core->chartsWorkspaceFormObtainParameterIdentifier(hCMFormService, name) : QString()).toUtf8();
        keywords.append(word);
    }
}

void AddChartFieldAutoCompleteKeywords(void *hCMFormService, void *hChartsDataSource, const QList<void *> &fields,
                                       QList<TEEAutoCompleteKeyword> &keywords)
{
    TCCZelmora *core = CoreFacade;
    for (void *handle : fields) {
        TCMChartsChartField field;
        field.FCCHandle = handle;
        TCMAccessBracket bracket(field, TCMAccessBracket::Read);
        TEEAutoCompleteKeyword word;
        word.WordType = ChartsFieldTypeWordType(TCMChartsFieldType(ObtainListedFieldType(field)));
        // A custom field belongs to no table and is named by its display
        // name; a column's name and table properties hold other things there.
        if (field.GetObjectType() == ChartsChartField) {
            word.Name = field.Name().toUtf8();
            word.ParentInfo = field.TableName().toUtf8();
        } else if (core) {
            // ParentInfo stays unset on this path, and without the core library so does Name.
            word.Name = core->chartsWorkspaceFormObtainChartFieldFullDisplayName(hCMFormService, hChartsDataSource,
                                                                                handle)
                            .toUtf8();
        }
        word.InsertString =
            (core ? core->chartsWorkspaceFormObtainChartFieldIdentifier(hCMFormService, hChartsDataSource, handle)
                  : QString())
                .toUtf8();
        keywords.append(word);
    }
}

// Words already in target stay in front. The two lists must be different ones: appending can move
// the storage that the loop is walking.
void CopyAutoCompleteKeywords(const QList<TEEAutoCompleteKeyword> &source, QList<TEEAutoCompleteKeyword> &target)
{
    // A copied record's placeholder list is a value of its own.
    for (const TEEAutoCompleteKeyword &word : source)
        target.append(word);
}

void SetupAutoCompleteForParameterInThread(void *hCMFormService, TEEAutoCompleteMemo *eeMemo, quint32 FormID,
                                           bool includeDataSourceRetrievalParameter,
                                           bool includeClientAttributeParameter, bool becomeLexer)
{
    const std::unique_ptr<QList<void *>> parameters =
        ObtainWorkspaceParameters(hCMFormService, includeDataSourceRetrievalParameter, includeClientAttributeParameter);
    // No list means an early return, before the editor is touched; an empty list still goes on and
    // is handed over.
    if (!parameters)
        return;
    QList<TEEAutoCompleteKeyword> keywords;
    AddParameterAutoCompleteKeywords(hCMFormService, *parameters, keywords);
    // The lambda borrows this function's locals by reference, which holds only because Synchronize
    // returns after the step has run.
    ThreadCenter->Synchronize([&] {
        // Tested here and not before the switch, because the window can go while the parameters
        // are fetched. The form id vouches for the memo too: a raw pointer does not show that its
        // object was destroyed.
        if (!IsFormAlive(FormID) || !eeMemo)
            return;
        eeMemo->AddAutoCompleteKeywords(ParameterKeywordListID, keywords);
        if (becomeLexer)
            eeMemo->SetAutoCompleteKeywordsBecomeLexerKeyword(ParameterKeywordListID, 0);
    });
}
