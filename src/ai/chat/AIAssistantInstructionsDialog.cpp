/*
 * Shows one read-only text in one of two modes. The caller first sets a message attachment or a
 * session with its attachments, then calls PrepareShow, which reads the attachment value directly
 * or starts a worker for the session's text. FPreparing holds the waiting state; UpdateControls
 * turns it into visibility, colours and positions, and runs again when the dialog is shown or
 * resized.
 */
#include "AIAssistantInstructionsDialog.h"

#include "Localization.h"
#include "CCZelmora.h"
#include "CMAIAssistantChatSession.h"
#include "TextHintMemo.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Makes mixed line ends uniform. Pairs must be folded to one LF before lone CRs are, or a CR LF
// pair would come out as two breaks: a CR LF b CR c becomes a LF b LF c, then a CR LF b CR LF c.
QString CrLf(QString AText)
{
    AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AText.replace(u'\r', u'\n');
    AText.replace(u'\n', QStringLiteral("\r\n"));
    return AText;
}


} // namespace

TAIAssistantInstructionsDialog::TAIAssistantInstructionsDialog(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so UpdateControls does
    // not run here while the child pointers are still null.
    resize(ScaleValue(600), ScaleValue(600));
    plInstructions = new QWidget(this);
    plInstructions->setAutoFillBackground(true);
    laPreparing = new QLabel(plInstructions);
    laPreparing->setAlignment(Qt::AlignCenter);
    meInstructions = new TTextHintMemo(plInstructions);
    meInstructions->setReadOnly(true);
    meInstructions->setFrameShape(QFrame::NoFrame);
    meInstructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meInstructions->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meInstructions->SetForwardEnterKey(true);
    btClose = new QPushButton(Localization::rsAIChatClose, this);
    btClose->setDefault(true);
    btClose->setFixedSize(ScaleValue(75), ScaleValue(25));
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Stores the choice without sending it on; PrepareShow takes its copies from these fields, so this
// has to be called first.
void TAIAssistantInstructionsDialog::SetSessionAttachments(void *ASession, const QList<void *> &AFormServices,
                                                           const QList<void *> &AObjects, bool AIncludeFieldTypes,
                                                           bool AIncludePrimaryKeys, bool AIncludeForeignKeys)
{
    FSession = ASession;
    FFormServices = AFormServices;
    FObjects = AObjects;
    FIncludeFieldTypes = AIncludeFieldTypes;
    FIncludePrimaryKeys = AIncludePrimaryKeys;
    FIncludeForeignKeys = AIncludeForeignKeys;
}

QString TAIAssistantInstructionsDialog::InstructionsText() const { return meInstructions->toPlainText(); }

void TAIAssistantInstructionsDialog::PrepareShow()
{
    // A message attachment wins over a session if both are set. A missing handle, value or facade
    // gives an empty text.
    if (FMessageAttachment) {
        setWindowTitle(Localization::rsAIChatAttachments);
        void *value = FMessageAttachment->FCCHandle ? FMessageAttachment->Value() : nullptr;
        meInstructions->setPlainText(value && CoreFacade ? CrLf(CoreFacade->variantAsString(value)) : QString());
        UpdateControls();
        return;
    }
    // With no session or no services to ask, FPreparing stays false, so the dialog does not wait
    // for a text that cannot come.
    if (!FSession || !CoreFacade || !ThreadCenter) {
        UpdateControls();
        return;
    }
    setWindowTitle(Localization::rsAIChatViewInstructions);
    FPreparing = true;
    UpdateControls();
    // Local copies keep the worker away from the dialog's fields, as the dialog may be destroyed
    // while it runs. The worker just passes self on; the queued step dereferences it.
    const quint32 formID = FormID();
    const QPointer<TAIAssistantInstructionsDialog> self(this);
    TCCZelmora *facade = CoreFacade;
    void *session = FSession;
    const QList<void *> forms = FFormServices;
    const QList<void *> objects = FObjects;
    const bool types = FIncludeFieldTypes;
    const bool primary = FIncludePrimaryKeys;
    const bool foreign = FIncludeForeignKeys;
    ThreadCenter->StartThread([=] {
        // Both attachment calls precede the request, so that the text is composed from the current
        // choice.
        facade->aiAssistantSetAttachForms(session, forms);
        facade->aiAssistantSetAttachObjects(session, objects, types, primary, foreign);
        const QString text = CrLf(facade->aiAssistantObtainAssistantProperties(session));
        ThreadCenter->Queue([formID, self, text] {
            // self is tested before FClosed is read through it, as the dialog may be gone by now.
            if (!IsFormAlive(formID) || !self || self->FClosed)
                return;
            self->meInstructions->setPlainText(text);
            self->FPreparing = false;
            self->UpdateControls();
        });
    });
}

void TAIAssistantInstructionsDialog::UpdateControls()
{
    const bool dark = DarkThemeChosen();
    if (FPreparing) {
        laPreparing->setText(Localization::rsPreparing + QStringLiteral("..."));
        SetControlColor(plInstructions, dark ? 0x282828 : clWindow);
        SetControlFontColor(laPreparing, dark ? 0xB0B0B0 : 0x707070);
        laPreparing->show();
        meInstructions->clear();
        meInstructions->hide();
    } else {
        laPreparing->hide();
        // The memo is inset by one pixel on each side, so this panel colour shows around it as a
        // thin frame.
        SetControlColor(plInstructions, dark ? 0x707070 : clActiveBorder);
        meInstructions->show();
    }
    const int margin = ScaleValue(8);
    btClose->move((width() - btClose->width()) / 2, height() - margin - btClose->height());
    // The height leaves one margin above the panel and one between it and the button. Unscaled at
    // 600 by 600, the button's top is 567 and the panel is 551 high from 8 to 559, 8 short of the
    // button.
    plInstructions->setGeometry(margin, margin, width() - 2 * margin, btClose->y() - margin - margin);
    laPreparing->setGeometry(plInstructions->rect());
    meInstructions->setGeometry(plInstructions->rect().adjusted(1, 1, -1, -1));
}

void TAIAssistantInstructionsDialog::FormClose(TCloseAction &Action)
{
    // The base class runs first because it may change Action; a refused close (caNone) leaves
    // FClosed false, so late text is still accepted.
    TBaseForm::FormClose(Action);
    FClosed = Action != caNone;
}

void TAIAssistantInstructionsDialog::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    UpdateControls();
}

void TAIAssistantInstructionsDialog::resizeEvent(QResizeEvent *AEvent)
{
    TBaseForm::resizeEvent(AEvent);
    UpdateControls();
}
