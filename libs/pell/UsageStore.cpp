/*
 * Keeps one run of the program at a time in memory and writes it as a JSON file of its own. Public
 * calls take m_lock, open a run through ensureRun when they need one, change it, and mostly call
 * save, which rewrites the whole file. Until applySettings names a folder, save does nothing and
 * the run gathers in memory; finishRun lifts that hold so that the run is written in any case.
 * Finished runs are read back from the folder by history.
 */
#include "UsageStore.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <atomic>

namespace pell {

namespace {

// Must keep matching the names newRunFileName builds, or history finds nothing.
const QString RunFilePattern = QStringLiteral("run-*.json");

QString timeText(const QDateTime &moment) { return moment.toString(Qt::ISODateWithMs); }

QJsonObject toJson(const PropertyMap &properties)
{
    QJsonObject object;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        object.insert(QString::fromUtf8(it.key()), QString::fromUtf8(it.value()));
    return object;
}

// Unique within the process as well, so that two runs started in the same
// millisecond never share a file.
QString newRunFileName(const QDateTime &started)
{
    static std::atomic<unsigned> sequence{0};
    return QStringLiteral("run-%1-%2-%3.json")
        .arg(started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
        .arg(QCoreApplication::applicationPid())
        .arg(sequence++);
}

} // namespace

UsageStore &UsageStore::instance()
{
    static UsageStore store;
    return store;
}

QString UsageStore::defaultFolder()
{
    // The environment variable, when set and not empty, goes before the system's documents folder.
    QString documents = qEnvironmentVariable("ZELMORA_DOCUMENTS_DIR");
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).filePath(QStringLiteral("Zelmora Plotforge/stats"));
}

// Expects m_lock to be held by the caller. It writes nothing itself, and a folder already set is
// kept.
void UsageStore::ensureRun()
{
    if (m_open)
        return;
    if (m_folder.isEmpty())
        m_folder = defaultFolder();
    m_run = Run{};
    m_run.started = QDateTime::currentDateTime();
    m_run.fileName = newRunFileName(m_run.started);
    m_open = true;
}

void UsageStore::beginRun()
{
    std::lock_guard locker(m_lock);
    // A run still open is closed with an end time and saved before its data is replaced; save has
    // an effect only if its folder was given.
    if (m_open) {
        m_run.ended = QDateTime::currentDateTime();
        save();
    }
    m_open = false;
    // Each new run waits for its folder again, even if the previous one had been given one.
    m_folderGiven = false;
    m_folder = defaultFolder();
    ensureRun();
}

void UsageStore::applySettings(const PropertyMap &settings)
{
    std::lock_guard locker(m_lock);
    // The connection settings that come with the folder would serve sending;
    // with no server configured nothing is sent, so they are not kept.
    const QString folder = QString::fromUtf8(settings.value("DBDir"));
    if (!folder.isEmpty()) {
        m_folder = folder;
        m_folderGiven = true;
    }
    // Writes at once what the run gathered while its folder was unknown.
    if (m_open)
        save();
}

void UsageStore::setShareUsageData(bool share)
{
    std::lock_guard locker(m_lock);
    // The choice belongs to the store, not to the run, so it carries over to later runs. Here it
    // is only recorded in the run's JSON.
    m_shareUsageData = share;
    if (m_open)
        save();
}

void UsageStore::setApplicationProperties(const PropertyMap &properties)
{
    std::lock_guard locker(m_lock);
    ensureRun();
    const QJsonObject added = toJson(properties);
    // Merges key by key: with a and b stored, adding b and c keeps a, replaces b and adds c.
    for (auto it = added.begin(); it != added.end(); ++it)
        m_run.properties.insert(it.key(), it.value());
    save();
}

void UsageStore::recordEvent(const QByteArray &name)
{
    std::lock_guard locker(m_lock);
    ensureRun();
    m_run.events.append(QJsonObject{
        {QStringLiteral("time"), timeText(QDateTime::currentDateTime())},
        {QStringLiteral("name"), QString::fromLatin1(name)},
    });
    save();
}

void UsageStore::formOpened()
{
    std::lock_guard locker(m_lock);
    ensureRun();
    // Form counts are not saved at once; they reach the file with the next call that saves.
    ++m_run.formsOpened;
}

void UsageStore::formClosed()
{
    std::lock_guard locker(m_lock);
    ensureRun();
    ++m_run.formsClosed;
}

void UsageStore::finishRun()
{
    std::lock_guard locker(m_lock);
    // A second finish finds no open run and leaves the first end time alone.
    if (!m_open)
        return;
    m_run.ended = QDateTime::currentDateTime();
    // A run whose folder never came is still kept, in the default folder.
    m_folderGiven = true;
    save();
    m_open = false;
}

QJsonObject UsageStore::runObject() const
{
    QJsonObject object{
        {QStringLiteral("label"), m_run.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("started"), timeText(m_run.started)},
        {QStringLiteral("shareUsageData"), m_shareUsageData},
        {QStringLiteral("properties"), m_run.properties},
        {QStringLiteral("formsOpened"), m_run.formsOpened},
        {QStringLiteral("formsClosed"), m_run.formsClosed},
        {QStringLiteral("events"), m_run.events},
    };
    // While the run goes on there is no end time and the key is left out, so a file without it
    // belongs to a run that was not finished.
    if (m_run.ended.isValid())
        object.insert(QStringLiteral("ended"), timeText(m_run.ended));
    return object;
}

// Writes the run in progress, but only once its folder is known: a run
// written into the default folder before the program names another would be
// left behind there.
void UsageStore::save()
{
    if (!m_open || !m_folderGiven)
        return;
    if (!zabi::makeUserFolders(QFile::encodeName(m_folder).toStdString()))
        return;
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a return before
    // that leaves the last saved state whole.
    QSaveFile file(QDir(m_folder).filePath(m_run.fileName));
    if (!file.open(QIODevice::WriteOnly) || !zabi::keepForOwnerOnly(file.handle()))
        return;
    file.write(QJsonDocument(runObject()).toJson(QJsonDocument::Compact));
    file.commit();
}

QList<RunRecord> UsageStore::currentRun()
{
    std::lock_guard locker(m_lock);
    if (!m_open)
        return {};
    const QJsonObject object = runObject();
    return {{object.value(QStringLiteral("label")).toString().toUtf8(),
             QJsonDocument(object).toJson(QJsonDocument::Compact)}};
}

QList<RunRecord> UsageStore::history()
{
    std::lock_guard locker(m_lock);
    // The open run may already have a file here; it is skipped because currentRun reports it.
    const QString current = m_open ? m_run.fileName : QString();
    const QDir folder(m_folder.isEmpty() ? defaultFolder() : m_folder);
    QList<RunRecord> runs;
    // The names begin with the start time in fixed-width digits, so sorting by name puts older
    // runs first.
    const QStringList names = folder.entryList({RunFilePattern}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (name == current)
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        const QJsonDocument document = QJsonDocument::fromJson(data);
        // A file that does not hold a JSON object is passed over, and the rest are still listed.
        if (!document.isObject())
            continue;
        // The data is handed on as the file's own bytes, not rebuilt from the parsed document; a
        // missing label gives an empty one.
        runs.append({document.object().value(QStringLiteral("label")).toString().toUtf8(), data});
    }
    return runs;
}

} // namespace pell
