// The small owner-drawn button of tool strips, search bars and panels:
// close buttons, an options button with picture and text, the drop-down
// arrow of a composite combo box, find-next and find-previous arrows, text
// buttons, toggle buttons and picture buttons. It paints itself completely,
// in the dark theme's fixed colours or with the style's button parts in the
// light theme.
//
// A disabled button ignores keys and hot tracking; a check button toggles on
// every press of the mouse, Enter or Space. OnButtonUp fires only when the
// mouse is released inside the button. Main thread only.
#pragma once

#include "DarkThemeControls.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

class TVirtualImageList;

enum TPanelButtonType {
    pbtClose,
    pbtOptions,
    pbtComboBoxDown,
    pbtFindNext,
    pbtFindPrev,
    pbtTextControl,
    pbtCheckButton,
    pbtImageButton
};

enum TPanelButtonState { pbsNormal, pbsDisabled, pbsSelected, pbsHot, pbsDown };

class TPanelButton : public QWidget
{
    Q_OBJECT

public:
    explicit TPanelButton(QWidget *AOwner = nullptr);

    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);
    bool Warning() const { return FWarning; }
    void SetWarning(bool AValue);
    TPanelButtonState ButtonState() const { return FButtonState; }
    void SetButtonState(TPanelButtonState AValue) { FButtonState = AValue; }
    TPanelButtonType PanelButtonType() const { return FPanelButtonType; }
    void SetPanelButtonType(TPanelButtonType AValue);
    bool HasLeftSeparator() const { return FHasLeftSeparator; }
    void SetHasLeftSeparator(bool AValue);
    bool SetFocusInMouseDown() const { return FSetFocusInMouseDown; }
    void SetSetFocusInMouseDown(bool AValue) { FSetFocusInMouseDown = AValue; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    // Visibility that tells OnSetVisible after a change.
    void SetVisible(bool AValue);
    void SetEnabled(bool AValue);

    // Pictures of the normal, hot and pressed state; a non-empty Image wins
    // over the Bitmap of the same state.
    const QPixmap &Bitmap() const { return FBitmap; }
    void SetBitmap(const QPixmap &AValue) { FBitmap = AValue; }
    void SetBitmapHot(const QPixmap &AValue) { FBitmapHot = AValue; }
    void SetBitmapDown(const QPixmap &AValue) { FBitmapDown = AValue; }
    void SetImage(const QImage &AValue) { FImage = AValue; }
    void SetImageHot(const QImage &AValue) { FImageHot = AValue; }
    void SetImageDown(const QImage &AValue) { FImageDown = AValue; }
    void SetButtonBitmap(TVirtualImageList *AImageList, int AImageIndex);
    void SetButtonBitmapHot(TVirtualImageList *AImageList, int AImageIndex);
    void SetButtonBitmapDown(TVirtualImageList *AImageList, int AImageIndex);

    TNotifyEvent OnButtonDown;
    TNotifyEvent OnButtonUp;
    TNotifyEvent OnSetVisible;
    // The panel's click, which Enter and Space prefer to the other events.
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    bool Tracks() const { return !FChecked && isEnabled() && !hasFocus(); }
    void FocusChanged();
    QRect PictureRect(const QRect &ARect) const;
    // The picture of the state: Image when it holds one, else Bitmap.
    QPixmap StatePicture() const;
    void PaintText(QPainter &APainter, const QRect &ARect, int AFlags);

    bool FChecked = false;
    bool FWarning = false;
    TPanelButtonState FButtonState = pbsNormal;
    TPanelButtonType FPanelButtonType = pbtClose;
    bool FHasLeftSeparator = false;
    bool FSetFocusInMouseDown = true;
    QString FCaption;
    QPixmap FBitmap, FBitmapHot, FBitmapDown;
    QImage FImage, FImageHot, FImageDown;
};
