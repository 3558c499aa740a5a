// The options object of a context and its AI assistant configurations.
#include "KorEntryDecls.h"

#include "options/OptionsObject.h"
#include "store/KorText.h"

#include <string>

namespace {

using korlib::OptionsObject;
using korlib::PropertyBag;

// Runs work on the properties of object under its options object's lock;
// fail when the context has no options object or object is not one of its.
template <class R, class Work> R withProperties(void *context, void *object, R fail, Work work)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return fail;
    std::lock_guard locker(options->lock());
    PropertyBag *properties = options->propertiesOf(object);
    return properties ? work(*properties) : fail;
}

template <class T> ZBool setProperty(void *context, void *object, std::int32_t property, T value)
{
    return withProperties<ZBool>(context, object, 0, [&](PropertyBag &properties) -> ZBool {
        return properties.set<T>(property, std::move(value)) ? 1 : 0;
    });
}

template <class T> T getProperty(void *context, void *object, std::int32_t property)
{
    return withProperties<T>(context, object, T{}, [&](PropertyBag &properties) {
        return properties.get<T>(property).value_or(T{});
    });
}

} // namespace

extern "C" void *kor_contextGetOptions(void *context) { return OptionsObject::obtain(context).get(); }

extern "C" ZBool kor_optionsSetStringProperty(void *context, void *object, std::int32_t property, const char *value)
{
    return setProperty(context, object, property, std::string(value ? value : ""));
}

extern "C" ZBool kor_optionsSetBoolProperty(void *context, void *object, std::int32_t property, ZBool value)
{
    return setProperty(context, object, property, value != 0);
}

extern "C" ZBool kor_optionsSetIntProperty(void *context, void *object, std::int32_t property, std::int32_t value)
{
    return setProperty(context, object, property, value);
}

extern "C" ZBool kor_optionsSetUIntProperty(void *context, void *object, std::int32_t property, std::uint32_t value)
{
    return setProperty(context, object, property, value);
}

extern "C" ZBool kor_optionsSetInt64Property(void *context, void *object, std::int32_t property, std::int64_t value)
{
    return setProperty(context, object, property, value);
}

extern "C" ZBool kor_optionsSetDoubleProperty(void *context, void *object, std::int32_t property, double value)
{
    return setProperty(context, object, property, value);
}

extern "C" char *kor_optionsGetStringProperty(void *context, void *object, std::int32_t property)
{
    return withProperties<char *>(context, object, nullptr, [&](PropertyBag &properties) -> char * {
        const auto value = properties.get<std::string>(property);
        return value ? korlib::handOutText(*value) : nullptr;
    });
}

extern "C" ZBool kor_optionsGetBoolProperty(void *context, void *object, std::int32_t property)
{
    return getProperty<bool>(context, object, property) ? 1 : 0;
}

extern "C" std::int32_t kor_optionsGetIntProperty(void *context, void *object, std::int32_t property)
{
    return getProperty<std::int32_t>(context, object, property);
}

extern "C" std::uint32_t kor_optionsGetUIntProperty(void *context, void *object, std::int32_t property)
{
    return getProperty<std::uint32_t>(context, object, property);
}

extern "C" std::int64_t kor_optionsGetInt64Property(void *context, void *object, std::int32_t property)
{
    return getProperty<std::int64_t>(context, object, property);
}

extern "C" double kor_optionsGetDoubleProperty(void *context, void *object, std::int32_t property)
{
    return getProperty<double>(context, object, property);
}

extern "C" std::int32_t kor_optionsGetListCount(void *context, void *object, std::int32_t property)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return 0;
    std::lock_guard locker(options->lock());
    return options->listCount(object, property);
}

extern "C" void *kor_optionsGetListItem(void *context, void *object, std::int32_t property, std::int32_t index)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return nullptr;
    std::lock_guard locker(options->lock());
    return options->listItem(object, property, index);
}

extern "C" void *kor_optionsAddAIAssistantConfig(void *context, void *object)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options || options.get() != object)
        return nullptr;
    std::lock_guard locker(options->lock());
    return options->addAIAssistantConfig();
}

extern "C" void kor_optionsRemoveAllAIAssistantConfigs(void *context, void *object)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options || options.get() != object)
        return;
    std::lock_guard locker(options->lock());
    options->removeAllAIAssistantConfigs();
}

extern "C" void kor_optionsRemoveAIAssistantConfig(void *context, void *object, void *config)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options || options.get() != object)
        return;
    std::lock_guard locker(options->lock());
    options->removeAIAssistantConfig(config);
}
