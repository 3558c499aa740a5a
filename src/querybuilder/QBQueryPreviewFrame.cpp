/*
 * Shows the SQL of the query being built as read-only text and marks the current layer and the
 * focused components in it. Engine events only set FNeedsUpdatePreview; a 500 ms timer turns a
 * burst of them into one UpdatePreview. That formats the query on a worker thread under the
 * engine's lock and passes text and component ranges through QBSynchronize to ShowResult, which
 * fills the editor and the overlay. FGeneration numbers the runs so that a late result cannot
 * replace a newer one.
 */
#include "QBQueryPreviewFrame.h"

#include "CodePage.h"
#include "DarkTheme.h"
#include "EEMemo.h"
#include "ImageLoadFunctions.h"
#include "ApplyEditorOptions.h"
#include "BaseForm.h"
#include "Localization.h"
#include "QBFunctionObjects.h"
#include "QueryBuilderCallbacks.h"
#include "libwyseDLL.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor LayerHighlightColor(231, 222, 255);
const QColor FocusHighlightColor(128, 255, 128);

// A function, so the localized text is read at each use and not once at start-up.
QString noPreviewText() { return Localization::rsNoPreviewAvailable; }

} // namespace

// Paints the marks over the editor: the current layer's lines and the focused
// components' ranges, translucent so that the SQL stays readable.
class TQBPreviewHighlight : public QWidget {
public:
    TQBPreviewHighlight(TEEMemo *memo, QWidget *parent) : QWidget(parent), FMemo(memo)
    {
        // The overlay covers the whole editor; without this it would catch the mouse and the text
        // could not be selected.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // First and last line of the current layer, both included; -1 means there is no band to paint.
    QPair<qint64, qint64> Lines{-1, -1};
    // Pairs of start and length, in the positions the memo's line and pixel calls take.
    QList<QPair<qint32, qint32>> Ranges;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!FMemo || (Lines.first < 0 && Ranges.isEmpty()))
            return;
        QPainter painter(this);
        // mapFrom needs FMemo to be an ancestor of the overlay, which holds because the pane
        // passes the memo as the parent too.
        const QPoint offset = mapFrom(FMemo, QPoint(0, 0));
        if (Lines.first >= 0) {
            // The band reaches from the top of the first line to the bottom of the last: tops at
            // 20 and 60 with a line height of 18 give 60 - 20 + 18 = 58 pixels.
            const QPoint top = FMemo->GetPixelPosFromPos(FMemo->GetLineStartPos(Lines.first)) + offset;
            const QPoint bottom = FMemo->GetPixelPosFromPos(FMemo->GetLineStartPos(Lines.second)) + offset;
            const int lineHeight = FMemo->GetLinePixelHeight(Lines.second);
            QColor color = LayerHighlightColor;
            color.setAlpha(110);
            painter.fillRect(QRect(0, top.y(), width(), bottom.y() - top.y() + lineHeight), color);
        }
        QColor color = FocusHighlightColor;
        color.setAlpha(110);
        for (const auto &[start, length] : Ranges) {
            // One rectangle per line the range crosses.
            const qint64 end = start + length;
            for (qint64 line = FMemo->GetLineOfPos(start); line >= 0 && line <= FMemo->GetLineOfPos(end); ++line) {
                const qint64 from = std::max<qint64>(start, FMemo->GetLineStartPos(line));
                const qint64 to = std::min<qint64>(end, FMemo->GetLineEndPos(line));
                const QPoint a = FMemo->GetPixelPosFromPos(from) + offset;
                const QPoint b = FMemo->GetPixelPosFromPos(to) + offset;
                // At least two pixels wide, so an empty piece still shows and the width cannot
                // turn negative.
                painter.fillRect(QRect(a.x(), a.y(), std::max(2, b.x() - a.x()), FMemo->GetLinePixelHeight(line)),
                                 color);
            }
        }
    }

private:
    QPointer<TEEMemo> FMemo;
};

// What one run hands to ShowResult. The query is a copy of its own, but the ranges are freed by
// the worker right after the call and must not be kept.
struct TQBQueryPreviewFrame::GenerationResult {
    quint64 generation = 0;
    QByteArray query;
    void *ranges = nullptr;
    void *currentLayer = nullptr;
    bool needHighlightCurrentLayer = false;
};

TQBQueryPreviewFrame::TQBQueryPreviewFrame(QWidget *owner, void *QBEngineHandle) : TQBBaseFrame(owner, QBEngineHandle)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelTop = new QFrame(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setAutoFillBackground(true);
    QPalette palette = PanelTop->palette();
    palette.setColor(QPalette::Window, Qt::white);
    PanelTop->setPalette(palette);
    PanelBottom = new QFrame(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(38);
    PanelBottom->hide();
    layout->addWidget(PanelTop, 1);
    layout->addWidget(PanelBottom);

    FEmptyLabel = new QLabel(noPreviewText(), PanelTop);
    FEmptyLabel->setAlignment(Qt::AlignCenter);
    QFont font = FEmptyLabel->font();
    font.setPointSize(10);
    FEmptyLabel->setFont(font);
    FEmptyLabel->setStyleSheet(QStringLiteral("color: rgb(172, 172, 172);"));
    auto *topLayout = new QVBoxLayout(PanelTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(FEmptyLabel);

    ckShowCurrentLayerOnly = new QCheckBox(Localization::rsShowCurrentLayerOnly, PanelBottom);
    ckShowCurrentLayerOnly->setObjectName(QStringLiteral("ckShowCurrentLayerOnly"));
    ckShowCurrentLayerOnly->setGeometry(8, 8, 300, 22);
    connect(ckShowCurrentLayerOnly, &QCheckBox::clicked, this, [this] { ckShowCurrentLayerOnlyClick(); });

    FPreviewMemo = new TEEMemo();
    FPreviewMemo->InitEditor(PanelTop);
    // Label and editor share the panel's layout; textModified shows one of them at a time.
    topLayout->addWidget(FPreviewMemo);
    FPreviewMemo->SetShowLineNumber(false);
    FPreviewMemo->SetReadOnly(true);
    FPreviewMemo->setContentsMargins(0, 0, 0, 0);
    FPreviewMemo->hide();
    FPreviewMemo->OnTextModified = [this](qint64, qint64) { textModified(); };
    // As a child of the memo the overlay moves and hides with it, but no layout sizes it: the
    // event filter and ShowResult keep it at the memo's full area.
    FHighlight = new TQBPreviewHighlight(FPreviewMemo, FPreviewMemo);
    FHighlight->setGeometry(FPreviewMemo->rect());
    FHighlight->raise();
    FPreviewMemo->installEventFilter(this);

    tmUpdate = new QTimer(this);
    tmUpdate->setInterval(500);
    connect(tmUpdate, &QTimer::timeout, this, [this] {
        if (FNeedsUpdatePreview)
            UpdatePreview();
    });
    tmUpdate->start();
}

TQBQueryPreviewFrame::~TQBQueryPreviewFrame()
{
    // Released first: a regeneration still running finds the pane gone.
    if (LibwyseUsable() && FInstanceID != 0) {
        wyse::qb_releaseInstanceID(FInstanceID);
        FInstanceID = 0;
    }
}

void TQBQueryPreviewFrame::Initialize(quint32 connType)
{
    // The user's editor options and the SQL colouring of the connection's
    // system; line numbers stay off.
    FPreviewMemo->HandleNeeded();
    ApplyEditorOptionsToMemo(FPreviewMemo, static_cast<libkorInterface::TCCConnType>(connType));
    FPreviewMemo->SetShowLineNumber(false);
}

void TQBQueryPreviewFrame::PrepareShow()
{
    // The scale comes from the enclosing form, so it is looked up here and not in the constructor.
    // Sizes start from the fixed design values each time, so a second call does not scale twice.
    const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(this);
    auto scaled = [form](int value) { return form ? form->ScaleValue(value) : value; };
    PanelBottom->setFixedHeight(scaled(38));
    ckShowCurrentLayerOnly->setGeometry(scaled(8), scaled(8), scaled(300), scaled(22));
    if (CurrentTheme() == themeDark) {
        PanelBottom->setAutoFillBackground(true);
        QPalette palette = PanelBottom->palette();
        palette.setColor(QPalette::Window, QColor(40, 40, 40));
        PanelBottom->setPalette(palette);
    }
}

void TQBQueryPreviewFrame::HandleTopLevelQueryComponentElementModified(void *, void *)
{
    FNeedsUpdatePreview = true;
}

void TQBQueryPreviewFrame::HandleTopLevelQueryComponentLayerChanged(void *)
{
    PanelBottom->setVisible(LibwyseUsable() && FQBEngineHandle && wyse::qb_getLayerDepth(FQBEngineHandle) > 0);
    // Focus entries do not outlive a layer change; marks return when components report their focus
    // again.
    FFocusedComponentDict.clear();
    FNeedsUpdatePreview = true;
}

void TQBQueryPreviewFrame::HandleComponentFocusChanged(void *ComponentHandle, bool Focused)
{
    if (Focused) {
        // The instance ID is stored while the component is in focus, so HighlightFocusedComponents
        // can later ask whether it still exists without touching the handle.
        if (!FFocusedComponentDict.contains(ComponentHandle) && LibwyseUsable())
            FFocusedComponentDict.insert(ComponentHandle, wyse::qb_getComponentInstanceID(ComponentHandle));
    } else {
        FFocusedComponentDict.remove(ComponentHandle);
    }
    FNeedsUpdatePreview = true;
}

void TQBQueryPreviewFrame::ckShowCurrentLayerOnlyClick()
{
    FShowCurrentLayerOnly = ckShowCurrentLayerOnly->isChecked();
    UpdatePreview();
}

void TQBQueryPreviewFrame::UpdatePreview()
{
    // Cleared before the run starts: a change that arrives while the worker is busy sets it again
    // and brings another run.
    FNeedsUpdatePreview = false;
    // Taken even when there is no engine, so runs still under way become outdated. If run 4
    // finishes after run 5 began, ShowResult drops it.
    const quint64 generation = ++FGeneration;
    if (!LibwyseUsable() || !FQBEngineHandle) {
        ShowResult(GenerationResult{generation, {}, nullptr, nullptr, false});
        return;
    }
    // Stays until the newest run's result arrives, since an overtaken result returns before the
    // cursor is reset.
    FPreviewMemo->setCursor(Qt::WaitCursor);
    // The worker gets copies, because the pane may be destroyed while it runs; self is only
    // followed inside the synchronized call.
    void *engine = FQBEngineHandle;
    const qint32 instanceID = FInstanceID;
    const bool currentLayerOnly = FShowCurrentLayerOnly;
    QPointer<TQBQueryPreviewFrame> self(this);
    QBStartThread([engine, instanceID, currentLayerOnly, generation, self] {
        GenerationResult result;
        result.generation = generation;
        char *query = nullptr;
        // The model is read only under the engine's lock: the statements are
        // taken there, so an edit or a closed window in between is seen.
        wyse::qb_lockEngine(engine);
        void *top = wyse::qb_getLayerComponent(engine, 0);
        void *current = wyse::qb_getCurrentLayerComponent(engine);
        void *preview = currentLayerOnly ? current : top;
        if (preview) {
            char *schema = wyse::qb_getCurrentSchema(engine);
            void *formatter =
                wyse::qb_createFormatter(wyse::qb_getDatabaseType(engine), wyse::qb_getDatabaseVersion(engine));
            wyse::qb_setFormatterCurrentSchema(formatter, schema);
            query = wyse::qb_formatComponent(formatter, preview);
            // Fetched after formatting and before the formatter is freed; the ranges have their
            // own release further down.
            result.ranges = wyse::qb_getFormatterComponentRanges(formatter);
            wyse::qb_freeFormatter(formatter);
            if (schema)
                wyse::qb_freeString(schema);
        }
        // Released before the synchronized call: waiting for another thread with the lock held
        // would deadlock if that thread needed it.
        wyse::qb_unlockEngine(engine);
        // With no component to format, query stays null and becomes an empty text, for which the
        // pane shows its label.
        result.query = QByteArray(query ? query : "");
        result.currentLayer = current;
        // No band when the text is the current layer alone or the current layer is the top one, as
        // it would cover everything.
        result.needHighlightCurrentLayer = !currentLayerOnly && current != top;
        // The lambda borrows result by reference and the ranges are freed just below, so this
        // relies on QBSynchronize returning only after the call has run.
        QBSynchronize([&] {
            QBCallIfInstanceAlive(instanceID, [&](bool alive) {
                if (alive && self)
                    self->ShowResult(result);
            });
        });
        if (result.ranges)
            wyse::qb_freeComponentRanges(result.ranges);
        if (query)
            wyse::qb_freeString(query);
    });
}

void TQBQueryPreviewFrame::ShowResult(const GenerationResult &result)
{
    // A result overtaken by a newer regeneration is dropped.
    if (result.generation != FGeneration)
        return;
    FShownGeneration = result.generation;
    // Set before SetText, because the memo's OnTextModified leads to textModified, which goes by
    // FText and not by the editor's content.
    FText = DecodeFromCodePage(result.query, CodePageUTF8);
    FPreviewMemo->SetReadOnly(false);
    FPreviewMemo->SetText(result.query);
    FPreviewMemo->SetReadOnly(true);
    textModified();
    // Old marks are positions in the old text, so they go first; a result without ranges leaves
    // none.
    FHighlight->Lines = {-1, -1};
    FHighlight->Ranges.clear();
    if (result.ranges) {
        if (result.needHighlightCurrentLayer) {
            // Values still at -1 after the call mean the layer was not found in the text, and no
            // band is set.
            qint32 start = -1, length = -1;
            wyse::qb_findComponentRange(result.ranges, result.currentLayer, QBElementWhole, &start, &length);
            if (start >= 0 && length >= 0) {
                const qint64 first = FPreviewMemo->GetLineOfPos(start);
                const qint64 last = FPreviewMemo->GetLineOfPos(start + length);
                if (first >= 0 && last >= 0)
                    FHighlight->Lines = {first, last};
            }
        }
        HighlightFocusedComponents(result.ranges);
    }
    FHighlight->setGeometry(FPreviewMemo->rect());
    FHighlight->update();
    FPreviewMemo->unsetCursor();
}

void TQBQueryPreviewFrame::HighlightFocusedComponents(void *ranges)
{
    auto mark = [&](void *component, qint32 element) {
        qint32 start = -1, length = -1;
        wyse::qb_findComponentRange(ranges, component, element, &start, &length);
        if (start >= 0 && length >= 0)
            FHighlight->Ranges.append({start, length});
    };
    // A copy of the keys, since entries of vanished components are removed inside the loop.
    const QList<void *> components = FFocusedComponentDict.keys();
    for (void *component : components) {
        bool alive = false;
        // Must come before any call that takes the component handle, which is not to be used once
        // its instance is gone.
        QBCallIfInstanceAlive(FFocusedComponentDict.value(component), [&alive](bool answer) { alive = answer; });
        if (!alive) {
            FFocusedComponentDict.remove(component);
            continue;
        }
        const qint32 kind = wyse::qb_getComponentType(component);
        if (kind == QBKindJoin) {
            TQBSQLJoinSourceNodeComponent join{};
            wyse::qb_getJoinInfo(component, &join);
            // A comma join has neither a JOIN keyword nor an ON condition to mark.
            if (join.joinType == JoinTypeCOMMA_SEPERATED)
                continue;
            // Keyword and condition are separate ranges, so the text between them stays unmarked.
            mark(component, QBElementJoinKeyword);
            mark(component, QBElementJoinCondition);
        } else if (kind == QBKindCompareCondition) {
            mark(component, QBElementCompareOperator);
        } else {
            mark(component, QBElementWhole);
        }
    }
}

void TQBQueryPreviewFrame::textModified()
{
    const bool hasText = !FText.isEmpty();
    FPreviewMemo->setVisible(hasText);
    FEmptyLabel->setVisible(!hasText);
    FEmptyLabel->setText(hasText ? QString() : noPreviewText());
}

// Only watches: the event is passed on, so the memo still handles its own resize.
bool TQBQueryPreviewFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FPreviewMemo && event->type() == QEvent::Resize)
        FHighlight->setGeometry(FPreviewMemo->rect());
    return TQBBaseFrame::eventFilter(watched, event);
}

QString TQBQueryPreviewFrame::PreviewText() const { return FText; }

// isVisible() also depends on the parents, so the answer is empty until the pane is on screen;
// EditorVisible tests the memo's own flag and works before that.
QString TQBQueryPreviewFrame::EmptyStateText() const { return FEmptyLabel->isVisible() ? FEmptyLabel->text() : QString(); }

bool TQBQueryPreviewFrame::EditorVisible() const { return !FPreviewMemo->isHidden(); }

QPair<qint64, qint64> TQBQueryPreviewFrame::HighlightedLines() const { return FHighlight->Lines; }

QList<QPair<qint32, qint32>> TQBQueryPreviewFrame::HighlightedRanges() const { return FHighlight->Ranges; }
