// The data-source designer's status bar: the record position of the
// preview (panel 1), the record count (panel 2), the data refresh time
// (panel 3, with the warning icon while the data source has a refresh error
// that the error bar does not show) and the right-panel button (panel 4).
// While rows are being fetched, the progress timer keeps panel 2 counting
// the rows fetched so far and panel 3 stays empty.
//
// Main thread only.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QStatusBar;
class QTimer;
class QToolButton;
class TChartsDataSourceDesignForm;

class TDataSourceStatusBar : public QObject {
    Q_OBJECT
public:
    TDataSourceStatusBar(TChartsDataSourceDesignForm *form, QStatusBar *bar);

    // The interval of the progress timer, in milliseconds.
    static constexpr int ProgressInterval = 50;

    // What the panels show; each position text ends with two spaces.
    struct TRecordPosition {
        bool hasRecords = false;
        bool isDocuments = false; // a MongoDB dataset
        bool sampled = false;     // data profiling on
        bool paged = false;       // the preview is paged with a row limit
        qint64 recordNumber = 0;
        qint64 recordCount = 0;
        qint64 page = 0;
    };
    static QString RecordPositionText(const TRecordPosition &position);
    // While fetching, the rows fetched so far; else the total of the
    // result, which is not counted yet when negative.
    static QString RecordCountText(bool fetching, qint64 count);
    // unixSeconds <= 0: no refresh yet.
    static QString RefreshTimeText(qint64 unixSeconds);

    // The timer runs while rows are being fetched: from the end of the
    // opening and while the data source refreshes.
    void StartProgress();
    // Stops the timer and shows the final count and the refresh time.
    void StopProgress();
    bool IsProgressRunning() const;
    // The end of the opening: the count follows the first run, unless that
    // run has ended already (a data source with no table runs at once, and
    // its end can come before the opening's), when the count stays final.
    void FollowOpening();

    // Panel 1 from the preview's display dataset (unchanged without one or
    // while the viewer is disabled; empty once a run gave no result).
    void UpdateRecordPositionPanel();
    // The grid's status text: a text goes into panel 1 as it is; an empty
    // one brings the record position back.
    void ShowGridStatusText(const QString &text);
    void UpdateRecordCountPanel();
    // The warning icon, then (unless rows are being fetched) the time.
    void UpdateRefreshTimePanel();
    // The panels after the preview took a new result, or none: a preview
    // emptied by a run that gave no result (a join without a condition, a
    // failed filter) shows no position, no rows and no refresh time, not
    // those of the rows it showed before; the ending refresh may come before
    // or after the result.
    void FollowShownResult();
    // Panel widths: 0 as wide as the source tree, 2, 3 and 4 fixed, panel 1
    // takes the rest.
    void LayoutPanels();

    QLabel *Panel(int index) const;
    QLabel *WarningIcon() const { return imgWarning; }
    QToolButton *RightPanelButton() const { return btRightPanel; }
    // btRightPanel shows and toggles the window's right-panel command.
    void SetRightPanelAction(QAction *action);
    // The right-panel button's picture in the theme's variant, on the dark
    // grey strip in the dark theme.
    void ApplyTheme(bool dark);
    QTimer *ProgressTimer() const { return FProgressTimer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TChartsDataSourceDesignForm *FForm;
    QStatusBar *FBar;
    void UpdateWarningIcon();
    void FitRecordCountPanel();
    // The preview has shown a result, and the last one was none.
    bool IsPreviewEmptied() const;

    QLabel *FPanels[4] = {};
    QLabel *imgWarning = nullptr;
    QWidget *plLayout = nullptr;
    QToolButton *btRightPanel = nullptr;
    QTimer *FProgressTimer = nullptr;
};
