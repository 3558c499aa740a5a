/*
 * Gives editor frames their neutral defaults: clicks go to the handler the window installed, if
 * there is one, and both key hooks answer false, so the form goes on with the key.
 */
#include "QBPopupFrame.h"

TQBPopupFrame::TQBPopupFrame(QWidget *AOwner) : QFrame(AOwner)
{
    resize(320, 240);
}

void TQBPopupFrame::HandleClick(QObject *Sender)
{
    if (OnFrameContentClick)
        OnFrameContentClick(Sender);
}

void TQBPopupFrame::HandleDblClick(QObject *Sender)
{
    if (OnFrameContentDblClick)
        OnFrameContentDblClick(Sender);
}

bool TQBPopupFrame::HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Key);
    Q_UNUSED(Shift);
    return false;
}

bool TQBPopupFrame::HandleKeyPress(QObject *Sender, int &Key)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Key);
    return false;
}
