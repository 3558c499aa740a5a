#pragma once

#include "SplashForm.h"

// The about box: the splash picture with its link pictures and credits
// button; a click on the picture or the version line, Enter or Esc close
// it. Shown modally by ShowAboutBox.
class TAboutForm : public TSplashForm
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *AOwner = nullptr);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
};

// The workspace window's About command: the about box, modal (through
// ExecModalDialog), freed when it closes.
void ShowAboutBox(QWidget *AOwner);
