// The one pool of chat controls that are not in use. A long chat shows
// editors, rich edits and buttons only for the values on screen; the message
// panels hand them back here when they leave the screen and take them again
// later, so scrolling does not make and destroy windows all the time.
//
// A free control has no parent and belongs to the pool; an acquired one
// belongs to whoever took it until it is released again. The pool does not
// reset what it gets back: the releasing code clears the control and
// detaches it, and the next taker sets it up in full. Main thread only.
#pragma once

#include "SpeedButtonFace.h"

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;
class TEEMemo;
class TLabel;
class TMemo;
class TAIAssistantChatRichEdit;

using TPngSpeedButton = TThemedSpeedButton;

class TAIAssistantControlPool
{
public:
    TAIAssistantControlPool() = default;
    // Frees every free control, in list order.
    ~TAIAssistantControlPool();
    TAIAssistantControlPool(const TAIAssistantControlPool &) = delete;
    TAIAssistantControlPool &operator=(const TAIAssistantControlPool &) = delete;

    // The control released last of its kind, or a new one without parent.
    TEEMemo *AcquireEEMemo();
    TLabel *AcquireLabel();
    TMemo *AcquireMemo();
    // A new button gets the dark look in the dark theme.
    TPngSpeedButton *AcquirePngSpeedButton();
    TAIAssistantChatRichEdit *AcquireRichEdit();
    // Into the list of its kind; nil and controls of other kinds are ignored
    // (neither kept nor freed). A control is released once.
    void ReleaseControl(QWidget *AControl);

    int FreeCount() const;

private:
    QList<TEEMemo *> FEEMemoList;
    QList<TLabel *> FLabelList;
    QList<TMemo *> FMemoList;
    QList<TPngSpeedButton *> FPngSpeedButtonList;
    QList<TAIAssistantChatRichEdit *> FRichEditList;
};

// The pool of the program; made on first use, freed when the event loop
// ends.
TAIAssistantControlPool &AIAssistantControlPool();

// A flat button of the pool under AParent, hidden: its hint, its picture
// (AFallback as its text when the picture cannot be loaded), 23 x 22 design
// pixels.
TPngSpeedButton *AcquireChatButton(QWidget *AParent, const QString &AHint, const QString &APicture,
                                   const QString &AFallback);
// Hides the button, cuts it from AOwner's slots and gives it back to the
// pool; nothing while the application shuts down.
void ReleaseChatButton(QPointer<TPngSpeedButton> &AButton, QObject *AOwner);
