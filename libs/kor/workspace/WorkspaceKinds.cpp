/*
 * Turns the table of workspace kinds into definitions in the store and supplies the hooks that
 * finish certain new objects. Loading the library runs ensureKinds, which checks the store against
 * the table and, if a kind is absent or short of properties, describes every row again. Creation
 * then cascades: completing a form creates its charts container, whose own completion creates the
 * parameter collection. Separate lookups give the property numbers that custom fields share in
 * meaning but not in position.
 */
#include "WorkspaceKinds.h"

#include "WorkspaceKindTable.h"
#include "forms/FormTypes.h"
#include "store/ObjectKinds.h"

#include <mutex>
#include <shared_mutex>

namespace korlib::workspace {

using namespace libkorInterface;

CustomFieldLayout customFieldLayout(std::uint32_t type)
{
    // Values follow the member order uuid, displayName, isBroken, errorMsg: a concat field keeps
    // its identity in property 3 and its error in 7.
    switch (type) {
    case ChartsDataSourceCustomConcatField:
    case ChartsDataSourceCustomChangeTypeField:
        return {3, 4, 6, 7};
    case ChartsDataSourceCustomMappedField:
        return {6, 7, 9, 10};
    case ChartsDataSourceCustomSortedField:
        return {1, 2, 7, 8};
    case ChartsDataSourceCustomCalculatedField:
        return {1, 2, 4, 5};
    default:
        return {};
    }
}

// Works because the default layout leaves uuid at -1, while a real layout may use any number from
// 0 up.
bool isCustomFieldType(std::uint32_t type) { return customFieldLayout(type).uuid >= 0; }

namespace {

// The form object makes its charts container (and the container its
// parameter collection) as soon as it exists, so that the window finds the
// container right after creating the service.
void completeFormObject(KorObject &form)
{
    // Created before the lock is taken, because completeCharts takes the same lock while finishing
    // the container.
    std::shared_ptr<KorObject> charts = ObjectStore::create(libkorInterface::Charts, &form);
    std::unique_lock locker(ObjectStore::instance().lock());
    PropertySet &set = form.properties();
    // The list holds the shared pointer; the handle set next is only a raw pointer to the same
    // object. A property that is absent or of another kind is skipped.
    if (auto *held = set.change(FormProp::HeldCharts); held && std::holds_alternative<ObjectElements>(*held))
        std::get<ObjectElements>(*held).push_back(charts);
    if (auto *handle = set.change(FormProp::Charts); handle && std::holds_alternative<HandleRef>(*handle))
        std::get<HandleRef>(*handle).handle = charts.get();
    // The value is the namespace constant, 1, not the property number of the same name, 7.
    if (auto *version = charts->properties().change(ChartsProp::FormatVersion))
        *version = std::int32_t(FormatVersion);
}

void completeCharts(KorObject &charts)
{
    std::shared_ptr<KorObject> collection = ObjectStore::create(ChartsParameterCollection, &charts);
    std::unique_lock locker(ObjectStore::instance().lock());
    PropertySet &set = charts.properties();
    if (auto *held = set.change(ChartsProp::HeldParameterCollection); held && std::holds_alternative<ObjectElements>(*held))
        std::get<ObjectElements>(*held).push_back(collection);
    if (auto *handle = set.change(ChartsProp::ParameterCollection); handle && std::holds_alternative<HandleRef>(*handle))
        std::get<HandleRef>(*handle).handle = collection.get();
}

// A chart field holds the object that its range info handle names, so that
// the handle stays good as long as the field lives.
void completeChartField(KorObject &field)
{
    std::shared_ptr<KorObject> info = ObjectStore::create(ChartsChartFieldRangeInfo, &field);
    std::unique_lock locker(ObjectStore::instance().lock());
    if (auto *held = field.properties().changeAs<ObjectElements>(FieldProp::HeldRangeInfo))
        held->push_back(info);
}

// The rows of the information pane of the workspace's objects: caption, the
// property whose value the program shows, no sub-object, the value's type.
std::vector<InfoRow> infoRowsOf(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSource:
        return {{"Created Date", 1, -1, InfoText},
                {"Modified Date", 2, -1, InfoText},
                {"Data Refresh Time", 24, -1, InfoText},
                {"Comment", 16, -1, InfoText}};
    case ChartsChart:
        return {{"Created Date", 8, -1, InfoText}, {"Modified Date", 9, -1, InfoText}, {"Comment", 15, -1, InfoText}};
    case ChartsDashboard:
        return {{"Created Date", 1, -1, InfoText}, {"Modified Date", 2, -1, InfoText}, {"Comment", 11, -1, InfoText}};
    case ChartsParameter:
        // Current Value reads property 4, DisplayCurrentValue, rather than the value itself in 3.
        return {{"Scope", 1, -1, InfoText},
                {"Data Type", 2, -1, InfoText},
                {"Current Value", 4, -1, InfoText},
                {"Allowed Value Type", 5, -1, InfoText},
                {"Comment", 9, -1, InfoText}};
    default:
        return {};
    }
}

void describeAll()
{
    for (const KindRow &row : kindRows()) {
        ObjectKind kind;
        for (const PropertyRow &property : row.properties)
            kind.properties.push_back({property.number, property.kind});
        kind.infoRows = infoRowsOf(row.type);
        // The form's kind gets the common form properties on top of its own rows, so it ends up
        // larger than its table row.
        if (row.type == ChartsWorkspaceForm) {
            for (const PropertyDefinition &common : forms::formObjectProperties())
                kind.properties.push_back(common);
            kind.completeNew = completeFormObject;
        } else if (row.type == libkorInterface::Charts) {
            kind.completeNew = completeCharts;
        } else if (row.type == ChartsChartField) {
            kind.completeNew = completeChartField;
        }
        kinds::define(row.type, std::move(kind));
    }
    // Runs after the loop so that a row for the collection, if the table has one, takes precedence
    // over this empty kind.
    if (!kinds::of(ChartsParameterCollection))
        kinds::define(ChartsParameterCollection, ObjectKind{});
}

bool described()
{
    // Compares counts only, and accepts a larger one because of the properties added to the form's
    // kind.
    for (const KindRow &row : kindRows()) {
        const std::shared_ptr<const ObjectKind> kind = kinds::of(row.type);
        if (!kind || kind->properties.size() < row.properties.size())
            return false;
    }
    return true;
}

} // namespace

void ensureKinds()
{
    // Being local, the mutex is ready even when another file's static initialiser calls first. It
    // covers both check and definition, so concurrent callers cannot both describe the kinds.
    static std::mutex lock;
    std::lock_guard locker(lock);
    if (!described())
        describeAll();
}

namespace {
// Described when libkor loads, before the program can make a service.
const bool describedAtLoad = (ensureKinds(), true);
} // namespace

} // namespace korlib::workspace
