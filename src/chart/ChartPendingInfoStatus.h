// TChartInfoStatusStrip: the chart designer's header strip: the data
// filter, display filter and sort toggles (one of them down at a time, or
// none), the note of pending changes with Apply and Discard, Refresh Data,
// Present and the focus-mode button. It holds no state of the designer: it
// raises events, and the designer tells it what to show. A toggle is shown
// exactly when its event is set.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

// The bits of the tool-bar state mask (UpdateToolBarStates).
namespace ChartsToolBarState {
inline constexpr quint16 DataFilterApplied = 8;
inline constexpr quint16 DataFilterEdited = 16;
inline constexpr quint16 DataFilterInvalid = 32;
inline constexpr quint16 DisplayFilterApplied = 64;
inline constexpr quint16 DisplayFilterEdited = 128;
inline constexpr quint16 DisplayFilterInvalid = 256;
inline constexpr quint16 SortApplied = 512;
inline constexpr quint16 SortEdited = 1024;
inline constexpr quint16 SortInvalid = 2048;
} // namespace ChartsToolBarState

class TChartInfoStatusStrip : public QWidget {
    Q_OBJECT
public:
    using TSenderEvent = std::function<void(QObject *Sender)>;

    explicit TChartInfoStatusStrip(QWidget *parent = nullptr);

    void SetupControls();
    void ApplyTheme();
    void SetShowStatus(bool Value);
    void SetShowWarning(bool Value);
    // Shows the tool buttons whose events are set.
    void UpdateUIControlsLayout();
    // The focus-mode button offers the way out while the designer is in
    // focus mode, the way in otherwise.
    void UpdateFocusModeButtonState(bool AIsFocus);

    TSenderEvent OnApply;
    TSenderEvent OnDiscard;
    TSenderEvent OnRefresh;
    TSenderEvent OnToggleDataFilter;
    TSenderEvent OnToggleDisplayFilter;
    TSenderEvent OnToggleSort;
    TSenderEvent OnPresent;
    TSenderEvent OnFocusMode;

    // The message shows when either flag is set; Apply with the first,
    // Discard with the second.
    void UpdatePendingApplyStatus(const QString &PendingMessage, bool HasPendingChangesToApply,
                                  bool HasPendingChangesToDiscard);
    // Picture and hint of each toggle: invalid wins over applied, applied
    // over edited. Nothing happens when the mask is unchanged.
    void UpdateToolBarStates(quint16 Mask);
    quint16 ToolBarStates() const { return FToolBarStates; }
    void EnableSort(bool Enable);
    // Bring a toggle to the state (nothing when its event is not set).
    void ShowDataFilter(bool Show);
    void ShowDisplayFilter(bool Show);
    void ShowSort(bool Show);
    // Flip a toggle and raise its event (nothing when its event is not set).
    void ToggleDataFilter();
    void ToggleDisplayFilter();
    void ToggleSort();

    QToolButton *FToggleDataFilterButton = nullptr;
    QToolButton *FToggleDisplayFilterButton = nullptr;
    QToolButton *FToggleSortButton = nullptr;
    QLabel *PendingLabel() const { return FPendingLabel; }
    QPushButton *ApplyButton() const { return FApplyButton; }
    QPushButton *DiscardButton() const { return FDiscardButton; }
    QToolButton *RefreshButton() const { return FRefreshButton; }
    QToolButton *PresentButton() const { return FPresentButton; }
    QToolButton *FocusModeButton() const { return FFocusModeButton; }
    // The picture a toggle shows: its base name, with "_APPLIED", "_EDITED"
    // or "_ERROR" after it.
    static QString ToggleImageName(const QToolButton *Button);

private:
    void toggle(QToolButton *Button, const TSenderEvent &Event);
    void show(QToolButton *Button, const TSenderEvent &Event, bool Show);
    void loadToggleImage(QToolButton *Button, const char *BaseName, quint16 Invalid, quint16 Applied, quint16 Edited,
                         const QString &ErrorHint, quint16 Mask);

    QLabel *FPendingLabel = nullptr;
    QPushButton *FApplyButton = nullptr;
    QPushButton *FDiscardButton = nullptr;
    QToolButton *FRefreshButton = nullptr;
    QToolButton *FPresentButton = nullptr;
    QToolButton *FFocusModeButton = nullptr;
    bool FShowStatus = true;
    bool FShowWarning = true;
    bool FToolBarStatesSet = false;
    quint16 FToolBarStates = 0;
};
