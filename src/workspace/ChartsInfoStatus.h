// TChartsInfoStatusPanel: the tool and status strip at the top of the
// data-source, chart and dashboard designers. From left to right: the tool
// toggles (filter, data filter, display filter, sort, projection, new
// custom field, object list, add chart, add tile layer, add text, add
// image, add shape), the note of pending changes with Apply and Discard,
// Refresh Data, the warning that editing is disabled, the Live/Archive
// switch, Present and the focus-mode button.
//
// The strip holds no state of its designer: a tool button is shown exactly
// when the designer assigns its event, and the designer tells the strip what
// to show through the update operations. Nothing here fails; an operation
// on a tool whose event is not assigned does nothing. Main thread only.
#pragma once

#include "PngDropDownSpeedButton.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QRadioButton;
class QToolButton;

// One member per tool and state; a set of them is a mask of these bits.
enum TChartsInfoToolBarState : quint16 {
    tbsAppliedFilter = 1u << 0,
    tbsEditedFilter = 1u << 1,
    tbsInvalidFilter = 1u << 2,
    tbsAppliedDataFilter = 1u << 3,
    tbsEditedDataFilter = 1u << 4,
    tbsInvalidDataFilter = 1u << 5,
    tbsAppliedDisplayFilter = 1u << 6,
    tbsEditedDisplayFilter = 1u << 7,
    tbsInvalidDisplayFilter = 1u << 8,
    tbsAppliedSort = 1u << 9,
    tbsEditedSort = 1u << 10,
    tbsInvalidSort = 1u << 11,
    tbsAppliedProjection = 1u << 12,
    tbsEditedProjection = 1u << 13,
    tbsInvalidProjection = 1u << 14,
};
using TChartsInfoToolBarStates = quint16;

class TChartsInfoStatusPanel : public QWidget {
    Q_OBJECT
public:
    // The sender is the strip for the status parts and the button for the
    // tools.
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TChartsInfoStatusPanel(QWidget *AOwner = nullptr);
    // A strip filling header, set up, with the status and warning parts
    // hidden: how every designer starts its strip.
    static TChartsInfoStatusPanel *CreateInHeader(QWidget *header);

    // Creates the children, clears every event and the tool-bar state and
    // sets the captions.
    void SetupControls();
    void SetLocalization();

    TNotifyEvent OnApply, OnDiscard, OnRefresh, OnPresent, OnFocusMode, OnSetLive, OnSetArchive;
    TNotifyEvent OnToggleFilter, OnToggleDataFilter, OnToggleDisplayFilter, OnToggleSort, OnToggleProjection;
    TNotifyEvent OnDropDownNewCustomField, OnToggleObjectList;
    TNotifyEvent OnToggleAddChart, OnToggleAddLabel, OnToggleAddImage, OnToggleAddShape, OnToggleAddTileLayer;

    bool ShowStatus() const { return FShowStatus; }
    void SetShowStatus(bool Value);
    bool ShowWarning() const { return FShowWarning; }
    void SetShowWarning(bool Value);

    // Shows the parts whose events are assigned and sizes them; also run on
    // resize and on a change of font.
    void UpdateUIControlsLayout();
    // The pending picture (hint: the message) with Apply and Discard as far
    // as each applies; Refresh Data only while nothing is pending.
    void UpdatePendingApplyStatus(const QString &PendingMessage, bool HasPendingChangesToApply,
                                  bool HasPendingChangesToDiscard);
    // Picture and hint of each criteria tool: invalid wins over applied,
    // applied over edited. Nothing happens when the set is unchanged.
    void UpdateToolBarStates(TChartsInfoToolBarStates ToolBarStates);
    TChartsInfoToolBarStates ToolBarStates() const { return FToolBarStates; }
    // Checks Live or Archive without raising either event; only while the
    // status part is shown.
    void UpdateLiveArchiveStatus(bool IsLive);
    void ApplyTheme();
    // Reloads the pictures of every part.
    void UpdateImage();
    // The focus-mode button offers the way out in focus mode, the way in
    // otherwise; the button is made anew each time.
    void UpdateFocusModeButtonState(bool AIsFocus);
    bool IsFocusModeShown() const { return FIsFocus; }
    void getModePanelSize(int &height, int &width) const;

    void EnableFilter(bool enable);
    void EnableDataFilter(bool enable);
    void EnableDisplayFilter(bool enable);
    void EnableSort(bool enable);
    void EnableProjection(bool enable);
    void EnableNewCustomField(bool enable);
    void EnableRefresh(bool enable);
    // Bring a toggle to the state given (through its toggle below).
    void ShowFilter(bool show);
    void ShowDataFilter(bool show);
    void ShowDisplayFilter(bool show);
    void ShowSort(bool show);
    void ShowProjection(bool show);
    void ShowObjectList(bool show);
    // Flip a toggle and click it, which raises its event.
    void ToggleFilter();
    void ToggleDataFilter();
    void ToggleDisplayFilter();
    void ToggleSort();
    void ToggleProjection();
    void ToggleObjectList();
    void ToggleAddChart();

    // The Apply button's caption (the data-source designer says what Apply
    // does in live and archive mode).
    void SetApplyCaption(const QString &caption);
    void SetRefreshCaption(const QString &caption);

    bool IsPendingShown() const;
    QString PendingMessage() const { return FPendingMessage; }
    // The resource name of the picture a button shows.
    static QString ImageName(const QWidget *control);

    QWidget *ToolBar() const { return FToolBar; }
    QWidget *ToolBarSeparator() const { return FToolBarSeparator; }
    QWidget *Separator() const { return FSeparator; }
    QWidget *PendingPanel() const { return FPendingPanel; }
    QLabel *PendingImage() const { return FPendingImage; }
    QWidget *ButtonSeparator() const { return FButtonSeparator; }
    QToolButton *ApplyButton() const { return FApplyButton; }
    QToolButton *DiscardButton() const { return FDiscardButton; }
    QWidget *RefreshPanel() const { return FRefreshPanel; }
    TPngDropDownSpeedButton *RefreshButton() const { return FRefreshButton; }
    QWidget *StatusPanel() const { return FStatusPanel; }
    QRadioButton *LiveButton() const { return FLiveButton; }
    QRadioButton *ArchiveButton() const { return FArchiveButton; }
    QWidget *WarningPanel() const { return FWarningPanel; }
    QLabel *WarningLabel() const { return FWarningLabel; }
    QWidget *PresentPanel() const { return FPresentPanel; }
    QToolButton *PresentButton() const { return FPresentButton; }
    QWidget *FocusModePanel() const { return FFocusModePanel; }
    QToolButton *FocusModeButton() const { return FFocusModeButton; }
    QToolButton *ToggleFilterButton() const { return FToggleFilterButton; }
    QToolButton *ToggleDataFilterButton() const { return FToggleDataFilterButton; }
    QToolButton *ToggleDisplayFilterButton() const { return FToggleDisplayFilterButton; }
    QToolButton *ToggleSortButton() const { return FToggleSortButton; }
    QToolButton *ToggleProjectionButton() const { return FToggleProjectionButton; }
    QToolButton *NewCustomFieldButton() const { return FNewCustomFieldButton; }
    QToolButton *ToggleObjectListButton() const { return FToggleObjectListButton; }
    QToolButton *ToggleAddChartButton() const { return FToggleAddChartButton; }
    QToolButton *ToggleAddTileLayerButton() const { return FToggleAddTileLayerButton; }
    QToolButton *ToggleAddLabelButton() const { return FToggleAddLabelButton; }
    QToolButton *ToggleAddImageButton() const { return FToggleAddImageButton; }
    QToolButton *ToggleAddShapeButton() const { return FToggleAddShapeButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct TTool {
        QToolButton *button;
        TNotifyEvent TChartsInfoStatusPanel::*event;
        int group; // 0: a push button; -1: a toggle of its own
    };
    QList<TTool> tools() const;
    void BuildToolBar(QHBoxLayout *strip);
    void BuildSeparator(QHBoxLayout *strip);
    void BuildPendingPanel(QHBoxLayout *strip);
    void BuildRefreshPanel(QHBoxLayout *strip);
    void BuildWarningPanel(QHBoxLayout *strip);
    void BuildStatusPanel(QHBoxLayout *strip);
    void BuildPresentPanel(QHBoxLayout *strip);
    QToolButton *newToolButton(const char *name, int group, bool textButton);
    void toolClick(QToolButton *button);
    void toggle(QToolButton *button, const TNotifyEvent &event);
    void show(QToolButton *button, const TNotifyEvent &event, bool show);
    void enable(QToolButton *button, const TNotifyEvent &event, bool enable);
    void loadImage(QWidget *control, const QString &name);
    void showToolState(QToolButton *button, const char *baseName, quint16 invalid, quint16 applied, quint16 edited,
                       const QString &errorHint, TChartsInfoToolBarStates states);
    int textWidth(const QWidget *control, const QString &text) const;
    int S(int value) const;

    bool FSetUp = false;
    bool FShowStatus = true;
    bool FShowWarning = false;
    bool FIsFocus = false;
    bool FToolBarStatesSet = false;
    TChartsInfoToolBarStates FToolBarStates = 0;
    QString FPendingMessage;

    QWidget *FLeftPaddingPanel = nullptr;
    QWidget *FToolBar = nullptr;
    QToolButton *FToggleFilterButton = nullptr;
    QToolButton *FToggleDataFilterButton = nullptr;
    QToolButton *FToggleDisplayFilterButton = nullptr;
    QToolButton *FToggleSortButton = nullptr;
    QToolButton *FToggleProjectionButton = nullptr;
    QToolButton *FNewCustomFieldButton = nullptr;
    QToolButton *FToggleObjectListButton = nullptr;
    QWidget *FToolBarSeparator = nullptr;
    QToolButton *FToggleAddChartButton = nullptr;
    QToolButton *FToggleAddTileLayerButton = nullptr;
    QToolButton *FToggleAddLabelButton = nullptr;
    QToolButton *FToggleAddImageButton = nullptr;
    QToolButton *FToggleAddShapeButton = nullptr;
    QWidget *FSeparator = nullptr;
    QWidget *FPendingPanel = nullptr;
    QLabel *FPendingImage = nullptr;
    QWidget *FButtonPanel = nullptr;
    QToolButton *FApplyButton = nullptr;
    QWidget *FButtonSeparator = nullptr;
    QToolButton *FDiscardButton = nullptr;
    QWidget *FRefreshPanel = nullptr;
    TPngDropDownSpeedButton *FRefreshButton = nullptr;
    QWidget *FWarningPanel = nullptr;
    QLabel *FWarningImage = nullptr;
    QLabel *FWarningLabel = nullptr;
    QWidget *FStatusPanel = nullptr;
    QRadioButton *FLiveButton = nullptr;
    QRadioButton *FArchiveButton = nullptr;
    QWidget *FPresentPanel = nullptr;
    QToolButton *FPresentButton = nullptr;
    QWidget *FFocusModePanel = nullptr;
    QToolButton *FFocusModeButton = nullptr;
    QWidget *FRightPaddingPanel = nullptr;
};
