// TCMChartsObject: the common base of the top-level objects of an open charts
// workspace (data sources, charts, dashboards, parameters, dashboard charts
// and objects of kinds this version does not know), and
// TCMChartsUnknownObject.
//
// The wrappers compute nothing themselves: every value comes from the core
// library. They add the caches the object list and the information pane read
// without a bracket, the display texts (type names, times, archive or live
// suffix) and the information lines. Whoever shows an object fills the
// pending, error and compatibility caches; the wrappers only report them.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

#include <QString>
#include <QStringList>

// The captions of the state lines of the information pane: the decimal
// texts of the information-caption numbers the pane translates.
namespace ChartsInfoCaption {
inline constexpr qint32 Pending = 371;
inline constexpr qint32 Error = 167;
inline constexpr qint32 PartiallyIncompatible = 229;
inline constexpr qint32 FullyIncompatible = 496;
} // namespace ChartsInfoCaption

// A time property of a workspace object (Unix seconds, UTC) as local time
// "yyyy-mm-dd hh:nn:ss"; empty for 0.
QString ChartsTimeText(qint64 seconds);
// Every line break (CR LF, CR or LF) as CR LF.
QString NormalizeLineBreaksToCrLf(const QString &text);

class TCMChartsObject : public TCMBase {
public:
    // Caches empty, compatible state.
    TCMChartsObject();

    // ---- Caches filled by the object's users
    // The warning of an object waiting for changes to be applied.
    QString FPending_Cache;
    // The object's error text.
    QString FError_Cache;
    libkorInterface::TCMJsonForwardCompatibleState FCompatibleState_Cache =
        libkorInterface::JsonForwardCompatibleStateCompatible;
    // The explanation that goes with an incompatible state.
    QString FIncompatibleError_Cache;

    // Display texts; empty here.
    QString CreateTime() { return GetCreateTime(); }
    QString ModifyTime() { return GetModifyTime(); }
    QString Remarks() { return GetRemarks(); }
    virtual QString GetCreateTime();
    virtual QString GetModifyTime();
    virtual QString GetRemarks();

protected:
    // Appends the items to text, each after ", " once text is not empty.
    static void JoinObjectNames(QString &text, const QStringList &items);
    // The elements 0 .. count-1 of a text-list property, in order; a new list
    // for the caller.
    QStringList ReadStringList(qint32 propertyEnum);
    // The pending, error and incompatibility lines, then the general lines.
    void AddStateAndGeneralInfo(StringObjectList &AInfo);
};

// The common part of data sources, charts and dashboards: the objects each
// uses and is used by, its creation and modification times and its remarks,
// with the caches the object list and the information pane read.
class TCMChartsTrackedObject : public TCMChartsObject {
public:
    // ---- Caches
    QString FUsingObjects_Cache;
    QString FUsedByObjects_Cache;
    QString FCreateTime_Cache;
    QString FModifyTime_Cache;
    QString FRemarks_Cache;

    // ---- Properties (the caller holds a bracket)
    // New lists, one line per element.
    QStringList UsingObjects() { return ReadStringList(FProps.usingObjects); }
    QStringList UsedByObjects() { return ReadStringList(FProps.usedByObjects); }

    // The time lines as cached.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    QString GetCreateTime() override;
    QString GetModifyTime() override;
    // Line breaks normalised to CR LF.
    QString GetRemarks() override;

protected:
    // The core property numbers of the shared values of one kind of object.
    struct TTrackedProps {
        qint32 createTime;
        qint32 modifyTime;
        qint32 remarks;
        qint32 usingObjects;
        qint32 usedByObjects;
    };
    // Name is core property 0.
    explicit TCMChartsTrackedObject(const TTrackedProps &props);

    // Fills the cross-reference and time caches and registers the time
    // caches with the information pane.
    void FetchReferenceAndTimeCaches();
    // Fills the remarks cache and registers it; a kind with lines of its own
    // registers them in between, so that they stand before the remarks.
    void FetchRemarksCache();

private:
    TTrackedProps FProps;
};

// An object of a kind this version does not know; it cannot be opened.
class TCMChartsUnknownObject : public TCMChartsObject {
public:
    TCMChartsUnknownObject() = default;

    QString FObjectTypeDisplayName_Cache;

    QString ObjectName() { return GetStringProp(0); }
    QString ObjectTypeDisplayName() { return GetStringProp(1); }

    void fetchProperties() override;
    QString GetObjectTypeString() override;
    // Always the one fully-incompatible line, whatever the state.
    void getObjectInfo(StringObjectList &AInfo) override;
};
