/*
 * Keeps two linked editors in step. Scroll bar signals, filtered input events and the editor's
 * layout and zoom hooks lead to SyncFirstVisibleLine or SyncZoom, which copy state to the partner
 * inside Synced, or to RequestRefresh, whose timer ends in RefreshPairNow. A resize during a
 * comparison first saves top line, caret and anchor in both editors; while a saved line is held,
 * syncing restores positions instead of copying them. CanSync must be checked before Synced, which
 * uses the partner untested.
 */
#include "EEPairMemo.h"

#include "EELibraryCall.h"
#include "libolm.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// Editor messages the pair sends by number.
enum : std::uint32_t {
    SciSetEmptySelection = 2556,
    SciGetAnchor = 2009,
    SciSetAnchor = 2026,
    SciSetCurrentPos = 2141,
    SciVisibleFromDocLine = 2220,
};

std::int64_t send(void *scintilla, std::uint32_t message, std::uint64_t wParam = 0, std::int64_t lParam = 0)
{
    // Without an editor handle the answer is 0, which callers cannot tell from a genuine 0.
    return scintilla ? ee(olm::eeSendMessage, scintilla, message, wParam, lParam) : 0;
}

} // namespace

TEEPairMemo::TEEPairMemo(TBorderStyle BorderStyle) : TEEMemo(BorderStyle) {}

TEEPairMemo::~TEEPairMemo()
{
    // Set first, so that CanSync refuses in either editor while this one is torn down; the partner
    // is then released and its lead flag cleared.
    FDestroying = true;
    if (FPairMemo && FPairMemo->FPairMemo == this) {
        FPairMemo->FPairMemo = nullptr;
        FPairMemo->FIsCompareLead = false;
    }
    FPairMemo = nullptr;
}

void TEEPairMemo::InitEditor(QWidget *Parent)
{
    ForgetResizeState();
    // Keeps Ready false while the base class sets up the window, so that resize events arriving
    // meanwhile save no positions.
    FResizeRestoreReady = false;
    TEEMemo::InitEditor(Parent);
    FLastPadRemeasureWidth = -1;
    FForcePadRemeasure = FPairRefreshDirty = FIsCompareLead = false;
    ForgetResizeState();
    FResizeRestoreReady = true;
    // The timers are made once, even if InitEditor runs again. The 40 ms one runs while a mouse
    // button is held, so that the partner follows a drag as it scrolls.
    if (!tiMouseDown) {
        tiMouseDown = new QTimer(this);
        tiMouseDown->setInterval(40);
        connect(tiMouseDown, &QTimer::timeout, this, [this] { SyncFirstVisibleLine(); });
        tiPairRefresh = new QTimer(this);
        tiPairRefresh->setInterval(150);
        tiPairRefresh->setSingleShot(true);
        connect(tiPairRefresh, &QTimer::timeout, this, [this] { RefreshPairNow(); });
    }
    WatchScrollBars();
}

void TEEPairMemo::WatchScrollBars()
{
    QWidget *window = EditingWindow();
    auto *area = qobject_cast<QAbstractScrollArea *>(window);
    if (!area)
        return;
    window->installEventFilter(this);
    if (QWidget *viewport = area->viewport())
        viewport->installEventFilter(this);
    // A lambda cannot be a unique connection: the old ones go first, so that
    // watching again (a new editing window) never doubles them.
    disconnect(FVScrollConnection);
    disconnect(FHScrollConnection);
    FVScrollConnection =
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SyncFirstVisibleLine(); });
    FHScrollConnection = connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!CanSync())
            return;
        Synced([this] {
            // Widths are evened out first, so that the partner's range covers the offset it is
            // about to get.
            ShareScrollWidth();
            if (FPairMemo->GetXOffset() != GetXOffset())
                FPairMemo->SetXOffset(GetXOffset());
        });
    });
}

bool TEEPairMemo::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        if (tiMouseDown)
            tiMouseDown->start();
        break;
    case QEvent::MouseButtonRelease:
        if (tiMouseDown)
            tiMouseDown->stop();
        QTimer::singleShot(0, this, [this] { SyncFirstVisibleLine(); });
        break;
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // After the editor has handled them.
        QTimer::singleShot(0, this, [this] {
            SyncFirstVisibleLine();
            SyncZoom();
        });
        break;
    case QEvent::Resize:
        if (Ready() && FPairMemo && FPairMemo->Ready() &&
            (TextComparatorIsActive() || FPairMemo->TextComparatorIsActive())) {
            // The filter runs before the editor handles the resize, so the lines saved here are
            // those shown under the old wrapping. The top lines are put back from the event loop,
            // carets and anchors only by the refresh.
            CaptureResizeState();
            FPairMemo->CaptureResizeState();
            QTimer::singleShot(0, this, [this] {
                RestoreTopLine();
                if (FPairMemo)
                    FPairMemo->RestoreTopLine();
                RequestRefresh();
            });
        } else if (Ready()) {
            ForgetResizeState();
            if (FPairMemo)
                FPairMemo->ForgetResizeState();
        }
        break;
    default: break;
    }
    return TEEMemo::eventFilter(Watched, Event);
}

bool TEEPairMemo::Ready() const { return FResizeRestoreReady && HandleAllocated() && EditingWindow(); }

bool TEEPairMemo::CanSync() const
{
    return !FDestroying && FPairMemo && !FPairMemo->FDestroying && !FSyncing && !FPairMemo->FSyncing;
}

template <class Work> void TEEPairMemo::Synced(Work &&work)
{
    TEEPairMemo *partner = FPairMemo;
    FSyncing = partner->FSyncing = true;
    work();
    FSyncing = partner->FSyncing = false;
    // Requests made during the work only set the dirty flags. Both are cleared before asking
    // again, now that the guard is down and the timer can start.
    if (FPairRefreshDirty || partner->FPairRefreshDirty) {
        FPairRefreshDirty = partner->FPairRefreshDirty = false;
        RequestRefresh();
    }
}

void TEEPairMemo::RequestRefresh()
{
    if (FSyncing || (FPairMemo && FPairMemo->FSyncing)) {
        FPairRefreshDirty = true;
        if (FPairMemo)
            FPairMemo->FPairRefreshDirty = true;
        return;
    }
    if (tiPairRefresh && FPairMemo)
        tiPairRefresh->start();
}

// The order matters: comparing again changes the padding and with it the visible line numbers, so
// positions are restored afterwards. The saved lines are cleared before the last sync, which would
// otherwise restore them once more instead of copying this editor's view to the partner.
void TEEPairMemo::RefreshPairNow()
{
    if (tiPairRefresh)
        tiPairRefresh->stop();
    TEEPairMemo *partner = FPairMemo;
    if (partner && Ready() && partner->Ready() && (TextComparatorIsActive() || partner->TextComparatorIsActive())) {
        RemeasurePadding();
        RefreshSharedHorizontalScrollRange();
        RestoreTopLine();
        partner->RestoreTopLine();
        RestoreCaret();
        partner->RestoreCaret();
        FResizeFirstDocLine = partner->FResizeFirstDocLine = -1;
        SyncFirstVisibleLine();
    } else {
        ForgetResizeState();
        if (partner)
            partner->ForgetResizeState();
    }
}

// Only the lead compares; the other editor hands the call over, and the lead does not hand it
// back. Both editing windows must exist, which RefreshPairNow has checked through Ready.
void TEEPairMemo::RemeasurePadding()
{
    TEEPairMemo *partner = FPairMemo;
    if (!partner)
        return;
    if (!FIsCompareLead) {
        if (partner->FIsCompareLead)
            partner->RemeasurePadding();
        return;
    }
    if (!(GetWordWrap() || partner->GetWordWrap()) || !TextComparatorIsActive())
        return;
    const int width = EditingWindow()->width() + partner->EditingWindow()->width();
    if (!FForcePadRemeasure && width == FLastPadRemeasureWidth)
        return;
    if (CanSync())
        Synced([this, partner] { CompareText(partner); });
    const int after = EditingWindow()->width() + partner->EditingWindow()->width();
    FLastPadRemeasureWidth = partner->FLastPadRemeasureWidth = after;
    FForcePadRemeasure = partner->FForcePadRemeasure = false;
    // If comparing changed the widths, say from 1000 to 983, another round is due. The next Synced
    // call, in RefreshSharedHorizontalScrollRange, finds the dirty flag and starts the timer; the
    // force flag then makes the round compare although 983 is already recorded.
    if (after != width) {
        FForcePadRemeasure = partner->FForcePadRemeasure = true;
        FPairRefreshDirty = partner->FPairRefreshDirty = true;
    }
}

void TEEPairMemo::SyncFirstVisibleLine()
{
    if (!CanSync())
        return;
    TEEPairMemo *partner = FPairMemo;
    Synced([this, partner] {
        if (FResizeFirstDocLine < 0 && partner->FResizeFirstDocLine < 0) {
            if (partner->GetFirstVisibleLine() != GetFirstVisibleLine())
                partner->SetFirstVisibleLine(GetFirstVisibleLine());
            ShareScrollWidth();
            if (partner->GetXOffset() != GetXOffset())
                partner->SetXOffset(GetXOffset());
        } else {
            RestoreTopLine();
            partner->RestoreTopLine();
        }
    });
}

void TEEPairMemo::ShareScrollWidth()
{
    TEEPairMemo *partner = FPairMemo;
    if (!partner || GetWordWrap() || partner->GetWordWrap())
        return;
    // Widths of 800 and 1200 give 1200 in both; the floor of 1 covers two widths of 0.
    const int widest = qMax(qMax(GetScrollWidth(), partner->GetScrollWidth()), 1);
    for (TEEPairMemo *memo : {this, partner})
        if (memo->GetScrollWidth() != widest)
            memo->SetScrollWidth(widest);
}

void TEEPairMemo::RefreshSharedHorizontalScrollRange()
{
    if (CanSync())
        Synced([this] { ShareScrollWidth(); });
}

void TEEPairMemo::SyncZoom()
{
    if (!CanSync() || FPairMemo->GetZoom() == GetZoom())
        return;
    TEEPairMemo *partner = FPairMemo;
    Synced([this, partner] { partner->SetZoom(GetZoom()); });
    // Zoom alters the wrapping without altering the window widths, so RemeasurePadding would skip
    // the comparison without this flag.
    FForcePadRemeasure = partner->FForcePadRemeasure = true;
    DoLayoutChanged(true);
}

void TEEPairMemo::DoZoomChanged()
{
    TEEMemo::DoZoomChanged();
    SyncZoom();
}

void TEEPairMemo::DoLayoutChanged(bool ResetScrollWidth)
{
    TEEMemo::DoLayoutChanged(ResetScrollWidth);
    if (FDestroying || !FPairMemo || FPairMemo->FDestroying)
        return;
    // Both are reset because ShareScrollWidth takes the larger: an old 1200 left in one editor
    // would come straight back to both.
    if (ResetScrollWidth) {
        SetScrollWidth(1);
        FPairMemo->SetScrollWidth(1);
    }
    SyncFirstVisibleLine();
    RequestRefresh();
}

void TEEPairMemo::DoCompareLeadChanged(bool Lead) { FIsCompareLead = Lead; }

void TEEPairMemo::SetPairMemo(TEEPairMemo *Value)
{
    if (Value == this)
        Value = nullptr;
    if (Value == FPairMemo)
        return;
    // The old link is cut on both sides before the new one is made, so that the former partner no
    // longer points here.
    if (TEEPairMemo *old = FPairMemo) {
        FPairMemo = nullptr;
        FIsCompareLead = false;
        if (old->FPairMemo == this)
            old->FPairMemo = nullptr;
        old->FIsCompareLead = false;
    }
    if (!Value)
        return;
    if (TEEPairMemo *third = Value->FPairMemo) {
        third->FPairMemo = nullptr;
        third->FIsCompareLead = false;
    }
    FPairMemo = Value;
    Value->FPairMemo = this;
    // An editor that is already comparing becomes the lead. The calls below need the links in
    // place; through them the partner takes on this editor's zoom and position.
    if (TextComparatorIsActive()) {
        FIsCompareLead = true;
        Value->FIsCompareLead = false;
    }
    SyncZoom();
    SyncFirstVisibleLine();
    RequestRefresh();
}

void TEEPairMemo::CaptureResizeState()
{
    // A further resize before the refresh keeps the first record. By then the caret is parked at
    // the top line, and saving again would lose the user's real caret and anchor.
    if (FResizeFirstDocLine >= 0)
        return;
    void *scintilla = ScintillaHandle();
    FResizeFirstDocLine = DocLineFromVisible(GetFirstVisibleLine());
    FResizeCaretPos = GetCurrentPosition();
    FResizeAnchorPos = send(scintilla, SciGetAnchor);
    send(scintilla, SciSetEmptySelection, std::uint64_t(GetLineStartPos(FResizeFirstDocLine)));
}

void TEEPairMemo::RestoreTopLine()
{
    if (FResizeFirstDocLine < 0)
        return;
    const qint64 visible = send(ScintillaHandle(), SciVisibleFromDocLine, std::uint64_t(FResizeFirstDocLine));
    if (GetFirstVisibleLine() != visible)
        SetFirstVisibleLine(visible);
}

void TEEPairMemo::RestoreCaret()
{
    if (FResizeCaretPos < 0)
        return;
    void *scintilla = ScintillaHandle();
    // An anchor of 120 with the caret at 100 is a backward selection, and sending both ends keeps
    // its direction. Equal values are just a caret.
    if (FResizeAnchorPos < 0 || FResizeAnchorPos == FResizeCaretPos) {
        send(scintilla, SciSetEmptySelection, std::uint64_t(FResizeCaretPos));
    } else {
        send(scintilla, SciSetAnchor, std::uint64_t(FResizeAnchorPos));
        send(scintilla, SciSetCurrentPos, std::uint64_t(FResizeCaretPos));
    }
    FResizeCaretPos = FResizeAnchorPos = -1;
}

void TEEPairMemo::ForgetResizeState() { FResizeFirstDocLine = FResizeCaretPos = FResizeAnchorPos = -1; }
