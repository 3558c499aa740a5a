// A flat coloured button made of a panel and a centred label (the Apply
// buttons of the filter and sort frames, for example). The click handler
// receives the label, so a handler reads ButtonTag from the sender. While
// the mouse is down the button shows MouseDownColor; disabled it shows the
// theme's disabled colours and ignores the mouse.
#pragma once

#include "DarkThemeControls.h"

#include <QWidget>

class TZelmoraColorButton : public QWidget
{
    Q_OBJECT

public:
    explicit TZelmoraColorButton(QWidget *AOwner = nullptr);

    QString ButtonCaption() const;
    void SetButtonCaption(const QString &AButtonCaption);
    int ButtonTag() const;
    void SetButtonTag(int ATag);
    void SetClickEvent(TNotifyEvent AEvent) { FClickEvent = std::move(AEvent); }
    void SetFontColor(TColor AFontColor);
    void SetFontSize(int AFontSize);
    // The label takes the button's own font, keeping its colour and size.
    void SetFont(const QFont &AFont);
    int GetButtonCaptionWidth() const;
    int GetButtonCaptionHeight() const;
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor AValue);
    TColor MouseDownColor() const { return FMouseDownColor; }
    void SetMouseDownColor(TColor AValue) { FMouseDownColor = AValue; }
    // The colour the button shows now.
    TColor Color() const { return ControlColor(this); }
    TLabel *Label() const { return FLabel; }

protected:
    void changeEvent(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    TLabel *FLabel = nullptr;
    TNotifyEvent FClickEvent;
    TColor FBackgroundColor = clBtnFace;
    TColor FMouseDownColor = clBtnFace;
};
