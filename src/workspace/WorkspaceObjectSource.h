// Where the workspace window's object list gets its objects: the handles of
// each kind in the core library's order and the values of one object. The
// core implementation asks the form service; tests give their own.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <QList>
#include <QString>

#include <functional>

class TWorkspaceObjectSource {
public:
    virtual ~TWorkspaceObjectSource() = default;

    // Every data source, the incompatible ones included.
    virtual QList<void *> DataSources() = 0;
    virtual QList<void *> Charts() = 0;
    virtual QList<void *> Dashboards() = 0;
    // With the data-source retrieval and client attribute parameters.
    virtual QList<void *> Parameters() = 0;
    virtual QList<void *> UnknownObjects() = 0;
    // Fills the values the list shows for object.Kind and object.Handle.
    virtual void Fetch(TChartsListObject &object) = 0;
    // Fetch as a routine that may run on another thread and outlive the
    // source; empty when the source is asked on the main thread only.
    virtual std::function<void(TChartsListObject &object)> Fetcher() { return {}; }
    // The values that change while the object stays listed; by default the
    // whole fetch.
    virtual void Refetch(TChartsListObject &object) { Fetch(object); }
    // The data-refresh text of a data source, asked again when its refresh
    // begins or ends.
    virtual QString DataRefreshTime(const TChartsListObject &object) = 0;
    // Why the last data refresh of a data source failed; empty when it did
    // not.
    virtual QString RefreshErrorMsg(const TChartsListObject &) { return {}; }
    virtual bool IsValid(void *handle) = 0;
    // IsValid as a routine that may run on another thread and outlive the
    // source; empty when the source is asked on the main thread only.
    virtual std::function<bool(void *handle)> ValidityCheck() { return {}; }
    // The file of the object's snapshot picture; empty when it has none.
    virtual QString SnapshotPath(void *handle) = 0;
};

// The values the list reads beyond the name: times, relation texts,
// remarks, the chart type and the parameter texts. By default they come
// from the object model's charts wrappers, filled under a read bracket.
using TChartsObjectValuesReader = std::function<void(TChartsListObject &object)>;
void SetChartsObjectValuesReader(TChartsObjectValuesReader reader);

// The form service of an open workspace and its charts container.
class TCoreWorkspaceObjectSource : public TWorkspaceObjectSource {
public:
    TCoreWorkspaceObjectSource(void *formService, void *chartsHandle);

    QList<void *> DataSources() override;
    QList<void *> Charts() override;
    QList<void *> Dashboards() override;
    QList<void *> Parameters() override;
    QList<void *> UnknownObjects() override;
    void Fetch(TChartsListObject &object) override;
    std::function<void(TChartsListObject &object)> Fetcher() override;
    void Refetch(TChartsListObject &object) override;
    QString DataRefreshTime(const TChartsListObject &object) override;
    QString RefreshErrorMsg(const TChartsListObject &object) override;
    bool IsValid(void *handle) override;
    std::function<bool(void *handle)> ValidityCheck() override;
    QString SnapshotPath(void *handle) override;

private:
    void *FFormService;
    void *FChartsHandle;
};
