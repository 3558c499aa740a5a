/*
 * Reads a holder's names, path, key and child lists from the core library, and builds the display
 * path of an object's place. List counts and elements need the caller's bracket, while path and
 * registry key are asked of CoreFacade by handle and are empty without it. The count and element
 * methods for children, queries, profiles and groups share countOf and elementOf, which test the
 * bound property number first.
 */
#include "CMHolder.h"

#include "CCZelmora.h"
#include "Localization.h"

// ---- TCMHolder ----------------------------------------------------------------------

TCMHolder::TCMHolder() : FStatusEvent(false, true)
{
    // Signalled to match the initial ssClosed status.
    FStatusEvent.SetEvent();
}

TCMHolder::~TCMHolder() = default;

void TCMHolder::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FPath_Cache = GetPath();
    FKey_Cache = GetKey();
}

libkorInterface::TCCHolderStatus TCMHolder::GetStatus() { return FStatus; }

QString TCMHolder::GetPath() { return CoreFacade ? CoreFacade->obtainFilePath(FCCHandle) : QString(); }

QString TCMHolder::GetKey() { return CoreFacade ? CoreFacade->obtainRegKey(FCCHandle) : QString(); }

quint32 TCMHolder::countOf(qint32 property) { return property < 0 ? 0 : quint32(readListCount(property)); }

void *TCMHolder::elementOf(qint32 property, qint32 index)
{
    return property < 0 ? nullptr : readObject(property, index);
}

quint32 TCMHolder::getChildrenCount() { return countOf(FChildrenPropertyIndex); }
void *TCMHolder::getChildAtIndex(qint32 index) { return elementOf(FChildrenPropertyIndex, index); }
quint32 TCMHolder::getQueryCount() { return countOf(FQueriesPropertyIndex); }
void *TCMHolder::getQueryAtIndex(qint32 index) { return elementOf(FQueriesPropertyIndex, index); }
quint32 TCMHolder::getQueryExportProfileCount() { return countOf(FQueriesExportProfilesPropertyIndex); }
void *TCMHolder::getQueryExportProfileAtIndex(qint32 index)
{
    return elementOf(FQueriesExportProfilesPropertyIndex, index);
}
quint32 TCMHolder::getQueryVGroupCount() { return countOf(FQueriesVGroupsPropertyIndex); }
void *TCMHolder::getQueryVGroupAtIndex(qint32 index) { return elementOf(FQueriesVGroupsPropertyIndex, index); }

// ---- TCMHolderPath --------------------------------------------------------------------

void TCMHolderPath::fetchProperties()
{
    const QLatin1Char slash('/');
    QString path = IsLocal() ? Localization::rsMyConnections + slash
                             : QStringLiteral("Zelmora Cloud") + slash + CloudProjectName() + slash;
    // Empty names leave no double slash: a local object on server "Prod" with no database and
    // schema "public" gives "My Connections/Prod/public/", and with all three names empty the path
    // is "My Connections/".
    for (const QString &name : {ServerName(), CatalogName(), SchemaName()}) {
        if (!name.isEmpty())
            path += name + slash;
    }
    FPath_Cache = path;
}
