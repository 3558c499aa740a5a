// A popup menu that tells its caller whether the user picked an item:
// Popup answers false when the menu was closed with Escape or by a click
// elsewhere. In the dark theme it shows the dark palette. Main thread only.
#pragma once

#include <QMenu>

class TZelmoraPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TZelmoraPopupMenu(QWidget *AOwner = nullptr);

    // Shows the menu at the screen point and waits until it closes.
    virtual bool Popup(int X, int Y);

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void ApplyTheme();
};
