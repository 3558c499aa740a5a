// The options object of a context: the settings the program hands over at
// start-up (folders, client tool paths, record limit, proxy, auto-save, log
// limits ...) as numbered properties of fixed types, and the list of AI
// assistant configurations.
//
// One lock per options object guards its properties, its list and the
// properties of every configuration in the list, so a configuration can
// never be used while another thread removes it.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "KorOptionsProperties.h"

namespace korlib {

// Property numbers of the options object (24 is the list of AI assistant
// configurations; 39 is not used) and of one configuration.
namespace OptionsProperty {
using enum korprops::KorOptionsProperty;
}
namespace AIAssistantConfigProperty {
using enum korprops::KorAIAssistantConfigProperty;
}

// A property's value; the alternative held is the property's type for good.
using PropertyValue = std::variant<std::string, bool, std::int32_t, std::uint32_t, std::int64_t, double>;

// The numbered properties of one object, each with a fixed type.
class PropertyBag {
public:
    struct Definition {
        std::int32_t number;
        PropertyValue initial;
    };

    explicit PropertyBag(std::span<const Definition> definitions);

    // False when there is no property of that number holding a T.
    template <class T> bool set(std::int32_t number, T value)
    {
        PropertyValue *slot = find(number);
        if (!slot || !std::holds_alternative<T>(*slot))
            return false;
        *slot = std::move(value);
        return true;
    }
    // Nothing when there is no property of that number holding a T.
    template <class T> std::optional<T> get(std::int32_t number) const
    {
        const PropertyValue *slot = const_cast<PropertyBag *>(this)->find(number);
        if (!slot || !std::holds_alternative<T>(*slot))
            return std::nullopt;
        return std::get<T>(*slot);
    }

private:
    PropertyValue *find(std::int32_t number);

    std::vector<std::pair<std::int32_t, PropertyValue>> m_values;
};

class AIAssistantConfigObject : public KorObject {
public:
    explicit AIAssistantConfigObject(KorObject *options);
    PropertyBag &properties() { return m_properties; }

private:
    PropertyBag m_properties;
};

class OptionsObject : public KorObject {
public:
    explicit OptionsObject(KorObject *parent);
    ~OptionsObject() override;

    // Held around every use of the object and of its configurations.
    std::mutex &lock() { return m_lock; }

    // The properties behind handle when it is this object or one of its
    // configurations, else nullptr. The caller holds lock().
    PropertyBag *propertiesOf(const void *handle);
    // The objects of a list property of the object behind handle; 0 and nil
    // for anything but this object's list property 24. The caller holds lock().
    std::int32_t listCount(const void *handle, std::int32_t property) const;
    KorObject *listItem(const void *handle, std::int32_t property, std::int32_t index) const;

    // The caller holds lock().
    AIAssistantConfigObject *addAIAssistantConfig();
    void removeAllAIAssistantConfigs();
    // Nothing for a handle that is not one of the configurations.
    void removeAIAssistantConfig(const void *config);

    // The options object of a live context, made on the first ask; nullptr
    // for anything but a live context.
    static std::shared_ptr<OptionsObject> obtain(const void *context);
    // The options object of a live context when it has one; nullptr otherwise.
    static std::shared_ptr<OptionsObject> find(const void *context);
    // Lets go of the options object of a context that is going away.
    static void destroyAllOf(const void *context);
    // The rows per page the user chose (RecordLimit) for a context: what a
    // new data viewer pages by; 1000 without options or with no positive
    // value.
    static std::int64_t recordLimitOf(const void *context);

private:
    std::mutex m_lock;
    PropertyBag m_properties;
    std::vector<std::unique_ptr<AIAssistantConfigObject>> m_configs;
};

} // namespace korlib
