/*
 * Shows the link that describes one connection object and copies it to the clipboard on request.
 * PrepareShow fills the picture, name, type and description from the object, then UpdateURI has
 * the core library generate the link; a click on either check box generates it again with the new
 * options. The object must be set before PrepareShow and must stay alive until the modal call
 * returns, because those clicks read it again. After a copy, a timer puts the button's caption
 * back.
 */
#include "URIShareDialog.h"

#include "CCZelmora.h"
#include "CMServer.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "libpell.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TURIShareDialogForm::TURIShareDialogForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TURIShareDialogForm::FormCreate()
{
    resize(650, 370);
    setFixedSize(650, 370);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *top = new QHBoxLayout;
    imgObject = new QLabel(this);
    imgObject->setFixedSize(64, 64);
    imgObject->setAlignment(Qt::AlignCenter);
    top->addWidget(imgObject);
    auto *names = new QVBoxLayout;
    laObjectName = new QLabel(this);
    QFont bold = laObjectName->font();
    bold.setPointSize(10);
    bold.setBold(true);
    laObjectName->setFont(bold);
    laObjectType = new QLabel(this);
    names->addWidget(laObjectName);
    names->addWidget(laObjectType);
    names->addStretch(1);
    top->addLayout(names, 1);
    layout->addLayout(top);
    laDescription = new QLabel(this);
    layout->addWidget(laDescription);
    FURIMemo = new QPlainTextEdit(this);
    // With typing ruled out, the memo holds just what UpdateURI put there, and the copy button can
    // take its text as it is.
    FURIMemo->setReadOnly(true);
    layout->addWidget(FURIMemo, 1);
    auto *bottom = new QHBoxLayout;
    ckIncludeHostsAndPorts = new QCheckBox(this);
    ckIncludeHostsAndPorts->setChecked(true);
    ckIncludePasswordTemplate = new QCheckBox(this);
    imgIncludePasswordTemplate = new QLabel(this);
    imgIncludePasswordTemplate->setFixedSize(16, 16);
    btCopyToClipboard = new QPushButton(this);
    btCopyToClipboard->setFixedWidth(200);
    bottom->addWidget(ckIncludeHostsAndPorts);
    bottom->addWidget(ckIncludePasswordTemplate);
    bottom->addWidget(imgIncludePasswordTemplate);
    bottom->addStretch(1);
    bottom->addWidget(btCopyToClipboard);
    layout->addLayout(bottom);
    tiCopy = new QTimer(this);
    tiCopy->setInterval(5000);
    // The timer repeats, so tiCopyTimer has to stop it after the first tick.
    tiCopy->setSingleShot(false);
    connect(tiCopy, &QTimer::timeout, this, [this] { tiCopyTimer(); });
    // The clicked signal comes from the user's clicks and not from setChecked, so code that
    // changes a box later must call UpdateURI itself.
    connect(ckIncludeHostsAndPorts, &QCheckBox::clicked, this, [this] { UpdateURI(); });
    connect(ckIncludePasswordTemplate, &QCheckBox::clicked, this, [this] { UpdateURI(); });
    connect(btCopyToClipboard, &QPushButton::clicked, this, [this] { btCopyToClipboardClick(); });
    LoadImageFromImageList(il16x16, this, imgIncludePasswordTemplate, 229, true);
    QIcon icon;
    LoadImageFromImageList(il16x16, this, &icon, 445, false);
    setWindowIcon(icon);
    SetLocalization();
}

void TURIShareDialogForm::SetLocalization()
{
    setWindowTitle(Localization::rsURIShareCaption);
    // The caption doubles "&", which Qt shows as one ampersand.
    ckIncludeHostsAndPorts->setText(Localization::rsURIShareIncludeHostsAndPorts);
    ckIncludePasswordTemplate->setText(Localization::rsURIShareIncludePasswordTemplate);
    btCopyToClipboard->setText(Localization::rsConnEdCopyZelmoraURI);
    imgIncludePasswordTemplate->setToolTip(Localization::rsURIShareHelp1 + QLatin1Char('\n') + Localization::rsURIShareHelp2 +
                                           QLatin1Char('\n') + Localization::rsURIShareHelp3);
}

// A server supplies the picture of its opened state, any other object its ordinary one. FCMBase
// must not be null here, which PrepareShow checks before calling.
QString TURIShareDialogForm::ObtainObjectImageName()
{
    if (auto *server = dynamic_cast<TCMServer *>(FCMBase))
        return server->GetImage64StrOpened();
    return FCMBase->GetImage64Str();
}

QString TURIShareDialogForm::ObtainObjectTypeText()
{
    // A server's type text is built from its connection type and cached service provider; other
    // objects name their own type. As above, FCMBase must be set.
    if (auto *server = dynamic_cast<TCMServer *>(FCMBase))
        return ObtainServerTypeDisplayName(server->GetConnType(), server->FServiceProvider_Cache, QString());
    return FCMBase->GetObjectTypeString();
}

void TURIShareDialogForm::PrepareShow()
{
    // Without an object the form keeps its empty labels and no link is generated.
    if (!FCMBase)
        return;
    LoadImageFromResourceName(this, imgObject, ObtainObjectImageName(), true, true);
    laObjectName->setText(FCMBase->FName_Cache);
    laObjectType->setText(ObtainObjectTypeText());
    // The replacement works on a temporary copy, so the shared localized text keeps its
    // placeholder for the next use. For an object named "db", a text such as "Link to %s" becomes
    // "Link to db".
    laDescription->setText(QString(Localization::rsURIShareDescription).replace(QLatin1String("%s"), FCMBase->FName_Cache));
    UpdateURI();
}

void TURIShareDialogForm::UpdateURI()
{
    // The link is empty when the object or the core library is missing, which also clears a link
    // shown earlier.
    const QString link = FCMBase && CoreFacade
                             ? CoreFacade->generateURI(FCMBase->FCCHandle, QString(), ckIncludeHostsAndPorts->isChecked(),
                                                       ckIncludePasswordTemplate->isChecked(), QStringLiteral("zelmora"))
                             : QString();
    FURIMemo->setPlainText(link);
    // textCursor returns a copy, so the moved cursor has to be set back to take effect; the memo
    // then shows the end of a long link.
    QTextCursor cursor = FURIMemo->textCursor();
    cursor.movePosition(QTextCursor::End);
    FURIMemo->setTextCursor(cursor);
}

void TURIShareDialogForm::btCopyToClipboardClick()
{
    QApplication::clipboard()->setText(FURIMemo->toPlainText());
    StatSendEvent(this, "Event:URIShareForm:CopyURI");
    // Each click starts the five seconds afresh: after clicks at 0 and 3 seconds the caption
    // returns at 8 seconds, not at 5.
    tiCopy->stop();
    tiCopy->start();
    btCopyToClipboard->setText(Localization::rsCopied);
}

void TURIShareDialogForm::tiCopyTimer()
{
    tiCopy->stop();
    btCopyToClipboard->setText(Localization::rsConnEdCopyZelmoraURI);
}

void ShowURIShareDialog(QWidget *AOwner, TCMBase *AObject)
{
    // A null object ends the call before a form is created or an event is sent.
    if (!AObject)
        return;
    auto *dialog = TBaseForm::Create<TURIShareDialogForm>(AOwner);
    dialog->SetCMBase(AObject);
    dialog->PrepareShow();
    StatSendEvent(dialog, "Event:URIShareForm:OpenForm");
    // Returns only when the dialog is closed, so the open and close events enclose the time it was
    // shown, and the form is still there for the second one.
    dialog->ShowModal();
    StatSendEvent(dialog, "Event:URIShareForm:CloseForm");
    dialog->Free();
}
