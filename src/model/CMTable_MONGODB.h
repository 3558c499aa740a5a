// TCMTable_MONGODB: a MongoDB collection (plain or time-series) with its
// creation options (capped size, validation, collation, time-series and
// clustering settings) and its statistics (documents, sizes, indexes). A
// statistic the core library could not get arrives as -1 and shows empty.
#pragma once

#include "CMTable.h"

// Gives typed access to a MongoDB collection by property number and keeps copies of its statistics
// for display. The getters and setters work on the core library's object within the caller's
// bracket, whereas the caches can be read at any time after fetchProperties. A setter does not
// touch the cache of the same name: after setCount(5), Count_Cache still gives the number of the
// last fetch. Lists come as a count plus an indexed reader that share one property number.
class TCMTable_MONGODB : public TCMTable {
public:
    // Only binds the property numbers of the parts common to all tables; no statistic is read yet.
    TCMTable_MONGODB();

    // These start at 0 and not at -1, so a collection that was not fetched shows zeros where one
    // with missing statistics shows blanks.
    qint64 FCount_Cache = 0, FSize_Cache = 0, FAvgObjSize_Cache = 0, FStorageSize_Cache = 0, FNIndexes_Cache = 0,
           FTotalIndexSize_Cache = 0;
    // Has no value for unknown; the detail text looks at FSize_Cache to decide whether this flag
    // can be shown.
    bool FCapped_Cache = false;
    qint64 Count_Cache() const { return FCount_Cache; }
    qint64 Size_Cache() const { return FSize_Cache; }
    qint64 AvgObjSize_Cache() const { return FAvgObjSize_Cache; }
    qint64 StorageSize_Cache() const { return FStorageSize_Cache; }
    qint64 NIndexes_Cache() const { return FNIndexes_Cache; }
    qint64 TotalIndexSize_Cache() const { return FTotalIndexSize_Cache; }
    bool Capped_Cache() const { return FCapped_Cache; }

    // ---- Properties (the caller holds a bracket); enumerations as Int32.
    bool IsSystemItem() { return GetBoolProp(4); }
    // Counts the list that GetOriginalField reads, property 6 in both.
    quint32 OriginalFieldsCount() { return readListCount(6); }
    // Belongs to GetValidatorJSONSchemaProperty, which reads the same list under 10.
    quint32 ValidatorJSONSchemaPropertiesCount() { return readListCount(10); }
    qint64 Count() { return GetInt64Prop(11); }
    void setCount(qint64 value) { SetInt64Prop(11, value); }
    qint64 Size() { return GetInt64Prop(12); }
    void setSize(qint64 value) { SetInt64Prop(12, value); }
    qint64 AvgObjSize() { return GetInt64Prop(13); }
    void setAvgObjSize(qint64 value) { SetInt64Prop(13, value); }
    qint64 StorageSize() { return GetInt64Prop(14); }
    void setStorageSize(qint64 value) { SetInt64Prop(14, value); }
    qint64 NIndexes() { return GetInt64Prop(15); }
    void setNIndexes(qint64 value) { SetInt64Prop(15, value); }
    qint64 TotalIndexSize() { return GetInt64Prop(16); }
    void setTotalIndexSize(qint64 value) { SetInt64Prop(16, value); }
    bool Capped() { return GetBoolProp(17); }
    void setCapped(bool value) { SetBoolProp(17, value); }
    bool AutoIndexId() { return GetBoolProp(18); }
    void setAutoIndexId(bool value) { SetBoolProp(18, value); }
    // The creation option, held as text, unlike the measured Size under 12. It has to be parsed
    // before any arithmetic, and an empty text stays distinct from "0".
    QString CappedSize() { return GetStringProp(19); }
    void setCappedSize(const QString &value) { SetStringProp(19, value); }
    QString CappedMax() { return GetStringProp(20); }
    void setCappedMax(const QString &value) { SetStringProp(20, value); }
    bool UsePowerOf2Sizes() { return GetBoolProp(21); }
    void setUsePowerOf2Sizes(bool value) { SetBoolProp(21, value); }
    bool NoPadding() { return GetBoolProp(22); }
    void setNoPadding(bool value) { SetBoolProp(22, value); }
    QString StorageEngine() { return GetStringProp(23); }
    void setStorageEngine(const QString &value) { SetStringProp(23, value); }
    // A bare integer without a named enumeration in this class, so nothing here catches a wrong
    // value.
    qint32 ValidatorType() { return GetIntProp(24); }
    void setValidatorType(qint32 value) { SetIntProp(24, value); }
    QString Validator() { return GetStringProp(25); }
    void setValidator(const QString &value) { SetStringProp(25, value); }
    // Read-only as a pointer: there is no setter to replace the root object.
    void *RootJSONSchemaProperty() { return GetObjectProp(26); }
    QString ValidationLevel() { return GetStringProp(28); }
    void setValidationLevel(const QString &value) { SetStringProp(28, value); }
    QString ValidationAction() { return GetStringProp(29); }
    void setValidationAction(const QString &value) { SetStringProp(29, value); }
    QString IndexOptionDefaults() { return GetStringProp(30); }
    void setIndexOptionDefaults(const QString &value) { SetStringProp(30, value); }
    QString Locale() { return GetStringProp(31); }
    void setLocale(const QString &value) { SetStringProp(31, value); }
    // An integer, although MongoDB's own caseLevel option is true or false. Compare it with
    // definite numbers and do not test it like a flag; numeric ordering, backwards and
    // normalization are integers in the same way.
    qint32 CaseLevel() { return GetIntProp(32); }
    void setCaseLevel(qint32 value) { SetIntProp(32, value); }
    QString CaseFirst() { return GetStringProp(33); }
    void setCaseFirst(const QString &value) { SetStringProp(33, value); }
    qint32 Strength() { return GetIntProp(34); }
    void setStrength(qint32 value) { SetIntProp(34, value); }
    qint32 NumericOrdering() { return GetIntProp(35); }
    void setNumericOrdering(qint32 value) { SetIntProp(35, value); }
    QString Alternate() { return GetStringProp(36); }
    void setAlternate(const QString &value) { SetStringProp(36, value); }
    QString MaxVariable() { return GetStringProp(37); }
    void setMaxVariable(const QString &value) { SetStringProp(37, value); }
    qint32 Backwards() { return GetIntProp(38); }
    void setBackwards(qint32 value) { SetIntProp(38, value); }
    qint32 Normalization() { return GetIntProp(39); }
    void setNormalization(qint32 value) { SetIntProp(39, value); }
    // MongoDB needs a time field for a time-series collection, while the meta field is optional;
    // neither setter checks this.
    QString TimeField() { return GetStringProp(40); }
    void setTimeField(const QString &value) { SetStringProp(40, value); }
    QString MetaField() { return GetStringProp(41); }
    void setMetaField(const QString &value) { SetStringProp(41, value); }
    // MongoDB names its granularities with words, but here they are numbers, so the integer cannot
    // be put into a command as it is.
    qint32 Granularity() { return GetIntProp(42); }
    void setGranularity(qint32 value) { SetIntProp(42, value); }
    // MongoDB expects this and the rounding seconds to be equal when they are given. The two
    // setters are independent, so the caller has to write both.
    qint64 BucketMaxSpanSeconds() { return GetInt64Prop(43); }
    void setBucketMaxSpanSeconds(qint64 value) { SetInt64Prop(43, value); }
    qint64 BucketRoundingSeconds() { return GetInt64Prop(44); }
    void setBucketRoundingSeconds(qint64 value) { SetInt64Prop(44, value); }
    bool Clustered() { return GetBoolProp(45); }
    void setClustered(bool value) { SetBoolProp(45, value); }
    QString ClusteredIndexName() { return GetStringProp(46); }
    void setClusteredIndexName(const QString &value) { SetStringProp(46, value); }
    // The switch is kept apart from the number of seconds under 48. Writing one does not write the
    // other here, so turning expiry on takes both setters, and an expiry of 0 seconds is not the
    // same as none.
    bool EnableExpireAfterSeconds() { return GetBoolProp(47); }
    void setEnableExpireAfterSeconds(bool value) { SetBoolProp(47, value); }
    qint64 ExpireAfterSeconds() { return GetInt64Prop(48); }
    void setExpireAfterSeconds(qint64 value) { SetInt64Prop(48, value); }
    bool PreAndPostImagesEnabled() { return GetBoolProp(49); }
    void setPreAndPostImagesEnabled(bool value) { SetBoolProp(49, value); }
    // The number of entries that GetSampleDocumentPlaceholderRange can read, both from 51.
    quint32 SampleDocumentPlaceholderRangesCount() { return readListCount(51); }
    // The index is passed on unchecked, so stay within OriginalFieldsCount. It is unsigned: 0 - 1
    // arrives as 4294967295.
    void *GetOriginalField(qint32 index) { return readObject(6, index); }
    void *GetValidatorJSONSchemaProperty(qint32 index) { return readObject(10, index); }
    void *GetSampleDocumentPlaceholderRange(qint32 index) { return readObject(51, index); }

    // Needs the caller's bracket, as it reads through the property getters; run it again after a
    // setter if the display has to follow.
    void fetchProperties() override;
    // Count and index count: empty for -1; the three sizes with their bytes,
    // empty for -1.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // Shows from the caches, with a blank for -1, so it is only as fresh as the last fetch.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // By the numbers, -1 below every real value.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    // "Collection" or "Time Series Collection"; "Unknown" for an unreadable
    // definition.
    QString GetObjectTypeString() override;

protected:
    // The raw value behind both the text and the comparison; it keeps -1 as a number and gives an
    // invalid QVariant for a column it does not know.
    QVariant DetailSortValue(TLvMainColumn column) override;
};
