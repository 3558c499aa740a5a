#include "Datasets.h"

#include "KorInterface.h"

#include <atomic>
#include <unordered_map>

namespace korlib::resultset {

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<const void *, std::shared_ptr<DatasetObject>> held;
    // Counts the releases: a thread's remembered look-up is good while no
    // dataset has been released since it was made.
    std::atomic<std::uint64_t> releases{0};
};

// The dataset a thread found last. A grid asks for one dataset's cells many
// times in a row; remembering it spares each call the registry's lock and
// hash. The weak pointer keeps no released dataset's data alive.
struct LastFound {
    const void *handle = nullptr;
    std::uint64_t releases = 0;
    std::weak_ptr<DatasetObject> dataset;
};

// Never destroyed: work still running on the data thread when libkor is
// unloaded registers and releases datasets after this file's statics would
// have gone.
Registry &registry()
{
    static Registry *const made = new Registry;
    return *made;
}

} // namespace

std::uint32_t datasetObjectType(std::uint32_t connType)
{
    using namespace libkorInterface;
    switch (connType) {
    case ccMYSQL: return Dataset_MYSQL;
    case ccPGSQL: return Dataset_PGSQL;
    case ccORA: return Dataset_ORA;
    case ccSQLITE: return Dataset_SQLITE;
    case ccMSSQL: return Dataset_MSSQL;
    case ccMARIADB: return Dataset_MARIADB;
    case ccODBC: return Dataset_ODBC;
    case ccMONGODB: return Dataset_MONGODB;
    case ccREDIS: return Dataset_REDIS;
    case ccSNOWFLAKE: return Dataset_SNOWFLAKE;
    case ccDAMENG: return Dataset_DAMENG;
    default: return Dataset;
    }
}

DatasetObject::DatasetObject(std::shared_ptr<ResultStore> store, std::unique_ptr<drivers::DriverConnection> connection)
    : KorObject(datasetObjectType(store->connType()), nullptr), m_store(std::move(store)),
      m_connection(std::move(connection))
{
}

void DatasetObject::replaceStore(std::shared_ptr<ResultStore> store)
{
    if (!store)
        return;
    m_retiredStores.push_back(std::move(m_store));
    m_store = std::move(store);
    noteResultEdit();
}

DatasetObject::~DatasetObject()
{
    if (m_connection)
        m_connection->close();
}

drivers::PostReport DatasetObject::post()
{
    std::lock_guard locker(m_postLock);
    if (m_connection)
        return m_connection->postChanges(*m_store);

    drivers::PostReport report;
    std::vector<PostOutcome> outcomes;
    const std::string message = "The result has no database connection to save to.";
    for (const PendingRow &row : m_store->pendingRows()) {
        outcomes.push_back({row.id, false, message, {}});
        report.failures.push_back({row.row, message});
    }
    m_store->finishPost(outcomes);
    return report;
}

void *registerDataset(std::shared_ptr<ResultStore> store, std::unique_ptr<drivers::DriverConnection> connection)
{
    if (!store)
        return nullptr;
    auto dataset = std::make_shared<DatasetObject>(std::move(store), std::move(connection));
    void *handle = static_cast<KorObject *>(dataset.get());
    Registry &held = registry();
    std::lock_guard locker(held.lock);
    held.held.emplace(handle, std::move(dataset));
    // A new dataset may take the address of one that went: texts kept under
    // that handle are no longer its texts.
    noteResultEdit();
    return handle;
}

std::shared_ptr<DatasetObject> findDataset(const void *handle)
{
    if (!handle)
        return nullptr;
    thread_local LastFound last;
    Registry &held = registry();
    if (last.handle == handle && last.releases == held.releases.load(std::memory_order_acquire)) {
        if (std::shared_ptr<DatasetObject> kept = last.dataset.lock())
            return kept;
    }
    std::lock_guard locker(held.lock);
    const auto found = held.held.find(handle);
    if (found == held.held.end())
        return nullptr;
    last.handle = handle;
    last.releases = held.releases.load(std::memory_order_relaxed);
    last.dataset = found->second;
    return found->second;
}

void releaseDataset(const void *handle)
{
    std::shared_ptr<DatasetObject> going;
    Registry &held = registry();
    std::lock_guard locker(held.lock);
    const auto found = held.held.find(handle);
    if (found == held.held.end())
        return;
    going = std::move(found->second);
    held.held.erase(found);
    held.releases.fetch_add(1, std::memory_order_acq_rel);
    noteResultEdit();
}

} // namespace korlib::resultset
