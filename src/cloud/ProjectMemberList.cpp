/*
 * Helpers for showing the members of a cloud project: they turn rights into text, choose a
 * record's position in the list, fade a picture and read user UUIDs from JSON. They share no
 * state, and only PlaceMemberInfo changes its argument.
 */
#include "ProjectMemberList.h"

#include "Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace libkorInterface;

QString RightsToText(TCMCloudProjectRights rights)
{
    switch (rights) {
    case CloudProjectRightsRead: return Localization::rsActivityCanView;
    case CloudProjectRightsWrite: return Localization::rsActivityCanEdit;
    case CloudProjectRightsManage: return Localization::rsActivityCanManageEdit;
    default: return QString();
    }
}

void PlaceMemberInfo(QList<STCloudProjectMemberInfo> &list, const STCloudProjectMemberInfo &record, bool ordered)
{
    if (!ordered) {
        list.append(record);
    } else if (record.rights == CloudProjectRightsFull) {
        list.insert(0, record);
    } else if (!record.isUserInfoFetched || !record.isRegistered) {
        list.append(record);
    } else {
        // Scans from the end for the last registered member with details. With owner, A, B and a
        // pending member, all but the last having details, the scan stops at index 2 and the
        // record goes to index 3.
        qsizetype at = 0;
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            if (list[i].isRegistered && list[i].isUserInfoFetched) {
                at = i + 1;
                break;
            }
        list.insert(at, record);
    }
}

namespace {

// For c = 0 the sum is 255 and 127.5 becomes 128; for c = 2 the sum is 257 and 128.5 also becomes
// 128.
int halfwayToWhite(int c)
{
    const int sum = c + 255;
    // sum / 2 with a half rounded to the even neighbour
    const int down = sum / 2;
    if (sum % 2 == 0)
        return down;
    return down % 2 == 0 ? down : down + 1;
}

} // namespace

QImage LightenImage(const QImage &image)
{
    // The conversion guarantees 32-bit pixels with plain, not premultiplied, alpha, which the QRgb
    // access below needs. The caller's image stays unchanged.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(halfwayToWhite(qRed(pixel)), halfwayToWhite(qGreen(pixel)), halfwayToWhite(qBlue(pixel)),
                            qAlpha(pixel));
        }
    }
    return result;
}

QStringList ParseUserUUIDs(const QString &json)
{
    QStringList uuids;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    const QJsonValue list = document.object().value(QLatin1String("user_uuids"));
    if (!document.isObject() || !list.isArray())
        return uuids;
    // An entry that is not a string is converted to text, so the number 7 gives "7".
    for (const QJsonValue &item : list.toArray())
        uuids.append(item.isString() ? item.toString() : item.toVariant().toString());
    return uuids;
}
