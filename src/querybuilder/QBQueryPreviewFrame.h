// The SQL preview pane: shows, read-only, the SQL the engine writes for the
// query being built, marks the lines of the subquery being edited and the
// components the engine reports as focused. Edits only set a flag; a 500 ms
// timer turns any number of them into one regeneration, which formats on a
// worker thread under the engine lock. Regenerations are numbered: a result
// that a newer one has overtaken is dropped.
#pragma once

#include "QBBaseFrame.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>

class QCheckBox;
class QLabel;
class QTimer;
class TEEMemo;
class TQBPreviewHighlight;

class TQBQueryPreviewFrame : public TQBBaseFrame {
    Q_OBJECT
public:
    TQBQueryPreviewFrame(QWidget *owner, void *QBEngineHandle);
    ~TQBQueryPreviewFrame() override;

    void Initialize(quint32 connType);
    void PrepareShow() override;

    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;
    void HandleComponentFocusChanged(void *ComponentHandle, bool Focused) override;

    // Regenerates now (the timer and the check box call it).
    void UpdatePreview();
    bool NeedsUpdatePreview() const { return FNeedsUpdatePreview; }
    // Regenerations started and finished, for waiting on them.
    quint64 StartedGeneration() const { return FGeneration; }
    quint64 ShownGeneration() const { return FShownGeneration; }

    // What the pane shows: the SQL, the empty-state caption, the lines of the
    // current layer (first, last; -1 when none) and the focused ranges.
    QString PreviewText() const;
    QString EmptyStateText() const;
    bool EditorVisible() const;
    QPair<qint64, qint64> HighlightedLines() const;
    QList<QPair<qint32, qint32>> HighlightedRanges() const;
    int FocusedComponentCount() const { return static_cast<int>(FFocusedComponentDict.size()); }

    QFrame *PanelTop = nullptr;
    QFrame *PanelBottom = nullptr;
    QCheckBox *ckShowCurrentLayerOnly = nullptr;
    QTimer *tmUpdate = nullptr;
    TEEMemo *FPreviewMemo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct GenerationResult;

    void ckShowCurrentLayerOnlyClick();
    void ShowResult(const GenerationResult &result);
    void HighlightFocusedComponents(void *ranges);
    void textModified();

    QLabel *FEmptyLabel = nullptr;
    TQBPreviewHighlight *FHighlight = nullptr;
    bool FNeedsUpdatePreview = false;
    bool FShowCurrentLayerOnly = false;
    QHash<void *, qint32> FFocusedComponentDict;
    quint64 FGeneration = 0;
    quint64 FShownGeneration = 0;
    QString FText;
};
