// The collections and views of a MongoDB database in one list, and the
// fields of one collection (as its first documents have them), each fetched
// on a worker thread of the thread centre (inline when there is none) and
// handed to the main thread; whoever receives them checks that it is still
// there.
#pragma once

#include <QStringList>

#include <functional>

void FetchMongoCollectionNames(void *holder, const std::function<void(const QStringList &names)> &deliver);

// holder: the database (or its connection); collection: its name.
void FetchMongoFieldNames(void *holder, const QString &collection,
                          const std::function<void(const QStringList &names)> &deliver);
