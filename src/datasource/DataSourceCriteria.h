// The data-source designer's filters, sorts and projections: three editors
// that share the panel above the join diagram (at most one shows), each
// loaded from its list in the core library, fed with the data source's
// field names, saved back on every edit and validated by the core library.
// The header strip's toggles show and hide them.
//
// Field lists and validations are thread-centre jobs over the handles they
// captured; their queued steps touch one editor each and check first that
// the designer still lives. Main thread only otherwise.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QSplitter;
class QSplitterHandle;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TChartsDataSourceDesignForm;
class TFilterNestedListFrame;
class TNestedList;
class TProjectionNestedListFrame;
class TSortNestedListFrame;
class StringObjectList;
struct TFilterStringList;

class TDataSourceCriteria : public QObject {
    Q_OBJECT
public:
    explicit TDataSourceCriteria(TChartsDataSourceDesignForm *form);
    ~TDataSourceCriteria() override;

    // "ChartsSQLCriteriaChanged" for every subject, the object notifications
    // with the data source as subject.
    void Subscribe();
    void Unsubscribe();

    Q_INVOKABLE void OnChartsSQLCriteriaChanged(QObject *observer, const QString &notificationName, void *subject,
                                                void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceObjectAdded(QObject *observer, const QString &notificationName, void *subject,
                                                   void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceObjectDeleted(QObject *observer, const QString &notificationName,
                                                     void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsDataSourceObjectNameChanged(QObject *observer, const QString &notificationName,
                                                         void *subject, void *ccUserInfo, void *uiUserInfo);

    // ---- Loading
    void RefreshAndValidateFilterSortProjectionFrame(bool RefreshConstants);
    // The criteria list that has the focus gets it back once the editors
    // are enabled again after a reload, wherever the reload put it.
    void KeepListFocusThroughReload();
    void RefreshFilterFrame(bool RefreshConstants, bool Validate);
    void RefreshSortFrame(bool Validate);
    void RefreshProjectionFrame(bool Validate);
    void RefreshFilterFieldList();
    void RefreshSortFieldList();
    void RefreshProjectionFieldList();
    void RefreshFilterConstantList();
    // The filter value popup's list for fieldName: the field's sample values,
    // then the identifiers of the workspace parameters (data-source
    // retrieval parameters included), sorted. A new list the caller owns.
    // Blocking: called on the popup's worker thread.
    QStringList *ObtainFilterSampleValueList(const QString &fieldName) const;

    // ---- Validation: nothing at all when no list is asked for.
    void UpdateSQLCriteriaValidStatusAndPendingStatus(bool UpdateFilter, bool UpdateSort, bool UpdateProjection,
                                                      const std::function<void()> &OnDone);

    // ---- Saving
    void SaveFilterCriteria();
    void SaveSortCriteria();
    void SaveProjectionCriteria();

    // ---- Showing
    // The three editors take the colours of the dark theme while it is on.
    void ApplyTheme();
    void ShowFilterEditor(bool Visible);
    void ShowSortEditor(bool Visible);
    void ShowProjectionEditor(bool Visible);
    // The header strip's button event: the matching editor follows the
    // button, then the three actions copy the buttons' states.
    void ToggleCallback(QToolButton *button);

    // The main-thread step of "ChartsSQLCriteriaChanged" for subject.
    void RouteSQLCriteriaChanged(void *subject);

    // ---- State
    TFilterNestedListFrame *FilterFrame() const { return FFilterNestedListFrame; }
    TSortNestedListFrame *SortFrame() const { return FSortNestedListFrame; }
    TProjectionNestedListFrame *ProjectionFrame() const { return FProjectionNestedListFrame; }
    bool FilterIsValid() const { return FFilterIsValid; }
    bool SortIsValid() const { return FSortIsValid; }
    bool ProjectionIsValid() const { return FProjectionIsValid; }
    // The core library's verdict on a list as its validity notification
    // gives it: kind 3 the filters, 4 the sorts, 5 the projections; false
    // for another kind.
    bool SetListValid(qint32 kind, bool valid);
    QWidget *FilterPanel() const { return plFilter; }
    QAction *ToggleFilterAction() const { return acToggleFilter; }
    QAction *ToggleSortAction() const { return acToggleSort; }
    QAction *ToggleProjectionAction() const { return acToggleProjection; }
    // Validation jobs started so far.
    int ValidationJobCount() const { return FValidationJobCount; }

    // The three list handles of the data source.
    struct TCriteriaHandles {
        void *filters = nullptr;
        void *sorts = nullptr;
        void *projections = nullptr;
    };
    static TCriteriaHandles ObtainCriteriaHandles(void *dataSource);

private:
    // Height of the editors' panel at 96 pixels per inch.
    static constexpr int FilterPanelHeight = 160;
    static constexpr int FilterMinimumHeight = 120;
    int ScaledHeight(int height) const;

    void BuildControls();
    QVBoxLayout *BuildEditorsPanel();
    void BuildEditors(QVBoxLayout *filterLayout);
    void CreateToggleActions();
    void InstallFormHooks();
    void ConnectInfoStatusPanel();
    void EditorChanged(QObject *sender, void (TDataSourceCriteria::*save)(), bool filter, bool sort, bool projection);
    void ShowEditor(QWidget *editor, bool Visible);
    // Reloads one editor (load), keeping the user's place in its list, and
    // when Validate turns it off until the named lists are checked.
    void ReloadEditor(TNestedList *list, const std::function<void()> &load, const std::function<void(bool)> &setEnabled,
                      bool filter, bool sort, bool projection, bool Validate);
    void StartFieldListJob(const std::function<void(const TFilterStringList &)> &hand);
    void QueueFieldListRefresh();

    TChartsDataSourceDesignForm *FForm;
    QWidget *plFilter = nullptr;
    QSplitter *FFilterSplitter = nullptr;
    QSplitterHandle *spFilter = nullptr;
    // The panel's height when it was last hidden; 0 before.
    int FFilterHeight = 0;
    TFilterNestedListFrame *FFilterNestedListFrame = nullptr;
    TSortNestedListFrame *FSortNestedListFrame = nullptr;
    TProjectionNestedListFrame *FProjectionNestedListFrame = nullptr;
    QAction *acToggleFilter = nullptr;
    QAction *acToggleSort = nullptr;
    QAction *acToggleProjection = nullptr;
    bool FFilterIsValid = true;
    bool FSortIsValid = true;
    bool FProjectionIsValid = true;
    int FValidationJobCount = 0;
    bool FSubscribed = false;
};
