// The member list of a cloud project as the members dialog keeps it: the
// text of a rights value, where a member record goes, the faded picture of
// a member marked for removal, and the user UUIDs of an avatars
// notification. Pure routines; any thread.
#pragma once

#include "libkorInterface.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// "Can View", "Can Edit", "Can Manage & Edit" for rights 1 to 3; the empty
// text for any other value (the owner's rights are never offered).
QString RightsToText(libkorInterface::TCMCloudProjectRights rights);

// Puts record into list. Not ordered: at the end. Ordered: the owner first;
// a member without fetched details or without an account at the end; any
// other right after the last registered member with details (at the front
// when there is none). The list thus reads: owner, registered members with
// details, everyone else.
void PlaceMemberInfo(QList<libkorInterface::STCloudProjectMemberInfo> &list,
                     const libkorInterface::STCloudProjectMemberInfo &record, bool ordered);

// Every pixel's red, green and blue halfway to white, (c + 255) / 2 rounded
// with halves to the even neighbour; alpha stays.
QImage LightenImage(const QImage &image);

// The user UUIDs of the JSON {"user_uuids": [...]}, in order; anything else
// gives none.
QStringList ParseUserUUIDs(const QString &json);
