// The collections and views of a MongoDB database in one list, fetched on a
// worker thread of the thread centre (inline when there is none) and handed
// to the main thread; whoever receives them checks that it is still there.
#pragma once

#include <QStringList>

#include <functional>

void FetchMongoCollectionNames(void *holder, const std::function<void(const QStringList &names)> &deliver);
