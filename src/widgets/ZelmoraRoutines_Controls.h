// Routines that many windows share for small tasks around their controls:
// the folder picker, visibility and hit tests, the sort arrow of list
// headers, the password edit with its reveal button, lookups among the
// controls of action bars, and the keyboard's shift state.
//
// Free functions for the main thread; none keeps state and none fails
// loudly: a missing control answers false or nothing.
#pragma once

#include "NestedList.h"
#include "SortOrder.h"

#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QHeaderView;
class QWidget;
class TButtonedEdit;
class TVirtualImageList;

// Shows the folder picker starting at AFolder (ADefaultFolder when AFolder
// is empty), with AOKButtonLabel on its OK button. A chosen folder goes
// into AFolder and answers true; cancelling leaves AFolder as it was.
bool BrowseForFolderInto(const QString &AOKButtonLabel, const QString &ADefaultFolder, QString &AFolder,
                         QWidget *AOwner);
// Replaces the picker while set (tests): it gets the start folder and the OK
// label and answers the chosen folder, empty for cancel.
using TFolderPickerReplacement = std::function<QString(const QString &AStartFolder, const QString &AOKLabel)>;
TFolderPickerReplacement &FolderPickerReplacement();

// The control and every parent up to the top are not hidden.
bool IsControlShowing(const QWidget *AControl);
// Whether a screen point lies in the control's client rectangle.
bool IsPointInControl(const QWidget *AControl, const QPoint &AScreenPoint);
// IsPointInControl at the mouse pointer.
bool IsMouseOverControl(const QWidget *AControl);

// The header's sort arrow at the column: up for ascending, down for
// descending; none removes an arrow that the column shows.
void SetListViewSortArrow(QHeaderView *AHeader, int AColumn, TSortOrder AOrder);

// Image indexes of the reveal button while the password is hidden and shown.
inline constexpr int RevealPasswordOffImageIndex = 679;
inline constexpr int RevealPasswordOnImageIndex = 677;
// Makes the edit a password edit with a reveal button. The text shows only
// while the user has the button down (and the edit has the focus), and it
// is never copied or cut to the clipboard, hidden or shown.
void SetupPasswordRevealEdit(TButtonedEdit *AEdit, TVirtualImageList *AImages);
// Whether the edit shows its password now.
bool IsPasswordRevealed(const TButtonedEdit *AEdit);

// The control of the action bar (a tool bar or a panel of tool buttons)
// that shows the action: the last one when several do; null when none.
QWidget *FindActionControl(QWidget *AActionBar, QAction *AAction);
// The last scroll button (a tool bar's extension button, a tab bar's
// scroll arrows) among the container's direct children; null when none.
QWidget *FindToolScrollButton(QWidget *AContainer);

// ssShift, ssAlt and ssCtrl for the keys down at this moment.
TShiftState KeyboardShiftState();
// The same from a set of key modifiers.
TShiftState ShiftStateOfModifiers(Qt::KeyboardModifiers AModifiers);
