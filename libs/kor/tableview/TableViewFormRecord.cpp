#include "TableViewFormRecord.h"

#include "TableView.h"
#include "forms/FormTypes.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <mutex>

namespace korlib::tableview::record {

void ensureKind()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ObjectKind form{forms::formObjectProperties(), {}, {}};
        form.properties.push_back({Page, PropertyKind::Int32});
        form.properties.push_back({Limit, PropertyKind::Int32});
        form.properties.push_back({UseLimit, PropertyKind::Bool});
        form.properties.push_back({Dataset, PropertyKind::Handle});
        form.properties.push_back({AddToRecent, PropertyKind::Bool});
        // The viewer's own first state, until a window says otherwise.
        form.completeNew = [](KorObject &object) {
            std::unique_lock locker(ObjectStore::instance().lock());
            PropertySet &properties = object.properties();
            properties.assign(Page, std::int32_t(1));
            properties.assign(Limit, std::int32_t(DefaultLimit));
            properties.assign(UseLimit, true);
            properties.assign(AddToRecent, true);
        };
        kinds::define(libkorInterface::TableViewForm, std::move(form));
    });
}

std::optional<Paging> read(const void *formObject)
{
    if (!formObject)
        return std::nullopt;
    std::shared_lock locker(ObjectStore::instance().lock());
    const KorObject *object = ObjectStore::instance().findLocked(formObject);
    if (!object || object->type() != libkorInterface::TableViewForm)
        return std::nullopt;
    const PropertySet &properties = object->properties();
    Paging paging;
    if (const std::int32_t *page = properties.findAs<std::int32_t>(Page))
        paging.page = *page;
    if (const std::int32_t *limit = properties.findAs<std::int32_t>(Limit))
        paging.limit = *limit;
    if (const bool *useLimit = properties.findAs<bool>(UseLimit))
        paging.useLimit = *useLimit;
    return paging;
}

void write(const void *formObject, const Paging &paging, void *dataset)
{
    if (!formObject)
        return;
    std::unique_lock locker(ObjectStore::instance().lock());
    KorObject *object = ObjectStore::instance().findLocked(formObject);
    if (!object || object->type() != libkorInterface::TableViewForm)
        return;
    PropertySet &properties = object->properties();
    properties.assign(Page, paging.page);
    properties.assign(Limit, paging.limit);
    properties.assign(UseLimit, paging.useLimit);
    properties.assign(Dataset, HandleRef{dataset});
}

} // namespace korlib::tableview::record
