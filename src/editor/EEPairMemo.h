// TEEPairMemo: an editor linked to a partner of the same class, so that two
// texts shown side by side scroll, zoom and wrap together while the editor
// library compares them (TEEMemo::CompareText).
//
// Every copy of state from one editor to the other runs under a guard that
// both editors see, so a copy never echoes back. Layout changes ask for one
// refresh 150 ms after the last request; it re-runs the comparison when the
// wrapped layout's width changed (the padding that aligns the two texts
// depends on it) and puts both editors back on the lines they showed.
//
// Main thread only.
#pragma once

#include "EEMemo.h"

#include <QPointer>

class QTimer;

class TEEPairMemo : public TEEMemo
{
public:
    explicit TEEPairMemo(TBorderStyle BorderStyle = bsNone);
    ~TEEPairMemo() override;

    void InitEditor(QWidget *Parent) override;

    TEEPairMemo *PairMemo() const { return FPairMemo; }
    // Links both ways; a partner linked to a third editor leaves it. This
    // editor itself, or nil, unlinks.
    void SetPairMemo(TEEPairMemo *Value);
    bool IsCompareLead() const { return FIsCompareLead; }

    // The partner shows this editor's first visible line and horizontal
    // offset.
    void SyncFirstVisibleLine();
    // Both editors get the larger of their scroll widths (without word wrap).
    void RefreshSharedHorizontalScrollRange();
    // The refresh that a layout change asks for, now.
    void RefreshPairNow();

protected:
    void DoLayoutChanged(bool ResetScrollWidth) override;
    void DoZoomChanged() override;
    void DoCompareLeadChanged(bool Lead) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool CanSync() const;
    // Runs Work with both editors marked as syncing; a refresh asked for
    // meanwhile follows afterwards.
    template <class Work> void Synced(Work &&work);
    void RequestRefresh();
    // The larger scroll width on both (without word wrap); no guard.
    void ShareScrollWidth();
    void SyncZoom();
    void RemeasurePadding();
    void WatchScrollBars();
    bool Ready() const;
    void CaptureResizeState();
    void RestoreTopLine();
    void RestoreCaret();
    void ForgetResizeState();

    QTimer *tiMouseDown = nullptr;
    QTimer *tiPairRefresh = nullptr;
    QPointer<TEEPairMemo> FPairMemo;
    bool FSyncing = false;
    bool FPairRefreshDirty = false;
    bool FIsCompareLead = false;
    int FLastPadRemeasureWidth = -1;
    bool FForcePadRemeasure = false;
    qint64 FResizeFirstDocLine = -1;
    qint64 FResizeCaretPos = -1;
    qint64 FResizeAnchorPos = -1;
    bool FResizeRestoreReady = false;
    bool FDestroying = false;
    QMetaObject::Connection FVScrollConnection;
    QMetaObject::Connection FHScrollConnection;
};
