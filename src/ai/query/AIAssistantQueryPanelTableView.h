// The result panel of an AI fill of a table view's rows. While the fill
// runs it shows how far it got: a title that changes with the seconds and,
// from the fourth second on, the rows done and the time left. Its result
// page shows the rows as they were sent ("Source Data") beside the rows as
// the AI filled them ("AI Suggested Data", a check box first); the two
// viewers move together while they hold the same number of records. The
// user ticks the rows to keep and presses Fill, which closes the panel with
// apply: the host posts the ticked rows.
//
// Main thread only, except the progress observer, which runs on the core
// library's thread and only stores two atomic counters that a one-second
// timer reads.
#pragma once

#include "AIAssistantQueryPanel.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TDataEditFrame;
class TDataSet;
class TField;
class TZelmoraGrid;
class TAIAssistantQueryUserInfo_TableView;
class TAIAssistantComboBox;
class TNotificationBar;

// The progress of one fill as the loading page shows it: the counters the
// core library reports and the seconds counted by the panel's timer.
struct TAIFillProgress {
    std::atomic<std::int64_t> ProgressedCount{0};
    std::atomic<std::int64_t> TotalCount{0};
    int ProgressTicks = 0;
    int TotalElapsedSeconds = 0;
    std::int64_t LastProgressedCount = 0;
    int LastBatchElapsedSeconds = 0;
    double AvgTimePerItem = 0;

    void Reset();
    // One second passed: the new title and message.
    void Tick(QString &ATitle, QString &AMessage);
    // The time part for s seconds left (" - ..."); s may be negative.
    static QString TimeText(int ASeconds);
};

// A grid's place: the current record, the record in its first data row and
// the current column.
struct TGridPosition {
    qint32 RecNo = 0;
    qint32 TopRecNo = 0;
    qint32 SelectedIndex = 0;
};
TGridPosition SaveGridPosition(TZelmoraGrid *AGrid);
void RestoreGridPosition(TZelmoraGrid *AGrid, const TGridPosition &APosition);

class TAIAssistantQueryPanel_TableView : public TAIAssistantQueryPanel
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryPanel_TableView(QWidget *AOwner = nullptr);
    ~TAIAssistantQueryPanel_TableView() override;

    // The pages of a run: one bar each, the panel as high as its bar. They
    // stand in for the base's loading and error pages, which stay hidden.
    QWidget *plErrorPage;
    TNotificationBar *nbError = nullptr; // made on the first error page
    QWidget *plLoadingPage;
    TNotificationBar *nbLoading = nullptr; // made on the first loading page
    QWidget *plResult;
    QWidget *plResultTop;
    QLabel *laResultTopTitle;
    TAIAssistantComboBox *cbResultTopConfig; // the configuration that answered
    QLineEdit *edResultTopRequest;
    QWidget *plResultCompare;
    QLabel *laResultCompareLeft, *laResultCompareLeftValue;
    QLabel *laResultCompareRight, *laResultCompareRightValue;
    QWidget *plResultCompareLeft, *plResultCompareRight;
    QWidget *plResultBottom;
    QToolButton *btResultBottomCompare;
    QToolButton *btResultBottomSave;
    QPushButton *btResultBottomEdit, *btResultBottomBack, *btResultBottomApply, *btResultBottomClose;
    QLabel *laResultBottomMessage;
    QMenu *pmSave;
    QTimer *FProgressTimer;

    TAIFillProgress &Progress() { return FProgress; }
    TDataEditFrame *SourceDataEditFrame() const { return FSourceDataEditFrame; }
    TDataEditFrame *ResultDataEditFrame() const { return FResultDataEditFrame; }

    // ---- Overrides
    void StateChanged() override;
    void UserInfoChanged() override;
    void IsHistoryChanged() override;
    TAIAssistantQueryInputs ObtainInputDict() override { return {}; }
    void PrepareShow() override;
    void SetDefaultFocus() override;
    QPushButton *CancelButton() override;
    QSize GetDefaultSize() override;
    QSize GetMinimumSize() override;
    QSize GetMaximumSize() override;
    void SetupErrorPanel() override;
    void SetupLoadingPanel() override;

    void ProgressTimer();
    void ApplyTheme();
    void miDataEditFrameSelectAllClick();
    void miDataEditFrameUnselectAllClick();
    // The ticked rows and the rows the AI changed, as the count label shows.
    void UpdateSelectedCount(bool AAll, int ACount);
    // The rows of the AI viewer whose flag is ticked: the rows Fill writes.
    int TickedCount();
    // Moves the viewer to follow the other one.
    void SyncDataView(TDataEditFrame *AFrom, TDataEditFrame *ATo);
    // Toggles the flag of the AI viewer's current row (rows without a
    // flag stay as they are).
    void ToggleCurrentFlag();

    Q_INVOKABLE void OnTableViewAIFillProgressed(QObject *Observer, const QString &NotificationName, void *Subject,
                                                 void *CCUserInfo, void *UIUserInfo);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildResultTop(QVBoxLayout *column);
    void BuildResultCompare(QVBoxLayout *column);
    QAction *BuildResultBottom(QVBoxLayout *column);
    void ApplyResultTexts();
    void ConnectResultButtons(QAction *miSaveAs);
    void ShowStatePage();
    // Shows the page of one bar, 600 wide, and makes the panel its height.
    void LayoutBarPage(QWidget *APage, TNotificationBar *ABar);
    // While a run loads or failed the panel is as large as its bar.
    bool ShowsBarPage() const;
    void LayoutResultPage();
    // The configuration's width beside the title.
    void LayoutResultTop();
    void LayoutCompareArea();
    TDataEditFrame *CreateResultDataView(QWidget *AParent, bool AWithSelectionItems);
    void AttachResultDataset(TDataEditFrame *AFrame, void *AHandle);
    void SelectionFieldChange(TField *ASender);
    void DataViewAfterScroll(TDataSet *ADataSet);
    void DataViewColEnter(TZelmoraGrid *ASender);
    void DataViewZoomRatioChange(TZelmoraGrid *ASender);
    // The other viewer follows a dragged scroll thumb (ATracking while the
    // thumb moves, false when it is let go).
    void SyncVerticalScroll(TDataEditFrame *AFrom, TDataEditFrame *ATo, bool ATracking);
    void SelectColumnByFieldName(TZelmoraGrid *AGrid, const QString &AName);
    // Walks every record of the viewer's dataset with painting, scrolling
    // and the controls held, and puts the view back afterwards.
    void ProtectedWalk(TDataEditFrame *AFrame, const std::function<void(TDataSet *)> &AStep);
    void UpdateRecordMessage();
    // Select All (true) and Unselect All: every flag that is there.
    void SetAllFlags(bool AChecked);
    bool CanSave() const;
    bool CanEdit() const;
    bool CanGoBack() const;

    TAIFillProgress FProgress;
    TAIAssistantQueryUserInfo_TableView *FUserInfo_TableView = nullptr;
    TDataEditFrame *FSourceDataEditFrame = nullptr; // children of the panel
    TDataEditFrame *FResultDataEditFrame = nullptr;
    bool FSyncingGrids = false;
    bool FObserving = false;
};
