#include "OptionsObject.h"

#include "KorInterface.h"
#include "store/Context.h"

#include <algorithm>
#include <unordered_map>

namespace korlib {

namespace {

using Definition = PropertyBag::Definition;
using std::int32_t;
using std::int64_t;
using std::uint32_t;

const std::string NoText;

// Every property with the type it keeps and its value until the program sets
// one.
const Definition optionsDefinitions[] = {
    {OptionsProperty::AIAssistantQueryPath, NoText},
    {OptionsProperty::LogPath, NoText},
    {OptionsProperty::OCIDLLPath, NoText},
    {OptionsProperty::ProductLineProfilePath, NoText},
    {OptionsProperty::ProfilePath_MYSQL, NoText},
    {OptionsProperty::ProfilePath_PGSQL, NoText},
    {OptionsProperty::ProfilePath_ORA, NoText},
    {OptionsProperty::ProfilePath_SQLITE, NoText},
    {OptionsProperty::ProfilePath_MSSQL, NoText},
    {OptionsProperty::ProfilePath_MARIADB, NoText},
    {OptionsProperty::ProfilePath_MONGODB, NoText},
    {OptionsProperty::ProfilePath_REDIS, NoText},
    {OptionsProperty::ProfilePath_SNOWFLAKE, NoText},
    {OptionsProperty::ProfilePath_DAMENG, NoText},
    {OptionsProperty::SnippetPath, NoText},
    {OptionsProperty::SQLPlusPath, NoText},
    {OptionsProperty::MongoShellPath, NoText},
    {OptionsProperty::MongoDumpPath, NoText},
    {OptionsProperty::MongoExportPath, NoText},
    {OptionsProperty::MongoRestorePath, NoText},
    {OptionsProperty::MongoImportPath, NoText},
    {OptionsProperty::SnowSQLPath, NoText},
    {OptionsProperty::DISQLPath, NoText},
    {OptionsProperty::RecordLimit, int64_t(1000)},
    {OptionsProperty::AskAILanguageID, int32_t(1)},
    {OptionsProperty::AutoBeginTransaction, false},
    {OptionsProperty::SyncCurrentRecord, true},
    {OptionsProperty::DateTimeTimeZoneOffset, NoText},
    {OptionsProperty::StartupOption, int32_t(0)},
    {OptionsProperty::UseAutoSave, true},
    {OptionsProperty::AutoSaveInterval, int32_t(30)},
    {OptionsProperty::ShowHiddenItems, false},
    {OptionsProperty::UseProxy, false},
    {OptionsProperty::ProxyType, int32_t(0)},
    {OptionsProperty::ProxyHost, NoText},
    {OptionsProperty::ProxyPort, uint32_t(0)},
    {OptionsProperty::ProxyUserName, NoText},
    {OptionsProperty::ProxyPassword, NoText},
    {OptionsProperty::VerifyCA, true},
    {OptionsProperty::UseAutoSaveModel, true},
    {OptionsProperty::AutoSaveModelInterval, int32_t(180)},
    {OptionsProperty::UseAutoSaveCharts, true},
    {OptionsProperty::AutoSaveChartsInterval, int32_t(180)},
    {OptionsProperty::FilterSortTextMode, false},
    {OptionsProperty::UseCodeCompletion, true},
    {OptionsProperty::EnableHistoryLogging, true},
    {OptionsProperty::EnableHistoryLogMaxBatchCount, true},
    {OptionsProperty::HistoryLogMaxBatchCount, int64_t(10)},
    {OptionsProperty::EnableHistoryLogMaxSizeForEachBatch, true},
    {OptionsProperty::HistoryLogMaxSizeForEachBatch, int64_t(50)},
    {OptionsProperty::EnableDiagnosticLogging, false},
    {OptionsProperty::EnableDiagnosticLogMaxBatchCount, true},
    {OptionsProperty::DiagnosticLogMaxBatchCount, int64_t(10)},
    {OptionsProperty::EnableDiagnosticLogMaxSizeForEachBatch, true},
    {OptionsProperty::DiagnosticLogMaxSizeForEachBatch, int64_t(50)},
    {OptionsProperty::KeepActualRowCount, false},
    {OptionsProperty::AIAssistantAllowed, true},
};

const Definition configDefinitions[] = {
    {AIAssistantConfigProperty::UUID, NoText},
    {AIAssistantConfigProperty::Name, NoText},
    {AIAssistantConfigProperty::IsHidden, false},
    {AIAssistantConfigProperty::Provider, int32_t(libkorInterface::AIAssistantProviderUnknown)},
    {AIAssistantConfigProperty::APIHost, NoText},
    {AIAssistantConfigProperty::APIKey, NoText},
    {AIAssistantConfigProperty::Model, NoText},
    {AIAssistantConfigProperty::MaxTokens, int32_t(1024)},
    {AIAssistantConfigProperty::UseTemperature, true},
    {AIAssistantConfigProperty::Temperature, 1.0},
    {AIAssistantConfigProperty::UserInstructions, NoText},
};

// The options object of every context that asked for one.
std::mutex registryLock;
std::unordered_map<const void *, std::shared_ptr<OptionsObject>> registry;

} // namespace

// ---------------------------------------------------------------------------
// PropertyBag
// ---------------------------------------------------------------------------

PropertyBag::PropertyBag(std::span<const Definition> definitions)
{
    m_values.reserve(definitions.size());
    for (const Definition &definition : definitions)
        m_values.emplace_back(definition.number, definition.initial);
}

PropertyValue *PropertyBag::find(std::int32_t number)
{
    const auto it = std::find_if(m_values.begin(), m_values.end(),
                                 [number](const auto &entry) { return entry.first == number; });
    return it == m_values.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// AIAssistantConfigObject
// ---------------------------------------------------------------------------

AIAssistantConfigObject::AIAssistantConfigObject(KorObject *options)
    : KorObject(libkorInterface::AIAssistantConfig, options), m_properties(configDefinitions)
{
}

// ---------------------------------------------------------------------------
// OptionsObject
// ---------------------------------------------------------------------------

OptionsObject::OptionsObject(KorObject *parent)
    : KorObject(libkorInterface::Options, parent), m_properties(optionsDefinitions)
{
}

OptionsObject::~OptionsObject() = default;

PropertyBag *OptionsObject::propertiesOf(const void *handle)
{
    if (handle == this)
        return &m_properties;
    for (const auto &config : m_configs) {
        if (config.get() == handle)
            return &config->properties();
    }
    return nullptr;
}

std::int32_t OptionsObject::listCount(const void *handle, std::int32_t property) const
{
    if (handle != this || property != OptionsProperty::AIAssistantConfigs)
        return 0;
    return static_cast<std::int32_t>(m_configs.size());
}

KorObject *OptionsObject::listItem(const void *handle, std::int32_t property, std::int32_t index) const
{
    if (index < 0 || index >= listCount(handle, property))
        return nullptr;
    return m_configs[static_cast<std::size_t>(index)].get();
}

AIAssistantConfigObject *OptionsObject::addAIAssistantConfig()
{
    m_configs.push_back(std::make_unique<AIAssistantConfigObject>(this));
    return m_configs.back().get();
}

void OptionsObject::removeAllAIAssistantConfigs() { m_configs.clear(); }

void OptionsObject::removeAIAssistantConfig(const void *config)
{
    std::erase_if(m_configs, [config](const auto &owned) { return owned.get() == config; });
}

std::shared_ptr<OptionsObject> OptionsObject::obtain(const void *context)
{
    const Context *live = Context::find(context);
    if (!live)
        return nullptr;
    std::lock_guard locker(registryLock);
    std::shared_ptr<OptionsObject> &options = registry[live];
    if (!options)
        options = std::make_shared<OptionsObject>(live->root());
    return options;
}

std::shared_ptr<OptionsObject> OptionsObject::find(const void *context)
{
    if (!Context::find(context))
        return nullptr;
    std::lock_guard locker(registryLock);
    const auto it = registry.find(context);
    return it == registry.end() ? nullptr : it->second;
}

std::int64_t OptionsObject::recordLimitOf(const void *context)
{
    constexpr std::int64_t fallback = 1000;
    const std::shared_ptr<OptionsObject> options = find(context);
    if (!options)
        return fallback;
    std::lock_guard locker(options->lock());
    const PropertyBag *bag = options->propertiesOf(options.get());
    const std::optional<std::int64_t> limit = bag ? bag->get<std::int64_t>(OptionsProperty::RecordLimit) : std::nullopt;
    return limit && *limit > 0 ? *limit : fallback;
}

void OptionsObject::destroyAllOf(const void *context)
{
    std::shared_ptr<OptionsObject> going;
    {
        std::lock_guard locker(registryLock);
        const auto it = registry.find(context);
        if (it == registry.end())
            return;
        going = std::move(it->second);
        registry.erase(it);
    }
    // Freed outside the registry's lock, once no entry still uses it.
}

} // namespace korlib
