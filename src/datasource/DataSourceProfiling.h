// Data profiling of the designer's preview: the profiling strip under the
// grid (sampling settings, Start / Apply, the pane toggles, the spotlight
// steps and Exit Profiling), the core library's profiling notifications and
// the spotlight commands of the grid menu.
//
// Start and exit are thread-centre jobs of the data viewer that only call
// the facade; the core library announces a run with "DataProfilingWillStart"
// (whose waiter is held until this window has attached to the new profiling
// context), then "DataProfilingStarted" and "DataProfilingCompleted".
// Handlers only queue; the queued steps check that the window still lives.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "ColorTypes.h"

#include <functional>

class QComboBox;
class QFrame;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QLineEdit;
class QToolButton;
class QWidget;
class TChartsDataSourceDesignForm;
class TDataEditFrame;

class TDataSourceProfiling : public QObject {
    Q_OBJECT
public:
    explicit TDataSourceProfiling(TChartsDataSourceDesignForm *form);
    ~TDataSourceProfiling() override;

    void Subscribe();
    void Unsubscribe();
    // The stored sampling settings of the data source into the strip.
    void LoadSampling();

    Q_INVOKABLE void OnDataProfilingWillStart(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnDataProfilingStarted(QObject *observer, const QString &notificationName, void *subject,
                                            void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnDataProfilingCompleted(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnDataProfilingSpotlightRows(QObject *observer, const QString &notificationName, void *subject,
                                                  void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnDataProfilingExited(QObject *observer, const QString &notificationName, void *subject,
                                           void *ccUserInfo, void *uiUserInfo);

    // ---- Commands
    void btToggleDataProfilerClick();
    void btStartDataProfilingClick();
    void btDataProfilingExitClick();
    void btToggleQualityClick();
    void btToggleStatisticClick();
    void GoToSpotlightedRow(bool previous);
    // The spotlight commands on the grid's current cell.
    enum class TSpotlightCommand { This, Add, Remove, Invert, RemoveAll };
    void Spotlight(TSpotlightCommand command);
    // The designer's next and previous spotlighted value commands, on while
    // a spotlight is.
    void UpdateSpotlightStepCommands();
    // The five spotlight items of the grid menu, shown by the profiling's
    // menu mask; all hidden outside profiling mode.
    void UpdateGridMenuSpotlightItems(const QList<QAction *> &items, QAction *separator);
    // Puts the five items at the top of the grid menu, before its first
    // separator, and keeps them in step each time the menu opens.
    void AttachGridMenu(QMenu *menu, const QList<QAction *> &items);

    // ---- Spotlight colours of the grid's cells (column and row 0-based;
    // kind 0 background, 1 text colour, 2 bold).
    QVariant ObtainSpotlightCellPropertyValue(int column, int row, int kind) const;
    // A colour (0xBBGGRR) blended with the spotlight colour: the weight is
    // alpha x 114.75 rounded half to even, taken modulo 256.
    static quint32 BlendSpotlight(quint32 gridColor, quint32 spotColor, double alpha);

    // ---- Sampling
    void cbSampleModeChange();
    void cbSampleUnitChange();
    void edSampleValueChange();
    // A typed sample value: the count as a 32-bit whole number (fallback
    // when it does not parse) or the rate as a decimal number.
    static qint64 ParseSampleCount(const QString &text, qint64 fallback);
    static double ParseSampleRate(const QString &text, double fallback);

    // ---- Theme: the strip's background, its top border and its separator
    // lines (80, 80, 80 dark; the menu bar's colour 30 darker light).
    void ApplyTheme(bool dark);
    static TColor SeparatorLineColor(bool dark);

    // ---- Steps
    void SetupDataProfiling(void *context);
    void ShowProfilerPanes(bool fromStatisticToggle = false);
    void UpdateProfilerEditorPane();
    void SetSpotlightOn(bool value, bool repaint);
    void DataProfilingStarted();
    void DataProfilingCompleted();
    void DataProfilingExited();
    // A spotlight result (1-based record numbers, ascending) waiting for
    // the next completion or pane change; dropped outside the grid view.
    void QueueSpotlight(const QList<int> &records, bool on, int column);
    void RunPendingSpotlight();

    // ---- State, for the designer and its tests
    bool DataProfilingMode() const { return FDataProfilingMode; }
    void *CSDataProfiling() const { return FCSDataProfiling; }
    bool HasPendingSpotlight() const { return bool(FSpotlightExecProc); }
    bool ShowQuality() const { return FDataProfilingShowQuality; }
    bool ShowStatistic() const { return FDataProfilingShowStatistic; }
    qint64 SampleDocument() const { return FSampleDocument; }
    double SampleRate() const { return FSampleRate; }
    QWidget *Strip() const { return PanelDataProfilingSetting; }
    QToolButton *ToggleButton() const { return btToggleDataProfiler; }
    QToolButton *StartButton() const { return btStartDataProfiling; }
    QToolButton *ExitButton() const { return btDataProfilingExit; }
    QComboBox *SampleModeBox() const { return cbSampleMode; }
    QComboBox *SampleUnitBox() const { return cbSampleUnit; }
    QLineEdit *SampleValueEdit() const { return edSampleValue; }
    QWidget *SubToolBar() const { return PanelSubToolBar; }
    QWidget *SpotlightUpDown() const { return PanelSpotlightUpDown; }
    QWidget *SpotlightSetSeparator() const { return PanelSpotlightSetSeparator; }
    QWidget *SeparatorPadding() const { return PanelDataProfilingSeparatorPadding; }
    QWidget *Border() const { return PanelDataProfilingBorder; }
    QToolButton *QualityButton() const { return btToggleQuality; }
    QToolButton *StatisticButton() const { return btToggleStatistic; }
    QToolButton *PreviousButton() const { return btSpotlightValuePrevious; }
    QToolButton *NextButton() const { return btSpotlightValueNext; }

private:
    void BuildControls();
    void AddProfilerToggle();
    QHBoxLayout *BuildStripFrame(QWidget *parent);
    void BuildSamplingControls(QWidget *toolBar, QHBoxLayout *strip);
    void BuildSubToolBar(QWidget *toolBar, QHBoxLayout *strip);
    TDataEditFrame *Viewer() const;
    // The grid's current cell as the core library sees it: its field
    // index, whether it is NULL and its display text. False without one.
    bool CurrentCell(qint32 &index, bool &isNull, QString &text) const;
    bool ObtainDataProfilingMode() const;
    void RestoreToolBar();
    // The pane toggles' pictures show whether their panes are wanted.
    void UpdatePaneTogglePictures();
    // Profiling mode on or off: the wanted panes and the strip's controls.
    void ApplyProfilingMode(bool on);
    // Runs the viewer's save step, then job (the start or exit job) on a
    // thread-centre thread; afterDone runs on the main thread.
    void SaveThenRun(std::function<void(void *service, void *dataSource)> job, std::function<void(bool)> afterDone);
    void QueueToForm(std::function<void(TDataSourceProfiling *)> step);

    TChartsDataSourceDesignForm *FForm;
    bool FSubscribed = false;
    bool FDataProfilingMode = false;
    void *FCSDataProfiling = nullptr;
    std::function<void()> FSpotlightExecProc;
    bool FDataProfilingShowQuality = true;
    bool FDataProfilingPreviousShowQuality = true;
    bool FDataProfilingShowStatistic = false;
    bool FDataProfilingPreviousShowStatistic = false;
    qint64 FSampleDocument = 0, FDefaultSampleDocument = 0;
    double FSampleRate = 0, FDefaultSampleRate = 0;

    QToolButton *btToggleDataProfiler = nullptr;
    QWidget *PanelDataProfilingSeparatorPadding = nullptr;
    QFrame *PanelDataProfilingSeparator = nullptr;
    QWidget *PanelDataProfilingSetting = nullptr;
    QWidget *PanelDataProfilingBorder = nullptr;
    QToolButton *btStartDataProfiling = nullptr;
    QWidget *plDataProfilingSampling = nullptr;
    QLabel *laDataProfiling = nullptr;
    QComboBox *cbSampleMode = nullptr;
    QLineEdit *edSampleValue = nullptr;
    QComboBox *cbSampleUnit = nullptr;
    QWidget *PanelSubToolBar = nullptr;
    QWidget *PanelSpotlightUpDown = nullptr;
    QLabel *laSpotlightedValue = nullptr;
    QToolButton *btSpotlightValuePrevious = nullptr;
    QToolButton *btSpotlightValueNext = nullptr;
    QWidget *PanelSpotlightSetSeparator = nullptr;
    QFrame *PanelSpotlightSetSeparatorLine = nullptr;
    QWidget *PanelExitProfilingSeparator = nullptr;
    QFrame *PanelExitProfilingSeparatorLine = nullptr;
    QToolButton *btToggleQuality = nullptr;
    QToolButton *btToggleStatistic = nullptr;
    QToolButton *btDataProfilingExit = nullptr;
};
