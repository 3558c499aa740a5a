#include "FindBuilderObject.h"

#include "KorInterface.h"
#include "forms/FormTypes.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <mutex>
#include <shared_mutex>
#include <variant>

namespace korlib::pipeline::findbuilder {

namespace {

using K = PropertyKind;

void setInt64(PropertySet &set, std::int32_t number, std::int64_t value)
{
    if (StoredValue *stored = set.find(number))
        *stored = value;
}

std::int64_t int64Of(PropertySet &set, std::int32_t number)
{
    const StoredValue *stored = set.find(number);
    return stored && std::holds_alternative<std::int64_t>(*stored) ? std::get<std::int64_t>(*stored) : -1;
}

// A number of the model: what the script gave, or -1 for none; anything
// below zero that the window stored means none as well.
std::optional<std::int64_t> countOf(std::int64_t value)
{
    return value >= 0 ? std::optional<std::int64_t>(value) : std::nullopt;
}

} // namespace

void ensureKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ObjectKind builder{{{Property::Collection, K::Text}, {Property::Limit, K::Int64}, {Property::Skip, K::Int64}},
                           {},
                           {}};
        builder.completeNew = [](KorObject &object) {
            std::unique_lock locker(ObjectStore::instance().lock());
            setInt64(object.properties(), Property::Limit, -1);
            setInt64(object.properties(), Property::Skip, -1);
        };
        kinds::define(libkorInterface::FindBuilder, std::move(builder));

        ObjectKind form{forms::formObjectProperties(), {}, {}};
        form.properties.push_back({Property::Builder, K::Handle});
        form.properties.push_back({Property::HeldBuilder, K::ObjectList});
        form.completeNew = [](KorObject &object) {
            std::shared_ptr<KorObject> made = ObjectStore::create(libkorInterface::FindBuilder, &object);
            std::unique_lock locker(ObjectStore::instance().lock());
            PropertySet &set = object.properties();
            if (auto *held = set.find(Property::HeldBuilder); held && std::holds_alternative<ObjectElements>(*held))
                std::get<ObjectElements>(*held).push_back(made);
            if (auto *handle = set.find(Property::Builder); handle && std::holds_alternative<HandleRef>(*handle))
                std::get<HandleRef>(*handle).handle = made.get();
        };
        kinds::define(libkorInterface::FindBuilderForm, std::move(form));
    });
}

KorObject *builderOf(KorObject *formObject)
{
    if (!formObject)
        return nullptr;
    void *handle = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        const StoredValue *stored = formObject->properties().find(Property::Builder);
        if (stored && std::holds_alternative<HandleRef>(*stored))
            handle = std::get<HandleRef>(*stored).handle;
    }
    KorObject *builder = handle ? ObjectStore::instance().find(handle) : nullptr;
    return builder && builder->type() == libkorInterface::FindBuilder ? builder : nullptr;
}

void fill(KorObject &builder, const FindScript &script)
{
    std::unique_lock locker(ObjectStore::instance().lock());
    PropertySet &set = builder.properties();
    if (StoredValue *stored = set.find(Property::Collection))
        *stored = StoredText{script.collection, false};
    setInt64(set, Property::Limit, script.limit.value_or(-1));
    setInt64(set, Property::Skip, script.skip.value_or(-1));
}

void readInto(KorObject &builder, FindScript &script)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    PropertySet &set = builder.properties();
    if (const StoredValue *stored = set.find(Property::Collection); stored && std::holds_alternative<StoredText>(*stored))
        script.collection = std::get<StoredText>(*stored).bytes;
    script.limit = countOf(int64Of(set, Property::Limit));
    script.skip = countOf(int64Of(set, Property::Skip));
}

} // namespace korlib::pipeline::findbuilder
