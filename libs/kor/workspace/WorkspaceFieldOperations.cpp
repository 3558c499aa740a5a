// Fields and custom fields of a data source and the starred formula
// functions.
#include "DataSourceSql.h"
#include "Formula.h"
#include "NodeDatasetType.h"
#include "SourceDatabase.h"
#include "StarredFunctions.h"
#include "WorkspaceFile.h"
#include "WorkspaceKinds.h"
#include "WorkspaceOperations.h"
#include "drivers/Driver.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "resultset/CellText.h"
#include "resultset/Datasets.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <optional>

namespace korlib::workspace::ops {

using namespace libkorInterface;
using forms::ObjectCopy;

namespace {

// The data source's model with the working copy of a custom field in the
// place of the field it edits (or after the others when it is new).
DataSourceModel modelWith(const KorObject &dataSource, const KorObject *copy, const KorObject *original)
{
    // Both callers hold a reading() lock around this call, since the stored objects are read here.
    // The model is a detached snapshot, so replacing or adding a field in it leaves the data
    // source as it is.
    DataSourceModel model = modelOf(dataSource);
    if (!copy)
        return model;
    CustomFieldModel edited = customFieldModelOf(*copy);
    if (original) {
        // The field is found by the identifier of the original, not by name, so a renamed copy
        // still replaces its old self at the same position. When no stored field has that
        // identifier, the copy goes to the end like a new one.
        const CustomFieldLayout layout = customFieldLayout(original->type());
        const std::string uuid = textValue(*original, layout.uuid);
        for (CustomFieldModel &field : model.customFields) {
            if (field.uuid == uuid) {
                field = edited;
                return model;
            }
        }
    }
    model.customFields.push_back(edited);
    return model;
}

// The stem of the default name that addCustomField numbers. Calculated fields have no case of
// their own and share the default.
std::string customKindName(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSourceCustomConcatField: return "Concatenated Field";
    case ChartsDataSourceCustomMappedField: return "Mapped Field";
    case ChartsDataSourceCustomChangeTypeField: return "Changed Type Field";
    case ChartsDataSourceCustomSortedField: return "Sorted Field";
    default: return "Calculated Field";
    }
}

// Columns are compared by full name and custom fields by their plain name, both exactly, so names
// that differ in case count as different. The custom field whose identifier is exceptUuid is
// skipped, which lets a field keep its own name while it is edited.
bool fieldNameTaken(const DataSourceModel &model, const std::string &name, const std::string &exceptUuid)
{
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &field : node.fields) {
            if (field.fullName == name)
                return true;
        }
    }
    for (const CustomFieldModel &field : model.customFields) {
        if (field.name == name && field.uuid != exceptUuid)
            return true;
    }
    return false;
}

// The full display name of a field named by identifier or full name.
std::string fullNameOf(const DataSourceModel &model, const std::string &field)
{
    // Columns are searched before custom fields, so a column wins if both match. The result is
    // empty when nothing matches; addCustomField relies on that to drop unknown references.
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &column : node.fields) {
            if (column.uuid == field || column.fullName == field)
                return column.fullName;
        }
    }
    for (const CustomFieldModel &custom : model.customFields) {
        if (custom.uuid == field || custom.name == field)
            return custom.name;
    }
    return {};
}

// Searches table columns alone: the name of a custom field, like an empty or unknown name, gives
// 0.
std::int32_t sourceFieldType(const DataSourceModel &model, const std::string &fullName)
{
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &column : node.fields) {
            if (column.fullName == fullName)
                return column.type;
        }
    }
    return 0;
}

// The parameters of a function's full name ("NAME(a, b)") as placeholder
// ranges (start within the full name, length); "..." is none.
std::vector<std::pair<std::int64_t, std::int64_t>> parameterRanges(const std::string &name,
                                                                     const std::string &parameters)
{
    // For name "NAME" and parameters "(a, b)" the result is (5, 1) and (8, 1): "a" starts at index
    // 1 of the parameters and "b" at index 4, each moved on by the 4 characters of the name.
    // Positions and lengths count bytes of the std::string.
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    std::size_t at = parameters.find('(');
    if (at == std::string::npos)
        return ranges;
    // Each pass starts on the opening parenthesis or on a comma and reads the word behind it. The
    // first closing parenthesis ends the scan, and a text without one ends at its last character.
    while (at < parameters.size() && parameters[at] != ')') {
        std::size_t begin = at + 1;
        while (begin < parameters.size() && parameters[begin] == ' ')
            ++begin;
        std::size_t end = begin;
        while (end < parameters.size() && parameters[end] != ',' && parameters[end] != ')')
            ++end;
        // Blanks before the comma or closing parenthesis are cut from the length, so the range
        // covers just the word an editor would select.
        std::size_t last = end;
        while (last > begin && parameters[last - 1] == ' ')
            --last;
        const std::string word = parameters.substr(begin, last - begin);
        if (!word.empty() && word != "...")
            ranges.emplace_back(std::int64_t(name.size() + begin), std::int64_t(last - begin));
        // Stops on the separator itself, because the next pass begins one character after it.
        at = end;
    }
    return ranges;
}

// Gives a calculated field one function object for each row of formulaFunctions(), with a Range
// object for each parameter. Other kinds of field are left alone. The list serves the editor:
// updateCustomField empties it again before the field is stored.
void fillFunctions(Service &ws, KorObject *field)
{
    if (field->type() != ChartsDataSourceCustomCalculatedField)
        return;
    const std::vector<FormulaFunction> &functions = formulaFunctions();
    std::vector<std::shared_ptr<KorObject>> made;
    std::vector<std::vector<std::shared_ptr<KorObject>>> placeholders;
    // All objects are created before the write lock is taken; nowhere in these operations is
    // ObjectStore::create called with the lock held. The ranges are therefore counted here and
    // computed again below, where index r must meet the same count.
    for (std::size_t i = 0; i < functions.size(); ++i) {
        made.push_back(ObjectStore::create(ChartsDataSourceCustomCalculatedFieldFunction, field));
        placeholders.emplace_back();
        for (std::size_t r = parameterRanges(functions[i].name, functions[i].parameters).size(); r > 0; --r)
            placeholders.back().push_back(ObjectStore::create(Range, made.back().get()));
    }
    const std::vector<std::string> stars = starred::load();
    auto locker = writing();
    for (std::size_t i = 0; i < functions.size(); ++i) {
        KorObject &function = *made[i];
        const FormulaFunction &row = functions[i];
        setTextValue(function, FunctionProp::Name, row.name);
        setTextValue(function, FunctionProp::FullName, std::string(row.name) + row.parameters);
        setTextValue(function, FunctionProp::ParamString, row.parameters);
        setTextValue(function, FunctionProp::Description, row.description);
        setTextValue(function, FunctionProp::Example, row.example);
        setTextValue(function, FunctionProp::FunctionType, row.category);
        const auto ranges = parameterRanges(row.name, row.parameters);
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            setIntValue(*placeholders[i][r], 0, ranges[r].first);  // the range's location
            setIntValue(*placeholders[i][r], 1, ranges[r].second); // and length
        }
        if (ObjectElements *list = listValue(function, FunctionProp::Placeholders))
            *list = std::move(placeholders[i]);
        // The star is looked up by name and parameters together, so two functions that share a
        // name but differ in parameters are starred separately.
        setBoolValue(function, FunctionProp::IsStarred,
                     std::find(stars.begin(), stars.end(), std::string(row.name) + row.parameters) !=
                         stars.end());
    }
    // The exchange copies the new list into the field and hands the old one to made. Because made
    // is declared before locker, it is destroyed after it, and so the old function objects are
    // released once the lock is gone. Swapping the two declarations would release them under the
    // lock.
    if (ObjectElements *list = listValue(*field, CalculatedProp::AvailableFunctions))
        made = std::exchange(*list, made); // the old ones go after the lock
}

// Why a field that a custom field is built from is not (or no longer) a
// field of the data source; empty when it is one.
std::string lostFieldError(const DataSourceModel &model, const std::string &name)
{
    // A throwaway sorted field with the name as its source is put to customFieldExpression, so a
    // name counts as present exactly when a field could be built on it. An empty name means that
    // nothing was chosen and is no error.
    CustomFieldModel probe;
    probe.type = ChartsDataSourceCustomSortedField;
    probe.source = name;
    std::string error;
    if (name.empty() || customFieldExpression(model, probe, error))
        return std::string();
    return error.empty() ? "\"" + name + "\" is not a field of the data source." : error;
}

// A stored field whose source field (or the field it is ordered by) has
// gone from the data source can still be edited and kept while it names the
// lost field it was stored with: it stays broken until that field is back.
// A field that is newly chosen must exist.
bool keepsLostSource(const DataSourceModel &model, const CustomFieldModel &edited, const CustomFieldModel &stored)
{
    // Stands in for the sort field when the copy is not ordered by one; being empty, it passes the
    // check below. It has to be a named string: the pairs hold references, and a literal in its
    // place would make a temporary that is gone before the loop reads it.
    const std::string unused;
    const std::pair<const std::string &, const std::string &> names[] = {
        {edited.source, stored.source},
        {edited.isSortByField ? edited.sortByField : unused, stored.sortByField}};
    bool lost = false;
    // Say the stored source "t.a" has gone. A copy that still names "t.a" gives true, while one
    // changed to "t.b", also absent, gives false at once. If every chosen field exists the result
    // is false as well, because the failure then has another cause and is no reason to keep the
    // field.
    for (const auto &[now, before] : names) {
        if (lostFieldError(model, now).empty())
            continue;
        if (now != before)
            return false;
        lost = true;
    }
    return lost;
}

// Sound and KeptBroken both let updateCustomField store the field, the second with its broken mark
// and message. Refused leaves the working copy open in the editor.
enum class FieldCheck { Sound, KeptBroken, Refused };

// Checks a custom field (a working copy) against its data source and
// records the outcome on it: broken or not, and why.
FieldCheck checkCustomField(const KorObject &dataSource, KorObject &copy, const KorObject *original,
                            std::string &error)
{
    // Works in three steps: snapshot under the read lock, check without a lock, record the outcome
    // under the write lock. The read lock must be released before writing() is asked for, which is
    // why it has a block of its own.
    DataSourceModel model;
    CustomFieldModel edited;
    std::optional<CustomFieldModel> stored;
    {
        auto locker = reading();
        model = modelWith(dataSource, &copy, original);
        edited = customFieldModelOf(copy);
        if (original)
            stored = customFieldModelOf(*original);
    }
    FieldCheck outcome = FieldCheck::Sound;
    // The name is judged before the expression, so a field with both faults reports the name. The
    // model already contains the copy itself, so one custom field with this name is expected and
    // only a second one is a clash.
    if (edited.name.empty()) {
        error = "The custom field needs a name.";
        outcome = FieldCheck::Refused;
    } else if (fieldNameTaken(model, edited.name, edited.uuid) ||
               std::count_if(model.customFields.begin(), model.customFields.end(),
                             [&](const CustomFieldModel &field) { return field.name == edited.name; }) > 1) {
        error = "The data source has a field named \"" + edited.name + "\" already.";
        outcome = FieldCheck::Refused;
    } else if (!customFieldExpression(model, edited, error)) {
        // A new field has no stored state to fall back on, so a failing expression always refuses
        // it. The text in error comes from customFieldExpression and is kept for both outcomes.
        outcome = stored && keepsLostSource(model, edited, *stored) ? FieldCheck::KeptBroken : FieldCheck::Refused;
    }
    const CustomFieldLayout layout = customFieldLayout(copy.type());
    auto locker = writing();
    // The mark goes on the working copy, for refused fields too. The stored field does not change
    // until updateCustomField writes the copy's content into it. A sound field gets an empty
    // message, which clears one left by an earlier check.
    setBoolValue(copy, layout.isBroken, outcome != FieldCheck::Sound);
    setTextValue(copy, layout.errorMsg, outcome == FieldCheck::Sound ? std::string() : error);
    return outcome;
}
} // namespace

void *chartField(Service &ws, void *dataSource, const std::string &fullDisplayName)
{
    // The result is a plain pointer into the data source's lists, and the read lock ends with this
    // call. It does not keep the field alive. Columns are searched before custom fields.
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return nullptr;
    auto locker = reading();
    if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
        for (const auto &node : *nodes) {
            if (const ObjectElements *fields = listValue(*node, NodeProp::Fields)) {
                for (const auto &field : *fields) {
                    if (textValue(*field, FieldProp::DisplayName) == fullDisplayName)
                        return field.get();
                }
            }
        }
    }
    if (const ObjectElements *customs = listValue(*target, DataSourceProp::CustomFields)) {
        for (const auto &custom : *customs) {
            if (textValue(*custom, customFieldLayout(custom->type()).displayName) == fullDisplayName)
                return custom.get();
        }
    }
    return nullptr;
}

void *customField(Service &ws, void *dataSource, const std::string &uuid)
{
    // An empty identifier is turned away, as it would otherwise match the first custom field that
    // has none. editCustomField depends on this when its lookup yields an empty text.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || uuid.empty())
        return nullptr;
    auto locker = reading();
    if (const ObjectElements *customs = listValue(*target, DataSourceProp::CustomFields)) {
        for (const auto &custom : *customs) {
            if (textValue(*custom, customFieldLayout(custom->type()).uuid) == uuid)
                return custom.get();
        }
    }
    return nullptr;
}

void *addCustomField(Service &ws, void *dataSource, std::uint32_t type, const std::string &appending,
                     const std::vector<std::string> &depending)
{
    // Builds a working copy with a free name and a first content made from the given fields. The
    // data source's list is not touched here: the field enters it in updateCustomField, or is
    // dropped by cancelCustomField.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !isCustomFieldType(type))
        return nullptr;
    DataSourceModel model;
    {
        auto locker = reading();
        model = modelOf(*target);
    }
    std::shared_ptr<KorObject> field = ObjectStore::create(type, target);
    std::string name;
    // Takes the lowest free number: with "Sorted Field 1" in use the new field becomes "Sorted
    // Field 2". The name is free in this snapshot only, so checkCustomField tests it again when
    // the field is stored.
    for (int number = 1;; ++number) {
        name = customKindName(type) + " " + std::to_string(number);
        if (!fieldNameTaken(model, name, std::string()))
            break;
    }
    const std::string appendingName = fullNameOf(model, appending);
    std::vector<std::string> references;
    // Items may be identifiers or full names; the body refers to them by full name in brackets.
    // Items that name no field of the data source are left out.
    for (const std::string &item : depending) {
        const std::string full = fullNameOf(model, item);
        if (!full.empty())
            references.push_back("[" + full + "]");
    }
    {
        auto locker = writing();
        const CustomFieldLayout layout = customFieldLayout(type);
        setTextValue(*field, layout.uuid, newIdentifier());
        setTextValue(*field, layout.displayName, name);
        // Stored as it was given, while updateCustomField compares it with the identifiers of
        // custom fields. Anything else, such as a column's identifier, puts the new field at the
        // end of the list.
        setTextValue(*field, CustomProp::AppendAfter, appending);
        std::string joined;
        // With the references "[t.a]" and "[t.b]" a concatenated field starts as "[t.a][t.b]" and
        // a calculated one as "[t.a] + [t.b]". The other kinds take one source, the field they are
        // appended after, which is empty when that field is unknown.
        switch (type) {
        case ChartsDataSourceCustomConcatField:
            for (const std::string &reference : references)
                joined += reference;
            setTextValue(*field, ConcatProp::Body, joined);
            break;
        case ChartsDataSourceCustomCalculatedField:
            for (const std::string &reference : references)
                joined += (joined.empty() ? "" : " + ") + reference;
            setTextValue(*field, CalculatedProp::Body, joined);
            break;
        case ChartsDataSourceCustomMappedField:
            setTextValue(*field, MappedProp::SrcField, appendingName);
            setBoolValue(*field, MappedProp::CaseSensitive, true);
            break;
        case ChartsDataSourceCustomChangeTypeField:
            setTextValue(*field, ChangeTypeProp::SrcField, appendingName);
            // Becomes 0 when the source is itself a custom field, since sourceFieldType looks at
            // table columns alone.
            setIntValue(*field, ChangeTypeProp::SrcFieldType, sourceFieldType(model, appendingName));
            setIntValue(*field, ChangeTypeProp::FieldType, 7);
            break;
        case ChartsDataSourceCustomSortedField:
            setTextValue(*field, SortedProp::SrcField, appendingName);
            break;
        default:
            break;
        }
    }
    holdFieldDataFormat(*field);
    fillFunctions(ws, field.get());
    // The null original marks the field as new; updateCustomField then inserts it instead of
    // writing into an existing field. The shared pointer is passed along because the local one
    // ends with this function while the caller keeps the plain pointer.
    ws.handOut(field.get(), WorkingCopyKind::CustomField, field, target, nullptr);
    return field.get();
}

// A sorted field's copy says why its source field, or the field it is
// ordered by, is not (or no longer) a field of the data source.
void noteSortedFieldErrors(const KorObject &dataSource, KorObject &copy)
{
    if (copy.type() != ChartsDataSourceCustomSortedField)
        return;
    DataSourceModel model;
    CustomFieldModel sorted;
    {
        auto locker = reading();
        model = modelOf(dataSource);
        sorted = customFieldModelOf(copy);
    }
    // Both texts are written even when empty, so a message copied from the stored field disappears
    // once its field is back in the data source.
    const std::string sourceError = lostFieldError(model, sorted.source);
    const std::string sortByError = lostFieldError(model, sorted.sortByField);
    auto locker = writing();
    setTextValue(copy, SortedProp::SrcError, sourceError);
    setTextValue(copy, SortedProp::SortByError, sortByError);
}

void *editCustomField(Service &ws, void *dataSource, void *field)
{
    KorObject *target = ws.dataSource(dataSource);
    // Accepts the field only if the store knows the pointer and the data source has a custom field
    // with its identifier. The inner function takes the read lock for the lookup and gives it up
    // on return, before customField takes its own, so the two are not nested.
    if (!target || !customField(ws, dataSource, [&] {
            auto locker = reading();
            KorObject *object = ObjectStore::instance().findLocked(field);
            return object ? textValue(*object, customFieldLayout(object->type()).uuid) : std::string();
        }()))
        return nullptr;
    std::optional<ObjectCopy> copy = forms::copyOf(field);
    if (!copy)
        return nullptr;
    std::shared_ptr<KorObject> made = forms::make(*copy, target);
    holdFieldDataFormat(*made);
    fillFunctions(ws, made.get());
    noteSortedFieldErrors(*target, *made);
    // The stored field goes along as the original, which makes checkCustomField compare against it
    // and updateCustomField write back into it.
    ws.handOut(made.get(), WorkingCopyKind::CustomField, made, target, static_cast<KorObject *>(field));
    return made.get();
}

bool updateCustomField(Service &ws, void *dataSource, void *copy)
{
    KorObject *target = ws.dataSource(dataSource);
    // The copy is looked up first and ended only after the check, so a refused field stays open
    // for correction. The local open still holds the object after endCopy, and the steps below
    // need it.
    const std::optional<Service::WorkingCopy> open = ws.openCopy(copy, WorkingCopyKind::CustomField);
    if (!open) {
        ws.endCopy(copy, WorkingCopyKind::CustomField); // says why it is refused
        return false;
    }
    if (!target || open->dataSource != target)
        return false;
    std::string error;
    if (checkCustomField(*target, *open->object, open->original, error) == FieldCheck::Refused) {
        forms::showError("The custom field cannot be kept: %s", {error});
        return false; // the copy stays open for the editor
    }
    if (!ws.endCopy(copy, WorkingCopyKind::CustomField))
        return false;
    {
        // The editor's function list is not part of the field.
        ObjectElements dropped;
        // Taken after dropped is declared, so that the lock is released first and the function
        // objects are destroyed outside it.
        auto locker = writing();
        if (ObjectElements *functions = listValue(*open->object, CalculatedProp::AvailableFunctions))
            dropped = std::exchange(*functions, ObjectElements{});
    }
    // An edited field receives the copy's content in the existing object, so its place in the list
    // and pointers to it remain good. A new field has its working copy itself put into the list.
    const bool stored = ws.edit(target, [&](KorObject &object) {
        if (open->original) {
            const std::optional<ObjectCopy> content = forms::copyOf(open->object.get());
            if (!content || !forms::writeInto(open->original, *content))
                return false;
            holdFieldDataFormat(*open->original);
            return true;
        }
        auto locker = writing();
        ObjectElements *customs = listValue(object, DataSourceProp::CustomFields);
        const std::string after = textValue(*open->object, CustomProp::AppendAfter);
        auto at = std::find_if(customs->begin(), customs->end(), [&](const auto &item) {
            return textValue(*item, customFieldLayout(item->type()).uuid) == after;
        });
        // With custom fields A and B and the identifier of A to append after, the list becomes A,
        // new, B. Without a match the new field goes last; the test is needed because one past
        // end() is not a valid position.
        customs->insert(at == customs->end() ? at : at + 1, open->object);
        return true;
    });
    // The preview shows the field's values at once.
    if (stored)
        ws.refresh(target);
    return stored;
}

bool cancelCustomField(Service &ws, void *dataSource, void *copy)
{
    (void)dataSource;
    // Nothing has to be undone, since the edits lived in the copy alone. The result is false when
    // there was no such open copy.
    return ws.endCopy(copy, WorkingCopyKind::CustomField).has_value();
}

bool removeCustomField(Service &ws, void *dataSource, void *field)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !field)
        return false;
    // The field is compared by address and not read, so a pointer that is not in the list removes
    // nothing and gives false. The removed object moves into dropped, which outlives the lock and
    // releases it afterwards.
    const bool removed = ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        takeOut(*listValue(object, DataSourceProp::CustomFields), [&](const auto &item) { return item.get() == field; },
                dropped);
        return !dropped.empty();
    });
    if (removed)
        ws.refresh(target);
    return removed;
}

void noteBrokenCustomFields(KorObject &dataSource)
{
    // Checks every stored custom field against one snapshot, without a lock during the check. The
    // plain pointers gathered here are used again in the last step, so no custom field may leave
    // the data source in between.
    DataSourceModel model;
    std::vector<std::pair<KorObject *, CustomFieldModel>> customs;
    {
        auto locker = reading();
        const ObjectElements *stored = listValue(dataSource, DataSourceProp::CustomFields);
        if (!stored || stored->empty())
            return;
        model = modelOf(dataSource);
        for (const auto &custom : *stored)
            customs.emplace_back(custom.get(), customFieldModelOf(*custom));
    }
    // Both vectors run parallel to customs. Entries start as not broken with no message, and since
    // all of them are written back, a field that can be computed again loses its old mark.
    std::vector<std::string> errors(customs.size());
    std::vector<bool> broken(customs.size(), false);
    for (std::size_t i = 0; i < customs.size(); ++i) {
        std::string error;
        broken[i] = !customFieldExpression(model, customs[i].second, error);
        if (broken[i])
            errors[i] = error.empty() ? std::string("The custom field cannot be built.") : error;
    }
    auto locker = writing();
    for (std::size_t i = 0; i < customs.size(); ++i) {
        const CustomFieldLayout layout = customFieldLayout(customs[i].first->type());
        setBoolValue(*customs[i].first, layout.isBroken, broken[i]);
        setTextValue(*customs[i].first, layout.errorMsg, errors[i]);
    }
}

void verifyCustomField(Service &ws, void *dataSource, void *copy)
{
    // Nothing is returned: the outcome is left in the copy's own properties for the editor to
    // read. A field that checkCustomField would keep broken counts as not ok here and gets no
    // preview.
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<Service::WorkingCopy> open = ws.openCopy(copy, WorkingCopyKind::CustomField);
    if (!target || !open || open->dataSource != target)
        return;
    std::string error;
    const bool ok = checkCustomField(*target, *open->object, open->original, error) == FieldCheck::Sound;
    std::string preview;
    std::string sourcePreview; // a type-changed field shows its source beside it
    if (ok) {
        DataSourceModel model;
        CustomFieldModel edited;
        {
            auto locker = reading();
            model = modelWith(*target, open->object.get(), open->original);
            edited = customFieldModelOf(*open->object);
        }
        SourceLocation location;
        // The query is built even when the source cannot be reached, with the SQLite dialect as a
        // substitute, because location.dialect may be used only once a location was found. A fault
        // in the query then replaces the connection error; otherwise the connection error remains.
        const bool located = sourceLocationOf(ws.serverNamed(target, sourceServerOf(model)), location, error, ws.askPassword());
        BuiltQuery query = buildQuery(model, Page{0, 1}, located ? *location.dialect : sql::sqliteDialect());
        SourceDatabase database;
        std::unique_ptr<resultset::ResultStore> rows;
        if (!query.ok)
            error = query.error;
        else if (located && database.open(location, error, &model))
            rows = database.run(query.statement, error);
        if (rows) {
            // Columns are matched by name, as their position depends on the model. Only row 0 is
            // read, which is why the smallest page was asked for; an empty result leaves both
            // previews empty.
            for (int column = 0; column < rows->columnCount(); ++column) {
                if (rows->rowCount() == 0)
                    break;
                if (rows->column(column).name == edited.name)
                    preview = rows->text(0, column, resultset::TextForm::Display);
                else if (rows->column(column).name == edited.source)
                    sourcePreview = rows->text(0, column, resultset::TextForm::Display);
            }
            error.clear();
        }
    }
    auto locker = writing();
    KorObject &field = *open->object;
    // Runs after failures too, so an old preview is replaced by an empty one beside the new error.
    // Mapped and sorted fields have no branch: for them only the mark and message set by
    // checkCustomField remain.
    if (field.type() == ChartsDataSourceCustomConcatField) {
        setTextValue(field, ConcatProp::Preview, preview);
        setTextValue(field, ConcatProp::ErrorForPreview, error);
    } else if (field.type() == ChartsDataSourceCustomCalculatedField) {
        setTextValue(field, CalculatedProp::Preview, preview);
        setTextValue(field, CalculatedProp::ErrorForPreview, error);
    } else if (field.type() == ChartsDataSourceCustomChangeTypeField) {
        // The order matters to readers of the list: the source value first, the converted value
        // second. A failed check gives an empty list rather than two empty texts.
        setTextListValue(field, ChangeTypeProp::Previews,
                         ok ? std::vector<std::string>{sourcePreview, preview} : std::vector<std::string>{});
    }
}

std::vector<std::string> customFieldValues(Service &ws, void *dataSource, void *field)
{
    // Lists the distinct values of the field's source, not the results of the custom field. An
    // empty list can mean no source, no connection, a failed query or simply no values; the error
    // text is not passed on.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !field)
        return {};
    DataSourceModel model;
    std::string source;
    {
        auto locker = reading();
        KorObject *object = ObjectStore::instance().findLocked(field);
        if (!object || !isCustomFieldType(object->type()))
            return {};
        model = modelOf(*target);
        source = customFieldModelOf(*object).source;
    }
    if (source.empty())
        return {};
    // Without the criteria: every value the field can take.
    model.filters = model.sorts = model.projections = nullptr;
    std::string error;
    SourceLocation location;
    if (!sourceLocationOf(ws.serverNamed(target, sourceServerOf(model)), location, error, ws.askPassword()))
        return {};
    const sql::SqlDialect &dialect = *location.dialect;
    // Built without a page, because a limit inside would cut rows before duplicates are removed.
    // The limit belongs to the outer query below.
    BuiltQuery query = buildQuery(model, std::nullopt, dialect);
    SourceDatabase database;
    if (!query.ok || !database.open(location, error, &model))
        return {};
    SqlFragment distinct;
    // For the source "t.city", in a dialect that quotes with double quotes, this gives SELECT
    // DISTINCT "t.city" FROM (...) AS "v" ORDER BY 1, followed by the limit. The alias is there
    // because several databases reject a derived table without one. ORDER BY 1 sorts by the single
    // selected column, so the limit cuts a sorted list.
    distinct.text("SELECT DISTINCT ").text(dialect.quoteIdentifier(source)).text(" FROM (").append(query.statement)
        .text(") AS ").text(dialect.quoteIdentifier("v")).text(" ORDER BY 1").text(dialect.limitOffset("1000", "0"));
    std::unique_ptr<resultset::ResultStore> rows = database.run(distinct, error);
    std::vector<std::string> values;
    if (rows) {
        for (std::int32_t row = 0; row < rows->rowCount(); ++row) {
            // DISTINCT keeps one null row, which is skipped here. It still counts towards the
            // limit, so the list can be one shorter than the query allows.
            if (!rows->isNull(row, 0))
                values.push_back(rows->text(row, 0, resultset::TextForm::Full));
        }
    }
    return values;
}

bool allFields(Service &ws, void *dataSource, void *current, std::uint32_t sortType, std::vector<void *> &fields)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    // --- GA: field wells ---
    // A column read from a file holds its name and type only: its table,
    // full name, identity and dataset type come from its node, as for a
    // column described from the server.
    {
        // The edit lock is taken before the write lock. Other code that needs both must keep this
        // order, or two threads could each wait for the other.
        std::lock_guard edits(ws.editLock());
        auto locker = writing();
        if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                const ObjectElements *columns = listValue(*node, NodeProp::Fields);
                const std::string nodeName = textValue(*node, NodeProp::DisplayName);
                const std::string nodeId = textValue(*node, NodeProp::DatasetUUID);
                const std::int32_t datasetType = datasetTypeOf(std::int32_t(intValue(*node, NodeProp::NodeType)));
                for (std::size_t i = 0; columns && i < columns->size(); ++i) {
                    KorObject &column = *(*columns)[i];
                    const std::string name = textValue(column, FieldProp::Name);
                    // Only empty properties are filled, so a repeated call changes nothing more.
                    // For node "orders" with identifier "n1", the column "id" gets the table
                    // "orders", the full name "orders.id" and the identifier "n1/id". A dataset
                    // type of 0 counts as not set.
                    if (textValue(column, FieldProp::TableName).empty())
                        setTextValue(column, FieldProp::TableName, nodeName);
                    if (textValue(column, FieldProp::DisplayName).empty())
                        setTextValue(column, FieldProp::DisplayName, nodeName + "." + name);
                    if (textValue(column, FieldProp::FieldUUID).empty())
                        setTextValue(column, FieldProp::FieldUUID, nodeId + "/" + name);
                    if (intValue(column, FieldProp::DatasetType) == 0)
                        setIntValue(column, FieldProp::DatasetType, datasetType);
                }
            }
        }
    }
    // --- end GA: field wells ---
    std::vector<std::pair<std::string, void *>> named;
    {
        // Names are copied out with their pointers so that sorting needs no lock. The field passed
        // as current is left out of the list, which keeps a custom field from being offered as its
        // own source; null leaves none out.
        auto locker = reading();
        if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                if (const ObjectElements *columns = listValue(*node, NodeProp::Fields)) {
                    for (const auto &column : *columns)
                        named.push_back({textValue(*column, FieldProp::DisplayName), column.get()});
                }
            }
        }
        if (const ObjectElements *customs = listValue(*target, DataSourceProp::CustomFields)) {
            for (const auto &custom : *customs) {
                if (custom.get() != current)
                    named.push_back({textValue(*custom, customFieldLayout(custom->type()).displayName), custom.get()});
            }
        }
    }
    // Any other sort type keeps the stored order: columns node by node, then custom fields. Names
    // compare byte by byte, so "Z" sorts before "a", and the stable sort leaves equal names in
    // stored order.
    if (sortType == ChartsFieldSortTypeAscending || sortType == ChartsFieldSortTypeDescending) {
        std::stable_sort(named.begin(), named.end(), [&](const auto &a, const auto &b) {
            return sortType == ChartsFieldSortTypeAscending ? a.first < b.first : a.first > b.first;
        });
    }
    // Added behind whatever the caller's vector already holds; it is not cleared first.
    for (const auto &item : named)
        fields.push_back(item.second);
    return true;
}

namespace {

// A text of a data source's field: a column keeps it under columnProperty,
// a custom field under the number its layout gives.
std::string fieldText(Service &ws, void *dataSource, void *field, std::int32_t columnProperty,
                      std::int32_t CustomFieldLayout::*customProperty)
{
    if (!ws.dataSource(dataSource) || !field)
        return {};
    auto locker = reading();
    // The pointer is looked up in the store before it is read, so one that the store does not know
    // gives an empty text.
    KorObject *object = ObjectStore::instance().findLocked(field);
    if (!object)
        return {};
    if (object->type() == ChartsChartField)
        return textValue(*object, columnProperty);
    // Each custom kind can keep the same text under a different property number. The caller
    // therefore passes a member of CustomFieldLayout, and the layout of the object's own type
    // supplies the number.
    return isCustomFieldType(object->type()) ? textValue(*object, customFieldLayout(object->type()).*customProperty)
                                             : std::string();
}

} // namespace

std::string fieldFullName(Service &ws, void *dataSource, void *field)
{
    return fieldText(ws, dataSource, field, FieldProp::DisplayName, &CustomFieldLayout::displayName);
}

std::string fieldIdentifier(Service &ws, void *dataSource, void *field)
{
    return fieldText(ws, dataSource, field, FieldProp::FieldUUID, &CustomFieldLayout::uuid);
}

void fieldSortTypeChanged(Service &ws) { ws.post("ChartsFieldSortTypeChanged", ws.charts()); }

bool setFunctionStar(Service &, const std::string &function, bool star)
{
    const auto &functions = formulaFunctions();
    // Accepts the full form such as "NAME(a, b)" as well as the bare name. Anything that matches
    // no row of the function table gives false without a message, while a failure to save the star
    // is shown.
    const bool known = std::any_of(functions.begin(), functions.end(), [&](const FormulaFunction &row) {
        return std::string(row.name) + row.parameters == function || function == row.name;
    });
    if (!known)
        return false;
    std::string error;
    if (starred::set(function, star, error))
        return true;
    forms::showError(error);
    return false;
}

bool unstarAllFunctions(Service &)
{
    std::string error;
    if (starred::clear(error))
        return true;
    forms::showError(error);
    return false;
}

} // namespace korlib::workspace::ops
