// Filter, sort and projection lists: temporary lists, relative dates and the
// SQL condition of a filter list.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

void *TCCZelmora::createInstanceForLoadingExistingFilterSort(TCMObjectType objType)
{
    return kor::createInstanceForLoadingExistingFilterSort(FCCHandle, std::uint32_t(objType));
}

void TCCZelmora::freeFilterSortInstance(void *instance) { kor::freeFilterSortInstance(FCCHandle, instance); }

QString TCCZelmora::copyAsClipboardStringFromExistingFilterSort(void *existingInstance)
{
    char *text = nullptr;
    kor::copyAsClipboardStringFromExistingFilterSort(FCCHandle, existingInstance, &text);
    return adoptText(text);
}

bool TCCZelmora::pasteClipboardStringToExistingFilterSort(const QString &clipboardString, void *existingInstance)
{
    const QByteArray text = toUtf8(clipboardString);
    return kor::pasteClipboardStringToExistingFilterSort(FCCHandle, zeroTerminated(text), existingInstance) != 0;
}

QString TCCZelmora::obtainFilterDynamicDateTimeDisplay(TCMFilterDynamicDateTime dynamicDateTime,
                                                       const QString &dynamicDateTimeValue,
                                                       TCMFilterDynamicDateTimeUnit dynamicDateTimeUnit)
{
    const QByteArray value = toUtf8(dynamicDateTimeValue);
    char *display = nullptr;
    kor::obtainFilterDynamicDateTimeDisplay(FCCHandle, dynamicDateTime, zeroTerminated(value), dynamicDateTimeUnit,
                                            &display);
    return adoptText(display);
}

void TCCZelmora::convertFeaturedDynamicDateTime(TCMFilterFeaturedDynamicDateTime featuredDynamicDateTime,
                                                TCMFilterDynamicDateTime &dynamicDateTime,
                                                QString &dynamicDateTimeValue,
                                                TCMFilterDynamicDateTimeUnit &dynamicDateTimeUnit)
{
    std::uint32_t kind = dynamicDateTime;
    std::uint32_t unit = dynamicDateTimeUnit;
    char *value = nullptr;
    kor::convertFeaturedDynamicDateTime(FCCHandle, featuredDynamicDateTime, &kind, &value, &unit);
    if (!value)
        return;
    dynamicDateTime = TCMFilterDynamicDateTime(kind);
    dynamicDateTimeUnit = TCMFilterDynamicDateTimeUnit(unit);
    dynamicDateTimeValue = adoptText(value);
}

bool TCCZelmora::filtersObtainWhereClause(void *hCMFilters, TCCConnType connType, QString &whereText,
                                          QVariantList &parameters, QString &errorMessage)
{
    whereText.clear();
    parameters.clear();
    errorMessage.clear();
    char *where = nullptr;
    char *error = nullptr;
    void *list = nullptr;
    const bool ok = kor::filtersObtainWhereClause(FCCHandle, hCMFilters, connType, &where, &list, &error) != 0;
    whereText = adoptText(where);
    errorMessage = adoptText(error);
    if (!list)
        return ok;
    const qint64 count = variantListSize(list);
    for (qint64 i = 0; i < count; ++i) {
        void *item = variantListGetMap(list, i);
        const QString type = variantMapGetString(item, QStringLiteral("type"));
        if (type == QLatin1String("integer"))
            parameters.append(QVariant(variantMapGetInt64(item, QStringLiteral("value"))));
        else if (type == QLatin1String("real"))
            parameters.append(QVariant(variantMapGetDouble(item, QStringLiteral("value"))));
        else if (type == QLatin1String("text"))
            parameters.append(QVariant(variantMapGetString(item, QStringLiteral("value"))));
        else
            parameters.append(QVariant());
    }
    variantListDelete(list);
    return ok;
}

qint32 TCCZelmora::guessFieldValueType(const QString &value, TCCConnType connType)
{
    return call(kor::guessFieldValueType, FCCHandle, TextIn(value), std::uint32_t(connType));
}

void TCCZelmora::obtainFilterSampleValueList(void *hCMFormService, void *hCMObject, const QString &fieldName,
                                             QStringList &sampleValueList)
{
    OwnedVector<StringVectorKind> vector;
    call(kor::obtainFilterSampleValueList, FCCHandle, hCMFormService, hCMObject, TextIn(fieldName), vector.receive());
    sampleValueList.clear();
    for (std::int32_t i = 0; i < vector.count(); ++i) {
        if (const char *item = vector.item(i))
            sampleValueList.append(fromUtf8(item));
    }
}
