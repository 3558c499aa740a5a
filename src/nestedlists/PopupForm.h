// TPopupForm: the base of every popup window. A small captionless window
// with a sizing frame, placed at a screen point next to the control that
// opened it. It keeps track of the form it belongs to while open, closes
// itself as soon as it loses activation (unless it runs modally), frees
// itself when closed and tells its opener through one close event. Closed
// while still active (a pick, Escape), it gives the activation back to the
// form it belongs to.
#pragma once

#include "BaseForm.h"
#include "DarkThemeControls.h"

#include <QPointer>
#include <QRect>

class TPopupForm : public TBaseForm
{
public:
    explicit TPopupForm(QWidget *AOwner);

    TNotifyEvent FormCloseEvent() const { return FFormCloseEvent; }
    void SetFormCloseEvent(TNotifyEvent AEvent) { FFormCloseEvent = std::move(AEvent); }
    bool Resizable() const { return FResizable; }
    bool IsShowModal() const { return FIsShowModal; }
    // The top-level form of the owner while the popup is hooked to it.
    QWidget *ParentForm() const { return FParentForm; }
    bool ParentFormHooked() const { return FParentFormHooked; }

    // Non-modal show; hides the base's show.
    void Show();
    // Modal show; answers the modal result.
    int ShowModal();
    // Places the popup with AdjustPopupPosition, then shows it.
    virtual void Popup(int PosLeft, int PosTop);
    virtual int PopupModal(int PosLeft, int PosTop);

    // Keeps a popup of ClientSize inside Desktop: left and top edges first,
    // then the right edge (which wins for a popup wider than the desktop),
    // then the bottom edge with BottomReserve pixels kept free.
    static QPoint AdjustPopupPosition(const QRect &Desktop, const QSize &ClientSize, int BottomReserve,
                                      int PosLeft, int PosTop);
    void AdjustPopupPosition(int PosLeft, int PosTop);

protected:
    void FormClose(TCloseAction &Action) override;
    bool event(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

    bool FResizable = false;

private:
    void HookParentForm();
    void UnhookParentForm();
    // The sizing edges under a point of the window, none inside the frame.
    Qt::Edges EdgesAt(const QPoint &APoint) const;

    QPointer<QWidget> FParentForm;
    bool FParentFormHooked = false;
    bool FIsShowModal = false;
    TNotifyEvent FFormCloseEvent;
};
