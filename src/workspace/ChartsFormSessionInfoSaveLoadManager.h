// The layouts of the dialogs a workspace window opens (their bounds, grid
// column widths and control sizes), kept in memory for as long as that
// window is open: a dialog opened again in the same workspace comes back as
// the user left it. Nothing is written to disk; two workspace windows keep
// separate layouts.
//
// Every value is kept in milli-points, converted with the dialog's own
// scale, so a layout saved on one monitor comes back at the same physical
// size on a monitor of another DPI. Entries are keyed by the dialog's class
// name, and inside an entry by a key the caller chooses (a control's name,
// a grid column's field name). Main thread only; nothing fails: a key never
// saved leaves the control as it is.
#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QWidget;
class TBaseForm;
class TColumn;

// The layout of one dialog class.
class TChartsFormSessionInfoSaveLoad {
public:
    // Left, Top, Right, Bottom in milli-points; all zero: no bounds stored.
    struct TRect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool IsEmpty() const { return !Left && !Top && !Right && !Bottom; }
    };
    TRect FRect;
    QHash<QString, int> FGridColumnWidths;
    QHash<QString, int> FControlWidths;
    QHash<QString, int> FControlHeights;
};

class TChartsFormSessionInfoSaveLoadManager {
public:
    TChartsFormSessionInfoSaveLoadManager();
    ~TChartsFormSessionInfoSaveLoadManager();

    void SaveRect(TBaseForm *form);
    // The stored size always comes back; the stored place only for a dialog
    // that is not centred. Nothing for a dialog never saved.
    void LoadRect(TBaseForm *form);
    void SaveGridColumnWidth(TBaseForm *form, const QString &key, const TColumn &column);
    void LoadGridColumnWidth(TBaseForm *form, const QString &key, TColumn &column);
    // A control that is a pane of a splitter gets its size back through
    // the splitter.
    void SaveControlWidth(TBaseForm *form, const QString &key, const QWidget *control);
    void LoadControlWidth(TBaseForm *form, const QString &key, QWidget *control);
    void SaveControlHeight(TBaseForm *form, const QString &key, const QWidget *control);
    void LoadControlHeight(TBaseForm *form, const QString &key, QWidget *control);

    // The entry of a dialog class, nil when none was made.
    const TChartsFormSessionInfoSaveLoad *FormInfo(const QString &className) const;
    int FormInfoCount() const { return int(FFormInfos.size()); }

private:
    void SelectFormInfo(const QString &className);
    void ClearCurrentInfo() { FCurrentInfo = nullptr; }
    // Selects the form's entry, runs the step and clears the selection,
    // also when the step throws.
    template <class Step> void withFormInfo(TBaseForm *form, Step step);

    QHash<QString, std::shared_ptr<TChartsFormSessionInfoSaveLoad>> FFormInfos;
    TChartsFormSessionInfoSaveLoad *FCurrentInfo = nullptr;
};
