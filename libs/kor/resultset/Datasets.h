// Datasets: the result stores that libkor hands to the program as handles.
//
// A dataset is an object of the store (so that a stale handle is answered
// as "none") of the Dataset_... kind of its connection type. It shares its
// result store and, when it was read from a database, holds the connection
// its cached updates are posted through. The registry keeps every dataset
// alive until whoever made it releases it; the entries look a handle up
// and keep the dataset for the length of one call.
#pragma once

#include "ResultStore.h"
#include "drivers/Driver.h"
#include "store/ObjectStore.h"

#include <memory>
#include <mutex>
#include <vector>

namespace korlib::resultset {

class DatasetObject : public KorObject {
public:
    DatasetObject(std::shared_ptr<ResultStore> store, std::unique_ptr<drivers::DriverConnection> connection);
    ~DatasetObject() override;

    ResultStore &store() const { return *m_store; }
    // Puts a rebuilt store (the same rows with other columns) in place of
    // the current one. The old one is kept until the dataset goes, so that
    // a reader that still holds it reads on safely.
    void replaceStore(std::shared_ptr<ResultStore> store);
    // Posts the cached updates through the connection the rows came from;
    // without one every pending row fails and stays pending.
    drivers::PostReport post();

private:
    std::shared_ptr<ResultStore> m_store;
    std::vector<std::shared_ptr<ResultStore>> m_retiredStores;
    std::mutex m_postLock; // one post at a time
    std::unique_ptr<drivers::DriverConnection> m_connection;
};

// The TCMObjectType ordinal of a dataset of connType.
std::uint32_t datasetObjectType(std::uint32_t connType);

// Makes a dataset over store and keeps it until releaseDataset.
void *registerDataset(std::shared_ptr<ResultStore> store, std::unique_ptr<drivers::DriverConnection> connection = {});
// The live dataset behind handle, or nullptr.
std::shared_ptr<DatasetObject> findDataset(const void *handle);
void releaseDataset(const void *handle);

} // namespace korlib::resultset
