// TChartsInfoStatusPanel: the header strip of a designer body. It shows
// whether the object has pending changes (a picture whose hint is the
// message, then Apply and Discard as far as each applies) or else the
// refresh button, and the three criteria toggles (filter, sort,
// projection) with a picture per state: invalid, applied, edited or plain.
// A button whose event is not assigned is never enabled.
//
// Main thread only.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

enum TChartsInfoToolBarState : unsigned {
    tbsInvalidFilter = 1u << 0,
    tbsEditedFilter = 1u << 1,
    tbsAppliedFilter = 1u << 2,
    tbsInvalidSort = 1u << 3,
    tbsEditedSort = 1u << 4,
    tbsAppliedSort = 1u << 5,
    tbsInvalidProjection = 1u << 6,
    tbsEditedProjection = 1u << 7,
    tbsAppliedProjection = 1u << 8,
    tbsDataFilter = 1u << 9,
    tbsDisplayFilter = 1u << 10,
};
using TChartsInfoToolBarStates = unsigned;

class TChartsInfoStatusPanel : public QWidget {
    Q_OBJECT
public:
    using TButtonEvent = std::function<void(QToolButton *button)>;
    using TEvent = std::function<void()>;

    explicit TChartsInfoStatusPanel(QWidget *parent = nullptr);

    TEvent OnApply, OnDiscard, OnRefresh, OnNewCustomField;
    TButtonEvent OnToggleFilter, OnToggleSort, OnToggleProjection;

    void SetButtonCaption(const QString &caption);

    // The pending picture (hint: message) when either flag is set, Apply for
    // toApply and Discard for toDiscard; the refresh button only while
    // nothing is pending.
    void UpdatePendingApplyStatus(const QString &message, bool toApply, bool toDiscard);
    bool IsPendingShown() const;
    QString PendingMessage() const { return FPendingMessage; }

    // Nothing when the set is what is shown already.
    void UpdateToolBarStates(TChartsInfoToolBarStates states);
    TChartsInfoToolBarStates ToolBarStates() const { return FStates; }

    void EnableFilter(bool enable);
    void EnableSort(bool enable);
    void EnableProjection(bool enable);
    void EnableNewCustomField(bool enable);
    void EnableRefresh(bool enable);

    // Flip the button and click it; nothing when its event is not assigned.
    void ToggleFilter();
    void ToggleSort();
    void ToggleProjection();

    QToolButton *ApplyButton() const { return FApplyButton; }
    QToolButton *DiscardButton() const { return FDiscardButton; }
    QToolButton *RefreshButton() const { return FRefreshButton; }
    QToolButton *FilterButton() const { return FFilterButton; }
    QToolButton *SortButton() const { return FSortButton; }
    QToolButton *ProjectionButton() const { return FProjectionButton; }
    QToolButton *NewCustomFieldButton() const { return FNewCustomFieldButton; }
    QLabel *PendingImage() const { return FPendingImage; }

private:
    QToolButton *newButton(const QString &name, const QString &text, bool checkable);
    void toggle(QToolButton *button, const TButtonEvent &event);
    void showState(QToolButton *button, bool invalid, bool applied, bool edited, const QString &errorHint,
                   const QString &plainHint);

    QLabel *FPendingImage = nullptr;
    QToolButton *FApplyButton = nullptr;
    QWidget *FApplySeparator = nullptr;
    QToolButton *FDiscardButton = nullptr;
    QToolButton *FRefreshButton = nullptr;
    QToolButton *FFilterButton = nullptr;
    QToolButton *FSortButton = nullptr;
    QToolButton *FProjectionButton = nullptr;
    QToolButton *FNewCustomFieldButton = nullptr;
    QString FPendingMessage;
    TChartsInfoToolBarStates FStates = 0;
    bool FStatesShown = false;
};
