/*
 * Sets the join-type list and the source selection side by side and lets them act as one popup.
 * Defaults are stored here and handed down in PrepareShow, so they must be set before it. Clicks
 * in either half arrive at HandleClick, while keys and input checks are passed to the half they
 * concern. The choice itself stays in the two halves and is read from them on demand.
 */
#include "QBJoinSourceSelectionFrame.h"

TQBJoinSourceSelectionFrame::TQBJoinSourceSelectionFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBPopupFrame(AOwner)
{
    FJoinTypeListFrame = new TQBJoinTypeListFrame(this);
    FSourceSelectionFrame = new TQBSourceSelectionFrame(this, QBEngineHandle);
    FJoinTypeListFrame->SetOnListClick([this](QObject *sender) { HandleClick(sender); });
    FSourceSelectionFrame->SetOnSourceSelectionTreeClick([this](QObject *sender) { HandleClick(sender); });
    resize(FJoinTypeListFrame->width() + FSourceSelectionFrame->width(),
           std::max(FJoinTypeListFrame->height(), FSourceSelectionFrame->height()));
}

void TQBJoinSourceSelectionFrame::HandleClick(QObject *Sender)
{
    // The first click only chooses in its half; the popup is confirmed by the click that finds
    // both halves chosen.
    if (JoinTypeSelected() && SourceSelected())
        TQBPopupFrame::HandleClick(Sender);
}

void TQBJoinSourceSelectionFrame::PrepareShow()
{
    FJoinTypeListFrame->SetDefaultJoinType(FDefaultJoinType);
    FJoinTypeListFrame->SetDefaultCustomJoinString(FDefaultCustomJoinString);
    FJoinTypeListFrame->PrepareShow();
    FSourceSelectionFrame->SetDefaultComponentHandle(FDefaultComponentHandle);
    FSourceSelectionFrame->PrepareShow();
}

void TQBJoinSourceSelectionFrame::HandleShow(QObject *Sender) { FJoinTypeListFrame->HandleShow(Sender); }

bool TQBJoinSourceSelectionFrame::HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    // The list's handler returns false itself, so the key goes on in either case.
    return FJoinTypeListFrame->ListActive() && FJoinTypeListFrame->HandleKeyDown(Sender, Key, Shift);
}

bool TQBJoinSourceSelectionFrame::HandleKeyPress(QObject *Sender, int &Key)
{
    const QWidget *focus = focusWidget();
    if (focus && FSourceSelectionFrame->isAncestorOf(focus))
        return FSourceSelectionFrame->HandleKeyPress(Sender, Key);
    return false;
}

bool TQBJoinSourceSelectionFrame::CheckInput(QString &Error) const
{
    // The join type is checked first, and a failure there leaves the source unchecked, so Error
    // tells of one half only.
    return FJoinTypeListFrame->CheckInput(Error) && FSourceSelectionFrame->CheckInput(Error);
}

void TQBJoinSourceSelectionFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    FSourceSelectionFrame->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
}

void TQBJoinSourceSelectionFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    // The right half takes what is left: a width of 401 splits into 201 and 200.
    const int left = qRound(width() / 2.0);
    FJoinTypeListFrame->setGeometry(0, 0, left, height());
    FSourceSelectionFrame->setGeometry(left, 0, width() - left, height());
}
