/*
 * Lets the user enter a program link in a modal form and passes it to the core library on a worker
 * thread. The OK button, or Enter in the memo, locks the form and starts the call; the answer is
 * queued back, and only then is the form unlocked and, on success, closed with mrOk. ShowURIDialog
 * keeps the needed order: create, set the texts, features and link, PrepareShow, ShowModal, Free.
 */
#include "URIDialog.h"

#include "CCZelmora.h"
#include "ConnectionLinkOpener.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Runs on the worker thread, so a replacement must not touch widgets. Without a core library the
// link counts as not handled.
std::function<bool(const QString &, const QStringList &, void *)> TURIDialogForm::HandleURI =
    [](const QString &AURI, const QStringList &AFeatures, void *AUserInfo) {
        return CoreFacade && CoreFacade->handleURIForFeatures(AURI, &AFeatures, AUserInfo);
    };

QString URIFeatureName(TURIFeature AFeature)
{
    switch (AFeature) {
    case ufNewPrivateCloud: return QStringLiteral("onpremserver");
    }
    return {};
}

// Walks a fixed list because a QSet has no defined order. A new feature has to be added to this
// list as well as to the switch in URIFeatureName, or it is left out of the result.
QStringList URIFeatureNames(const TURIFeatures &AFeatures)
{
    QStringList names;
    for (TURIFeature feature : {ufNewPrivateCloud})
        if (AFeatures.contains(feature))
            names.append(URIFeatureName(feature));
    return names;
}

TURIDialogForm::TURIDialogForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TURIDialogForm::FormCreate()
{
    resize(600, 280);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    laDescription = new QLabel(this);
    layout->addWidget(laDescription);
    meURI = new QPlainTextEdit(this);
    meURI->setPlaceholderText(QStringLiteral("zelmora://..."));
    meURI->installEventFilter(this);
    layout->addWidget(meURI, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btOK = new QPushButton(this);
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    connect(meURI, &QPlainTextEdit::textChanged, this, [this] { btOK->setEnabled(!meURI->toPlainText().isEmpty()); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // The new memo is empty and has sent no textChanged yet, so the button's first state is set by
    // hand.
    btOK->setEnabled(false);
    SetLocalization();
}

void TURIDialogForm::SetLocalization()
{
    setWindowTitle(Localization::rsURIDialogCaption);
    laDescription->clear();
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

bool TURIDialogForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Enter presses OK and Escape Cancel: no line break can be typed.
    if (AWatched == meURI && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (btOK->isEnabled())
                btOK->click();
            // The key is consumed even while OK is disabled, so Enter in an empty memo does
            // nothing at all.
            return true;
        }
        if (key == Qt::Key_Escape) {
            btCancel->click();
            return true;
        }
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TURIDialogForm::SetURI(const QString &AValue)
{
    // FURI and the memo agree after this call; typing changes only the memo, and FURI catches up
    // in btOKClick.
    FURI = AValue;
    meURI->setPlainText(AValue);
}

void TURIDialogForm::PrepareShow()
{
    // The description must be set before this point, since an empty label is hidden here to take
    // no room in the layout.
    laDescription->setVisible(!laDescription->text().isEmpty());
    meURI->setPlainText(FURI);
    QTextCursor cursor = meURI->textCursor();
    cursor.movePosition(QTextCursor::End);
    meURI->setTextCursor(cursor);
    meURI->setFocus();
}

void TURIDialogForm::btOKClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    DisableUI();
    FURI = meURI->toPlainText();
    const QStringList features = URIFeatureNames(FFilterFeatures);
    // The form's ID, the link and the features are copied on the main thread, so the worker never
    // reads the form, which may be gone by then.
    const quint32 formID = FormID();
    QPointer<TURIDialogForm> self(this);
    const QString link = FURI;
    void *userInfo = FUserInfo;
    ThreadCenter->StartThread([formID, self, link, features, userInfo] {
        const bool handled = HandleURI(link, features, userInfo);
        ThreadCenter->Queue([formID, self, handled] {
            // The override cursor belongs to the whole application, so it is restored before the
            // check below; otherwise closing the dialog early would leave the wait cursor on.
            QGuiApplication::restoreOverrideCursor();
            // A dialog closed meanwhile drops the late answer.
            if (!IsFormAlive(formID) || !self)
                return;
            self->EnableUI();
            if (handled)
                self->SetModalResult(mrOk);
        });
    });
}

void ShowURIDialog(QWidget *AOwner, const QString &ACaption, const QString &ADescription,
                   const TURIFeatures &AFeatures, const QString &AURI)
{
    // A connection link that the user accepts opens the editor from here.
    TConnectionLinkOpener::Install();
    auto *dialog = TBaseForm::Create<TURIDialogForm>(AOwner);
    // Replaces the default caption that SetLocalization gave the form while it was being created.
    dialog->setWindowTitle(ACaption);
    dialog->laDescription->setText(ADescription);
    dialog->SetURIFilterFeatures(AFeatures);
    dialog->SetURI(AURI);
    dialog->PrepareShow();
    dialog->ShowModal();
    dialog->Free();
}
