/*
 * Lists the collections and views of a database, or the fields of one collection, without blocking
 * the caller when a thread center exists. Each public function packs its core library calls into a
 * closure and passes it, with the caller's deliver, to FetchThenDeliver, which runs the first on a
 * worker and queues the second.
 */
#include "MongoCollectionNames.h"

#include "CCZelmora.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

using namespace libkorInterface;

namespace {

// Runs fetch off the main thread and hands what it gives to deliver there.
void FetchThenDeliver(const std::function<QStringList()> &fetch,
                      const std::function<void(const QStringList &names)> &deliver)
{
    // Both functions are captured by value because the worker may still run after FetchThenDeliver
    // has returned.
    const auto run = [fetch, deliver] {
        const QStringList names = fetch();
        const auto hand = [deliver, names] { deliver(names); };
        if (ThreadCenter)
            ThreadCenter->Queue(hand);
        else
            hand();
    };
    if (ThreadCenter)
        ThreadCenter->StartThread(run);
    else
        run();
}

} // namespace

void FetchMongoCollectionNames(void *holder, const std::function<void(const QStringList &names)> &deliver)
{
    FetchThenDeliver(
        [holder] {
            QStringList names;
            if (CoreFacade && holder) {
                // One request for each kind, appended in turn: the collections come first and the
                // views after them, with no sorting across the two.
                for (TCMMiscInfo kind : {MiscTable_MONGODB, MiscView_MONGODB}) {
                    StringObjectList list;
                    CoreFacade->obtainMiscList(holder, kind, nullptr, true, false, &list);
                    for (qsizetype i = 0; i < list.Count(); ++i)
                        names << list.Strings(i);
                }
            }
            return names;
        },
        deliver);
}

void FetchMongoFieldNames(void *holder, const QString &collection,
                          const std::function<void(const QStringList &names)> &deliver)
{
    // The database's name is read here, on the main thread, afresh: a cached
    // one may be missing, or left by another database freed at this address.
    const QByteArray schemaName = holder ? ObtainObjectName(holder, true).toUtf8() : QByteArray();
    FetchThenDeliver(
        [holder, collection, schemaName] {
            QStringList names;
            // The empty list is still delivered, so the receiver gets its call in this case too.
            if (!CoreFacade || !holder)
                return names;
            // params holds bare pointers into tableName and schemaName, so both byte arrays must
            // outlive the obtainMiscListForEnumGroup call; a temporary here would leave a dangling
            // pointer.
            const QByteArray tableName = collection.toUtf8();
            STMiscTableFieldParams params;
            InitMiscTableFieldParams(params);
            params.schemaName = schemaName.constData();
            params.tableName = tableName.constData();
            StringObjectList list;
            CoreFacade->obtainMiscListForEnumGroup(holder, MiscTableField, &params, true, false, &list);
            for (qsizetype i = 0; i < list.Count(); ++i)
                names << list.Strings(i);
            return names;
        },
        deliver);
}
