// The keyboard-shortcut sheet of a window: a dimmed overlay over the whole
// window holding a centred card with a title, a close button and the
// shortcut sections in two columns, each section a title followed by rows of
// an action text and its key text, separated by thin lines. Sections
// alternate between the columns (section s goes to column s mod 2), and the
// key texts of both columns start at the same distance from their column's
// left edge.
//
// The sheet is read once, when the overlay is built; later shows reuse it.
// It closes on a click anywhere on it, on its close button and on Enter or
// Escape; Tab keeps the focus on it. The owner gives the focus back.
//
// Main thread only.
#pragma once

#include "OverlayPanel.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QKeyEvent;
class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;

struct TShortCutSection {
    QString Title;
    QList<QPair<QString, QString>> Shortcuts; // action text, key text
};

struct TShortCutSheet {
    QString Title;
    QList<TShortCutSection> Sections;
};

// The sheet of a list of actions: one section per category, in the order the
// categories first appear, with the actions that have a shortcut (their
// texts without accelerator marks and dots); categories without such
// actions are left out. An empty category is named by AOtherTitle.
TShortCutSheet ShortCutSheetOfActions(const QList<QAction *> &AActions,
                                      const std::function<QString(QAction *)> &ACategoryOf,
                                      const QString &AOtherTitle);

// The sheet of a core-library shortcut variant (a map with "Title" and
// "Sections", each section a "Title" and "Shortcuts" of "Action" and "Key");
// empty for nil.
TShortCutSheet ShortCutSheetOfVariant(void *AVariant);

// Ctrl+Shift+/ (which the keyboard may report as Ctrl+Shift+?).
bool IsShortCutOverlayKey(const QKeyEvent *AEvent);

class TShortCutOverlay;
// The sheet of a window, over the whole top-level window that holds it (the
// window may be docked in another): built from ASheet on the first show and
// reused afterwards, freed with the window. Closing it gives the focus back
// to the control that had it.
TShortCutOverlay *ShowFormShortCutOverlay(QWidget *AForm, const std::function<TShortCutSheet()> &ASheet,
                                          bool ADark, std::function<int(int)> AScale);
// The window's sheet, nil before its first show.
TShortCutOverlay *FormShortCutOverlay(const QWidget *AForm);

class TShortCutOverlay : public TOverlayPanel
{
    Q_OBJECT

public:
    // Builds the card for ASheet at the dark or light look; AScale turns
    // 96-DPI sizes into pixels.
    TShortCutOverlay(QWidget *AParent, const TShortCutSheet &ASheet, bool ADark, std::function<int(int)> AScale);

    // Fills the parent and keeps the card centred.
    void FitToParent();
    // Remembers the focused control, shows the sheet over the parent and
    // takes the focus.
    void ShowOverParent();
    // Hides the sheet and gives the focus back to the remembered control.
    void HideAndRestoreFocus();
    // Raised when the overlay asks to close (click, close button, Enter,
    // Escape); without a handler it hides itself and restores the focus.
    std::function<void()> OnCloseRequest;

    QFrame *Card() const { return FCard; }
    QLabel *TitleLabel() const { return FTitle; }
    QToolButton *CloseButton() const { return FClose; }
    QScrollArea *ScrollBox() const { return FScrollBox; }
    // The full height of the card's content (header and the tallest column).
    int ContentHeight() const { return FContentHeight; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    bool focusNextPrevChild(bool ANext) override;

private:
    void BuildSections(const TShortCutSheet &ASheet, QWidget *AContent, int &ARightEdge, int &AColumnHeight);
    void RequestClose();

    std::function<int(int)> FScale;
    bool FDark;
    QFrame *FCard = nullptr;
    QWidget *FHeader = nullptr;
    QLabel *FTitle = nullptr;
    QToolButton *FClose = nullptr;
    QScrollArea *FScrollBox = nullptr;
    int FContentHeight = 0;
    int FCardWidth = 0;
    QPointer<QWidget> FPreviousFocus;
};
