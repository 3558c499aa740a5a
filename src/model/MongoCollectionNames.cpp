#include "MongoCollectionNames.h"

#include "CCZelmora.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

using namespace libkorInterface;

void FetchMongoCollectionNames(void *holder, const std::function<void(const QStringList &names)> &deliver)
{
    const auto fetch = [holder, deliver] {
        QStringList names;
        if (CoreFacade && holder) {
            for (TCMMiscInfo kind : {MiscTable_MONGODB, MiscView_MONGODB}) {
                StringObjectList list;
                CoreFacade->obtainMiscList(holder, kind, nullptr, true, false, &list);
                for (qsizetype i = 0; i < list.Count(); ++i)
                    names << list.Strings(i);
            }
        }
        const auto hand = [deliver, names] { deliver(names); };
        if (ThreadCenter)
            ThreadCenter->Queue(hand);
        else
            hand();
    };
    if (ThreadCenter)
        ThreadCenter->StartThread(fetch);
    else
        fetch();
}
