// A run file of the usage store's folder, as the usage-data viewer lists the
// runs kept there: any bytes are listed whole as one run or left out, and a
// run listed is the file's own text.
#include "FuzzTarget.h"

#include "UsageStore.h"

#include <QDir>
#include <QFile>

ZELMORA_FUZZ_TARGET(usage_store, 262144)
{
    pell::UsageStore &store = pell::UsageStore::instance();
    const QString folder = zelmora::fuzz::scratchFolder() + QStringLiteral("/stats");
    QDir().mkpath(folder);
    static const bool named = [&] {
        store.applySettings({{"DBDir", QFile::encodeName(folder)}});
        return true;
    }();
    (void)named;
    {
        QFile file(QDir(folder).filePath(QStringLiteral("run-input.json")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QList<pell::RunRecord> runs = store.history();
    ZELMORA_FUZZ_CHECK(runs.size() <= 1, "one file lists as more than one run");
    if (!runs.isEmpty())
        ZELMORA_FUZZ_CHECK(runs.front().data == QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                           "a run listed is not the file's text");
    return 0;
}
