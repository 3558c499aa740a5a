// The base of every popup editor of the query builder: the frame inside a
// TQBPopupForm. It gives the window its keyboard, show and close hooks, and
// lets the engine's events reach the editor while it is open. A click or
// double click that the editor reports commits the popup.
#pragma once

#include <QFrame>

#include <functional>

class TQBPopupFrame : public QFrame {
    Q_OBJECT
public:
    explicit TQBPopupFrame(QWidget *AOwner);

    std::function<void(QObject *)> OnFrameContentClick;
    std::function<void(QObject *)> OnFrameContentDblClick;

    // Whether the popup may close now.
    bool CanClose() const { return GetCanClose(); }
    virtual bool GetCanClose() const { return true; }
    virtual void PrepareShow() {}
    // Whether the edit can be confirmed as it stands; otherwise Error says
    // why and nothing is committed.
    virtual bool CheckInput(QString &Error) const
    {
        Q_UNUSED(Error);
        return true;
    }
    virtual void HandleClick(QObject *Sender);
    virtual void HandleDblClick(QObject *Sender);
    // True when the editor consumed the key.
    virtual bool HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual bool HandleKeyPress(QObject *Sender, int &Key);
    virtual void HandleShow(QObject *Sender) { Q_UNUSED(Sender); }
    virtual void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) { Q_UNUSED(IdentifierHandle); }
    virtual void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
    {
        Q_UNUSED(Sender);
        Q_UNUSED(ElementEnumSet);
    }
};
