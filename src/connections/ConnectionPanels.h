// The connection editor's overlay panels. Each covers its parent with a
// half-transparent veil and shows an opaque dialog area in the middle:
// - TConnectionURIPanel shows a connection's settings as a link to copy and
//   takes an edited or pasted link in: the program's own link, and for
//   MongoDB also the database's connection string;
// - TConnectionMemoPanel edits one long text of the editor in a large
//   multi-line field.
// The panels hold no connection logic: their owner fills them, wires their
// buttons and reads them back.
#pragma once

#include "OverlayPanel.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The veil: an overlay panel that fills its parent, follows its size, and
// tints the editor in the button-shadow colour at half opacity.
class TConnectionOverlayPanel : public TOverlayPanel
{
    Q_OBJECT

public:
    explicit TConnectionOverlayPanel(QWidget *AParent);

    QWidget *plMain = nullptr;
    QLabel *laTitle = nullptr;

    // Only in the dark theme: the veil, frame and dialog greys.
    void ApplyTheme(bool ADark);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    // Enter and Escape in a memo reach the default and cancel buttons.
    void ForwardKeys(QPlainTextEdit *AMemo, bool AEnter, QPushButton *ADefault, QPushButton *ACancel);
    QWidget *FFrame = nullptr;

private:
    struct TForward {
        QPlainTextEdit *memo;
        bool enter;
        QPushButton *defaultButton;
        QPushButton *cancelButton;
    };
    QList<TForward> FForwards;
};

class TConnectionURIPanel : public TConnectionOverlayPanel
{
    Q_OBJECT

public:
    explicit TConnectionURIPanel(QWidget *AParent);

    QLabel *laURITitle = nullptr;
    QRadioButton *rbZelmoraURI = nullptr, *rbDatabaseURI = nullptr;
    QPlainTextEdit *meZelmoraURI = nullptr, *meDatabaseURI = nullptr;
    QPushButton *btCopyToClipboard = nullptr, *btApply = nullptr, *btCancel = nullptr;
    QTimer *tiCopy = nullptr;

    // Places the rows after the owner chose which link controls show.
    void SetupControls();
    void rbZelmoraURIClick();
    void rbDatabaseURIClick();
    void btCopyToClipboardClick();
    void tiCopyTimer();
    // The memo whose link is offered now.
    QPlainTextEdit *VisibleMemo() const;

private:
    QString CopyCaption() const;
};

class TConnectionMemoPanel : public TConnectionOverlayPanel
{
    Q_OBJECT

public:
    explicit TConnectionMemoPanel(QWidget *AParent);

    QLabel *laMemoTitle = nullptr;
    QPlainTextEdit *meMemo = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

    void SetupControls();
};

// Puts the caret at the end of a memo's text, with nothing selected.
void MoveCaretToEnd(QPlainTextEdit *AMemo);
