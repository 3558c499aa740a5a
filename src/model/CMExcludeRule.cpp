/*
 * Binds the name properties of PostgreSQL exclusion constraints, their elements and rules, and
 * fills their caches. The constructors bind first, so that a later fetch can read the names; the
 * fetches then register cached values as pane rows under their core property numbers.
 */
#include "CMExcludeRule.h"

#include "CMDetailValues.h"
#include "Localization.h"

using namespace libkorInterface;

namespace {

void bindNames(qint32 &name, qint32 &displayName)
{
    name = 0;
    displayName = 2;
}

} // namespace

QString TCMExclude::GetObjectTypeString() { return Localization::rsExcludeConstraint; }

TCMExclude_PGSQL::TCMExclude_PGSQL() { bindNames(FNamePropertyIndex, FDisplayNamePropertyIndex); }

// List 3 is the one ElementsCount and GetElement read; index -1 appends.
void TCMExclude_PGSQL::addElement() { insertNewObject(3, ExcludeElement_PGSQL, -1); }

void TCMExclude_PGSQL::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FComment_Cache = Comment();
    addObjectInfoDict(11, &FComment_Cache);
}

TCMExcludeElement_PGSQL::TCMExcludeElement_PGSQL() { bindNames(FNamePropertyIndex, FDisplayNamePropertyIndex); }

void TCMExcludeElement_PGSQL::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
}

QString TCMRule::GetObjectTypeString() { return Localization::rsRule; }

TCMRule_PGSQL::TCMRule_PGSQL() { bindNames(FNamePropertyIndex, FDisplayNamePropertyIndex); }

void TCMRule_PGSQL::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    // PostgreSQL object ids are unsigned 32-bit, so the low 32 bits are kept: a core value of -1
    // becomes 4294967295.
    FOID_Cache = quint32(quint64(OID()) & 0xffffffffu);
    FIsEnabled_Cache = IsEnabled();
    FComment_Cache = Comment();
    addObjectInfoDict(10, &FOID_Cache);
    addObjectInfoDict(9, &FIsEnabled_Cache);
    addObjectInfoDict(4, &FComment_Cache);
}

bool TCMRule_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // Only row 10 points to a quint32; rows 9 and 4 point to a bool and a QString.
    if (objectEnum != 10 || !objectPointer)
        return false;
    HandledString = QString::number(*static_cast<const quint32 *>(objectPointer));
    return true;
}
