#include "libkor.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QApplication>
#include <QMainWindow>

namespace {

struct ClientCheck {
    kor::loadSQLiteLibrary_t *entry;
    const char *name;
};

// The client libraries in the order they are checked; the first one missing
// ends the start.
bool clientLibrariesPresent()
{
    const ClientCheck checks[] = {
        {&kor::loadMySQLLibrary, "MySQL"},       {&kor::loadPostgreSQLLibrary, "PostgreSQL"},
        {&kor::loadSQLiteLibrary, "SQLite"},     {&kor::loadMongoDBLibrary, "MongoDB"},
        {&kor::loadJavaScriptEngine, "JavaScript"}, {&kor::loadODBCLibrary, "ODBC"},
    };
    for (const ClientCheck &check : checks) {
        if (!(*check.entry)()) {
            zplatform::MessageDlg(QStringLiteral("Missing required library %1")
                                      .arg(QLatin1String(check.name)),
                                  zplatform::MessageType::Error, zplatform::ButtonOK);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zelmora BI"));

    LoadLibkor();
    if (LibkorLoadStatus() != zplatform::LoadStatusLoaded)
        return 0;
    if (!clientLibrariesPresent())
        return 0;
    void *context = kor::contextCreate(KorInterfaceVersion);
    if (!context || !kor::contextGetRoot(context)) {
        zplatform::MessageDlg(QStringLiteral("Could not initialize LibKor"),
                              zplatform::MessageType::Error, zplatform::ButtonOK);
        return 0;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zelmora BI"));
    window.resize(1024, 700);
    window.show();
    const int exitCode = app.exec();

    kor::contextDestroy(context);
    UnloadLibkor();
    return exitCode;
}
