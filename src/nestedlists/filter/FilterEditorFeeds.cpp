/*
 * Fetches option lists, sample values and parameter identifiers from the core library and puts
 * them in the form a filter editor takes. The two feed functions differ only in their table of
 * lists and their alive check; both run through FeedLists, which fetches on the calling thread and
 * delivers through ThreadCenter. The sample values are returned to the caller instead, with the
 * parameter identifiers appended. All of it goes through CoreFacade: without it the feeds do
 * nothing and the other functions return empty lists.
 */
#include "FilterEditorFeeds.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "FilterNestedListFrame.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <memory>

namespace FilterEditorFeeds {

namespace {

// The core library's option lists of the filter editor.
constexpr auto MiscFilterCriteria_General = libkorInterface::TCMMiscInfo(14);
constexpr auto MiscFilterDynamicDateTime_General = libkorInterface::TCMMiscInfo(18);
constexpr auto MiscFilterDynamicDateTimeUnit_General = libkorInterface::TCMMiscInfo(19);
constexpr auto MiscFilterFeaturedDynamicDateTime_General = libkorInterface::TCMMiscInfo(20);
constexpr auto MiscFilterFieldType_MONGODB = libkorInterface::TCMMiscInfo(179);
constexpr auto MiscFilterValueType_MONGODB = libkorInterface::TCMMiscInfo(180);

} // namespace

TFilterStringList ToFilterStringList(const StringObjectList *list)
{
    TFilterStringList out;
    if (!list)
        return out;
    // The object pointer travels as a plain integer, so the result neither owns the object nor
    // keeps it alive.
    for (qsizetype i = 0; i < list->Count(); ++i)
        out.AddObject(list->Strings(i), qint64(reinterpret_cast<quintptr>(list->Objects(i))));
    return out;
}

namespace {

// One list to fetch and the editor's setter that receives it. The member pointer lets a single
// loop serve differently named setters.
struct FedList {
    libkorInterface::TCMMiscInfo kind;
    bool withParams;
    void (TFilterNestedListFrame::*hand)(const TFilterStringList &);
};

// Fetches each list and hands it to editor on the main thread while alive
// says the editor is still there.
void FeedLists(void *holder, std::initializer_list<FedList> lists, const std::function<bool()> &alive,
               TFilterNestedListFrame *editor)
{
    TCCZelmora *core = CoreFacade;
    if (!core || !ThreadCenter)
        return;
    for (const FedList &list : lists) {
        libkorInterface::STMiscFilterCriteriaParams params{0, 1};
        // Shared ownership lets the lambda below hold the list for as long as it needs it,
        // independent of this loop pass.
        auto items = std::make_shared<StringObjectList>();
        // A list that can't be fetched is skipped, and the remaining ones are still tried.
        if (!core->obtainMiscList(holder, list.kind, list.withParams ? &params : nullptr, true, false,
                                  items.get()))
            continue;
        const auto hand = list.hand;
        // The check runs on the main thread right before the editor is used; an answer obtained on
        // the worker could be outdated by then. For an editor that is gone, the conversion is
        // skipped too.
        ThreadCenter->Synchronize([alive, editor, hand, items] {
            if (alive())
                (editor->*hand)(ToFilterStringList(items.get()));
        });
    }
}

} // namespace

// The check captures only the form's number, so asking whether the form lives never touches the
// form itself.
void FeedConstantLists(void *holder, quint32 formID, TFilterNestedListFrame *editor)
{
    FeedLists(holder,
              {
                  {MiscFilterCriteria_General, true, &TFilterNestedListFrame::SetFilterCriteriaList},
                  {MiscFilterDynamicDateTime_General, false, &TFilterNestedListFrame::SetDynamicDateTimeList},
                  {MiscFilterDynamicDateTimeUnit_General, false, &TFilterNestedListFrame::SetDynamicDateTimeUnitList},
                  {MiscFilterFeaturedDynamicDateTime_General, false,
                   &TFilterNestedListFrame::SetFeaturedDynamicDateTimeList},
              },
              [formID] { return IsFormAlive(formID); }, editor);
}

// alive is called on the main thread, once for each list that was fetched, so it must be fit to
// run there repeatedly.
void FeedDocumentFilterLists(void *holder, const std::function<bool()> &alive, TFilterNestedListFrame *editor)
{
    FeedLists(holder,
              {
                  {MiscFilterCriteria_General, true, &TFilterNestedListFrame::SetFilterCriteriaList},
                  {MiscFilterValueType_MONGODB, false, &TFilterNestedListFrame::SetFilterValueTypeList},
                  {MiscFilterFieldType_MONGODB, false, &TFilterNestedListFrame::SetMongoFieldTypeList},
              },
              alive, editor);
}

// Uses a parameter's identifier, or its name when the identifier is empty, and skips parameters
// without a name.
QStringList WorkspaceParameterIdentifiers(void *formService)
{
    QStringList identifiers;
    TCCZelmora *core = CoreFacade;
    if (!core || !formService)
        return identifiers;
    // The unique_ptr frees the list itself, not the parameters its raw pointers refer to.
    const std::unique_ptr<QList<void *>> parameters = core->chartsWorkspaceFormObtainParameters(formService, true, false);
    if (!parameters)
        return identifiers;
    for (void *parameter : *parameters) {
        const QString name = ObtainObjectName(parameter, true);
        if (name.isEmpty())
            continue;
        const QString identifier = core->chartsWorkspaceFormObtainParameterIdentifier(formService, name);
        identifiers.append(identifier.isEmpty() ? name : identifier);
    }
    // Sorting comes after the fallback, so names and identifiers are ordered together. The
    // comparison is case-sensitive: "Zip" comes before "area".
    identifiers.sort();
    return identifiers;
}

// Never returns null: without the core library or a form service the caller still gets an empty
// list to delete.
QStringList *SampleValuesWithParameters(void *formService, void *object, const QString &fieldName)
{
    auto *values = new QStringList;
    TCCZelmora *core = CoreFacade;
    if (!core || !formService)
        return values;
    // Without an object only the parameters are listed. Sample values keep the order they were
    // filled in, since just the identifiers are sorted.
    if (object)
        core->obtainFilterSampleValueList(formService, object, fieldName, *values);
    *values += WorkspaceParameterIdentifiers(formService);
    return values;
}

} // namespace FilterEditorFeeds
