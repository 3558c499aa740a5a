// The mini search bar: a one-line find box with previous, next and close
// buttons, docked at the bottom of its host, and the handler base class that
// connects it to a search target. The bar never searches itself: typing,
// Enter, Shift+Enter and the buttons go to the handler, whose descendant
// searches (DoSearch), shows the result and keeps the initial state. Escape
// and the close button close the bar. Main thread only; nothing fails.
#pragma once

#include <QStringList>
#include <QWidget>

#include <utility>

class QFrame;
class QLineEdit;
class QToolButton;
class TSearchBarMiniHandler;

class TSearchBarMiniFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TSearchBarMiniFrame(QWidget *AOwner = nullptr);
    ~TSearchBarMiniFrame() override;

    QFrame *PanelSeparator;
    QWidget *PanelFindMini;
    QWidget *PanelFindMiniClient;
    QWidget *PanelFindMiniRight;
    QLineEdit *edFindMini;
    QToolButton *btFindPrevious;
    QToolButton *btFindNext;
    QToolButton *btClose;

    TSearchBarMiniHandler *Handler() const { return FSearchBarMini; }
    // Switches to AHandler; a new handler is told that it became active.
    void UpdateSearchBarHandler(TSearchBarMiniHandler *AHandler);
    void EnableDisableControls(bool AEnable);
    void UpdateLayout();

protected:
    void changeEvent(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    friend class TSearchBarMiniHandler;
    void InitControls();
    void SetLocalization();
    void LoadPictures();
    void edFindMiniChange();
    void edFindMiniKeyDown(QKeyEvent *AEvent);

    TSearchBarMiniHandler *FSearchBarMini = nullptr;
    bool FPicturesLoaded = false;
    bool FEnterDown = false;
};

class TSearchBarMiniHandler
{
public:
    // Becomes the bar's handler and gives it the interface font. Make
    // handlers with Create, which runs InitSearchState once the descendant
    // is complete.
    explicit TSearchBarMiniHandler(TSearchBarMiniFrame *AFrame);
    template <class T, class... Args>
    static T *Create(Args &&...args)
    {
        T *handler = new T(std::forward<Args>(args)...);
        handler->InitSearchState();
        return handler;
    }
    virtual ~TSearchBarMiniHandler();
    TSearchBarMiniHandler(const TSearchBarMiniHandler &) = delete;
    TSearchBarMiniHandler &operator=(const TSearchBarMiniHandler &) = delete;

    TSearchBarMiniFrame *Frame() const { return FSearchBarMiniFrame; }
    bool Focused() const;
    bool SetFocusToMainControl() const { return FSetFocusToMainControl; }
    void SetSetFocusToMainControl(bool AValue) { FSetFocusToMainControl = AValue; }
    bool Showing() const;
    bool ReplaceAllMode() const { return FReplaceAllMode; }
    QStringList &SearchHistoryList() { return FSearchHistoryList; }

    virtual void DoSearch(bool Forward);
    virtual void InitSearchState();
    virtual void UpdateSearchState(bool Found);
    virtual void SearchNext();
    virtual void SearchPrevious();
    virtual void BecomeActiveSearchBarHandler();
    // Shows a hidden bar, focuses the find box with its text selected and
    // runs UpdateSearchState(true).
    virtual void ShowFind();
    virtual void CloseFind(bool CloseForm);
    virtual void ReflectFindResult();

    void DisableControls();
    void EnableControls();

protected:
    TSearchBarMiniFrame *FSearchBarMiniFrame;
    QStringList FSearchHistoryList;
    bool FSetFocusToMainControl = true;
    QString FPreviousSearchString;
    bool FReplaceAllMode = false;
};
