/*
 * Gives the charts workspace objects their cached texts and state lines. The tracked base reads
 * its properties through the numbers handed to its constructor, so one body of code serves kinds
 * whose numbering differs. CreateTime, ModifyTime and Remarks go through virtual getters, which
 * return empty text in the root class and formatted text in the tracked one. The state lines are
 * built from the caches, so those have to be filled before an object's information is asked for.
 */
#include "CMChartsObject.h"

#include "CMPropertyAccess.h"

#include "CMFile.h"
#include "StringListTarget.h"

QString ChartsTimeText(qint64 seconds) { return CMFileTimeText(UnixTimeToLocalTime(seconds)); }

// A CR LF pair is consumed as one break, so text already in this form comes out unchanged, while
// "a\n\r\nb" keeps its two breaks and "a\rb" becomes "a\r\nb".
QString NormalizeLineBreaksToCrLf(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // The length test comes first so that a CR at the very end does not cause a read past
            // the text.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            result += QStringLiteral("\r\n");
        } else if (c == QLatin1Char('\n')) {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

TCMChartsObject::TCMChartsObject() = default;

QString TCMChartsObject::GetCreateTime() { return {}; }
QString TCMChartsObject::GetModifyTime() { return {}; }
QString TCMChartsObject::GetRemarks() { return {}; }

void TCMChartsObject::JoinObjectNames(QString &text, const QStringList &items)
{
    for (const QString &item : items) {
        // The test looks at the text, not at the item's position: {"A", "B"} gives "A, B", but
        // {"", "B"} gives just "B".
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += item;
    }
}

QStringList TCMChartsObject::ReadStringList(qint32 propertyEnum)
{
    return cmaccess::readStringList(CSAccessorHandle(), propertyEnum);
}

void TCMChartsObject::AddStateAndGeneralInfo(StringObjectList &AInfo)
{
    using namespace libkorInterface;
    // Pending and error are independent, so both lines can appear, while at most one
    // incompatibility line follows them.
    if (!FPending_Cache.isEmpty())
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::Pending), FPending_Cache, nullptr);
    if (!FError_Cache.isEmpty())
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::Error), FError_Cache, nullptr);
    if (FCompatibleState_Cache == JsonForwardCompatibleStatePartiallyIncompatible)
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::PartiallyIncompatible), FIncompatibleError_Cache,
                          nullptr);
    else if (FCompatibleState_Cache == JsonForwardCompatibleStateFullyIncompatible)
        AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::FullyIncompatible), FIncompatibleError_Cache,
                          nullptr);
    getObjectInfoGeneral(AInfo);
}

TCMChartsTrackedObject::TCMChartsTrackedObject(const TTrackedProps &props) : FProps(props)
{
    FNamePropertyIndex = 0;
}

QString TCMChartsTrackedObject::GetCreateTime() { return ChartsTimeText(GetInt64Prop(FProps.createTime)); }
QString TCMChartsTrackedObject::GetModifyTime() { return ChartsTimeText(GetInt64Prop(FProps.modifyTime)); }
QString TCMChartsTrackedObject::GetRemarks() { return NormalizeLineBreaksToCrLf(GetStringProp(FProps.remarks)); }

void TCMChartsTrackedObject::FetchReferenceAndTimeCaches()
{
    // JoinObjectNames appends, so without the clearing a second fetch would turn "A, B" into "A,
    // B, A, B".
    FUsingObjects_Cache.clear();
    JoinObjectNames(FUsingObjects_Cache, UsingObjects());
    FUsedByObjects_Cache.clear();
    JoinObjectNames(FUsedByObjects_Cache, UsedByObjects());
    FCreateTime_Cache = CreateTime();
    FModifyTime_Cache = ModifyTime();
    addObjectInfoDict(FProps.createTime, &FCreateTime_Cache);
    addObjectInfoDict(FProps.modifyTime, &FModifyTime_Cache);
}

void TCMChartsTrackedObject::FetchRemarksCache()
{
    FRemarks_Cache = Remarks();
    addObjectInfoDict(FProps.remarks, &FRemarks_Cache);
}

bool TCMChartsTrackedObject::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // Other keys, the remarks among them, return false here. The cast below relies on
    // FetchReferenceAndTimeCaches registering QString members under both time numbers.
    if ((objectEnum != FProps.createTime && objectEnum != FProps.modifyTime) || !objectPointer)
        return false;
    HandledString = *static_cast<const QString *>(objectPointer);
    return true;
}

void TCMChartsTrackedObject::getObjectInfo(StringObjectList &AInfo) { AddStateAndGeneralInfo(AInfo); }

void TCMChartsUnknownObject::fetchProperties()
{
    FName_Cache = ObjectName();
    FDisplayName_Cache = FName_Cache;
    FObjectTypeDisplayName_Cache = ObjectTypeDisplayName();
}

QString TCMChartsUnknownObject::GetObjectTypeString() { return FObjectTypeDisplayName_Cache; }

void TCMChartsUnknownObject::getObjectInfo(StringObjectList &AInfo)
{
    AddObjectInfoLine(AInfo, QString::number(ChartsInfoCaption::FullyIncompatible), FIncompatibleError_Cache, nullptr);
}
