// The usage runs of libpell: the run in progress, held in memory until the
// program says where runs are kept, and the runs recorded before, one JSON
// file each in that folder. Nothing here goes on the network.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

namespace pell {

using PropertyMap = QMap<QByteArray, QByteArray>;

// One run as the usage-data viewer shows it: a label and the run as JSON
// (UTF-8).
struct RunRecord {
    QByteArray label;
    QByteArray data;
};

class UsageStore {
public:
    static UsageStore &instance();

    // Starts a new run; the folder goes back to the default one.
    void beginRun();
    // "DBDir" names the folder of the runs; the run so far is written there.
    void applySettings(const PropertyMap &settings);
    void setShareUsageData(bool share);
    void setApplicationProperties(const PropertyMap &properties);
    void recordEvent(const QByteArray &name);
    void formOpened();
    void formClosed();
    // Ends the run and writes it, into the default folder when no folder was
    // given.
    void finishRun();

    QList<RunRecord> currentRun();
    // The runs kept in the folder, oldest first, the run in progress left out.
    QList<RunRecord> history();

    // "Zelmora Plotforge/stats" in the user's documents folder
    // ($ZELMORA_DOCUMENTS_DIR when set).
    static QString defaultFolder();

private:
    struct Run {
        QString fileName;
        QDateTime started;
        QDateTime ended;
        QJsonObject properties;
        QJsonArray events;
        int formsOpened = 0;
        int formsClosed = 0;
    };

    void ensureRun();
    QJsonObject runObject() const;
    void save();

    std::mutex m_lock;
    bool m_open = false;
    bool m_folderGiven = false;
    bool m_shareUsageData = false;
    QString m_folder;
    Run m_run;
};

} // namespace pell
