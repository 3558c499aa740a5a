/*
 * Asks for confirmation before database objects are deleted or emptied, and holds the chosen
 * options for the caller to read. The caller sets type, objects and safety mode, then calls
 * PrepareShow, which takes a snapshot of the objects' facts in FFacts; layout, the choice of
 * option lists and the reading of the answers all work from that snapshot. A worker thread then
 * fetches the lists while the window is disabled, and a last step on the main thread enables it
 * and sets the focus. The answers are read from the option boxes after the dialog has closed.
 */
#include "AskDeleteDialog.h"

#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "ImageLoadFunctions.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

#include <QFontMetrics>

using namespace libkorInterface;

namespace {

constexpr int StockWarningIcon = 32515;

// Starts as an empty function, which Facts takes as the sign to use ObtainAskDeleteObjectFacts.
TAskDeleteFactsSource &factsSource()
{
    static TAskDeleteFactsSource source;
    return source;
}

// Replaces a box's items with a core-library list: texts with their values.
void FillBox(TComboBox *box, const StringObjectList &list)
{
    // The list's object slots carry numbers, not pointers to objects. They are stored as qint64 so
    // that IsDropCascade and FKeyChecks can read them back with toLongLong.
    box->clear();
    for (qsizetype i = 0; i < list.Count(); ++i)
        box->addItem(list.Strings(i), QVariant::fromValue(qint64(reinterpret_cast<std::intptr_t>(list.Objects(i)))));
    // An empty list leaves index -1, for which IsDropCascade answers false and FKeyChecks the
    // default type.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

} // namespace

// The old source is copied out before it is overwritten, so a caller can put it back afterwards.
TAskDeleteFactsSource SetAskDeleteFactsSource(TAskDeleteFactsSource ASource)
{
    TAskDeleteFactsSource old = factsSource();
    factsSource() = std::move(ASource);
    return old;
}

TAskDeleteDialogForm::TAskDeleteDialogForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    setFont(font);
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    laMessage = new TLabel(this);
    laMessage->setObjectName(QStringLiteral("laMessage"));
    // Plain text keeps characters such as < in an object name from being read as markup.
    laMessage->setTextFormat(Qt::PlainText);
    // Without wrapping, adjustSize gives the message its natural width, and LayoutControls sizes
    // the dialog from that.
    laMessage->setWordWrap(false);
    laDropCascade = new TLabel(this);
    laDropCascade->setObjectName(QStringLiteral("laDropCascade"));
    cbDropCascade = new TComboBox(this);
    cbDropCascade->setObjectName(QStringLiteral("cbDropCascade"));
    cbDropCascade->setEditable(false);
    laFKeyChecks = new TLabel(this);
    laFKeyChecks->setObjectName(QStringLiteral("laFKeyChecks"));
    cbFKeyChecks = new TComboBox(this);
    cbFKeyChecks->setObjectName(QStringLiteral("cbFKeyChecks"));
    cbFKeyChecks->setEditable(false);
    ckConfirm = new TCheckBox(this);
    ckConfirm->setObjectName(QStringLiteral("ckConfirm"));
    btOK = new TButton(this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new TButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    setTabOrder(cbDropCascade, cbFKeyChecks);
    setTabOrder(cbFKeyChecks, ckConfirm);
    setTabOrder(ckConfirm, btOK);
    setTabOrder(btOK, btCancel);
    // The toggled signal also fires when code changes the box, so the confirm button follows
    // either way.
    connect(ckConfirm, &QCheckBox::toggled, this, [this] { ckConfirmClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TAskDeleteDialogForm::~TAskDeleteDialogForm() = default;

// Resets the settings to their defaults, so callers must set theirs after this has run.
void TAskDeleteDialogForm::FormCreate()
{
    FAskDeleteType = adtDeleteObject;
    FCMBaseList.clear();
    FUseSafeConfirm = true;
    FStatusCap.clear();
    FDefaultActiveControl = nullptr;
    cbDropCascade->clear();
    // These two entries, 0 for off and 1 for on, stay in use unless ObtainMiscProc fetches a
    // restrict/cascade list to replace them. The foreign-key box has no entries until its list
    // arrives.
    cbDropCascade->addItem(Localization::rsAskDeleteDisable, QVariant::fromValue(qint64(0)));
    cbDropCascade->addItem(Localization::rsAskDeleteEnable, QVariant::fromValue(qint64(1)));
    cbDropCascade->setCurrentIndex(0);
}

void TAskDeleteDialogForm::SetCMBaseList(const QList<TCMBase *> &AValue)
{
    FCMBaseList = AValue;
}

// Gives one entry for each object, in the order of FCMBaseList.
QList<TAskDeleteObjectFacts> TAskDeleteDialogForm::Facts() const
{
    QList<TAskDeleteObjectFacts> facts;
    for (TCMBase *object : FCMBaseList)
        facts.append(factsSource() ? factsSource()(object) : ObtainAskDeleteObjectFacts(object));
    return facts;
}

void TAskDeleteDialogForm::LayoutOptionRow(TLabel *ALabel, TComboBox *ABox, const QString &ACaption, int &right,
                                           int &y)
{
    ALabel->setText(ACaption + QLatin1Char(':'));
    ALabel->adjustSize();
    // The label sits slightly lower than the box's top edge, so its text lines up with the text
    // inside the box.
    ALabel->move(laMessage->x(), y + ScaleValue(4));
    ABox->adjustSize();
    ABox->move(ALabel->geometry().right() + 1 + ScaleValue(16), y);
    right = std::max(right, ABox->geometry().right() + 1);
    y = ABox->geometry().bottom() + 1 + ScaleValue(8);
    // The first row laid out claims the initial focus; later rows find it taken.
    if (!FDefaultActiveControl)
        FDefaultActiveControl = ABox;
}

// Works from top to bottom: y is the next free line and right the widest edge so far, from which
// the window size follows. FFacts must be filled first.
void TAskDeleteDialogForm::LayoutControls()
{
    FDefaultActiveControl = nullptr;
    LoadStockIcon(this, imgIcon, StockWarningIcon, true);
    imgIcon->setGeometry(ScaleValue(16), ScaleValue(8), ScaleValue(32), ScaleValue(32));

    laMessage->setText(ObtainAskDeleteMessage(FAskDeleteType, FFacts));
    laMessage->adjustSize();
    // QRect::right() is the last pixel inside, hence the + 1 throughout. Unscaled, the icon covers
    // 16 to 47, so the message starts at 48 + 8 = 56.
    laMessage->move(imgIcon->geometry().right() + 1 + ScaleValue(8), ScaleValue(16));
    int right = laMessage->geometry().right() + 1;
    int y = laMessage->geometry().bottom() + 1 + ScaleValue(8);

    // One object of a system schema is enough to hide both option rows, whatever the other rules
    // say.
    const bool systemSchema = ContainsSystemSchemaObject(FAskDeleteType, FFacts);
    const bool cascadeRow = !systemSchema && SupportsDropCascade(FAskDeleteType, FFacts);
    laDropCascade->setVisible(cascadeRow);
    cbDropCascade->setVisible(cascadeRow);
    if (cascadeRow)
        LayoutOptionRow(laDropCascade, cbDropCascade, Localization::rsAskDeleteDropCascade, right, y);
    const bool keyRow = !systemSchema && NeedsForeignKeyChecks(FAskDeleteType, FFacts);
    laFKeyChecks->setVisible(keyRow);
    cbFKeyChecks->setVisible(keyRow);
    if (keyRow)
        LayoutOptionRow(laFKeyChecks, cbFKeyChecks, Localization::rsAskDeleteForeignKeyChecks, right, y);

    ckConfirm->setVisible(FUseSafeConfirm);
    if (FUseSafeConfirm) {
        ckConfirm->setText(Localization::rsAskDeleteUnderstand);
        ckConfirm->adjustSize();
        // Caption width plus room for the check mark is a lower bound, in case adjustSize comes
        // out narrower.
        const int width = ckConfirm->fontMetrics().horizontalAdvance(ckConfirm->text()) + ScaleValue(20);
        ckConfirm->setGeometry(laMessage->x(), y + ScaleValue(16), std::max(width, ckConfirm->width()),
                               ckConfirm->height());
        right = std::max(right, ckConfirm->geometry().right() + 1);
        // Stretches the box to the widest row: starting at 56 with right at 400 it becomes 344
        // wide.
        if (ckConfirm->geometry().right() + 1 < right)
            ckConfirm->resize(right - ckConfirm->x(), ckConfirm->height());
        y = ckConfirm->geometry().bottom() + 1 + ScaleValue(8);
        if (!FDefaultActiveControl)
            FDefaultActiveControl = ckConfirm;
    } else {
        y += ScaleValue(8);
    }

    const int clientWidth = right + ScaleValue(16);
    btOK->setText(ObtainAskDeleteConfirmText(FAskDeleteType));
    btCancel->setText(Localization::rsCancel);
    btOK->adjustSize();
    btCancel->adjustSize();
    // Centres the pair with its gap: for a client width of 416 and two buttons of 80, OK starts at
    // 124 and Cancel at 212, which leaves 124 on the right as well.
    btOK->move((clientWidth - btOK->width() - btCancel->width() - ScaleValue(8)) / 2, y + ScaleValue(8));
    btCancel->move(btOK->geometry().right() + 1 + ScaleValue(8), btOK->y());
    // Without the safety box the confirm button is enabled at once, so the focus goes to Cancel
    // even if an option row had claimed it.
    if (!FDefaultActiveControl || !FUseSafeConfirm)
        FDefaultActiveControl = btCancel;
    setFixedSize(clientWidth, btOK->geometry().bottom() + 1 + ScaleValue(16));
    UpdateOKButton();
}

void TAskDeleteDialogForm::UpdateCaption()
{
    setWindowTitle(FStatusCap + ObtainAskDeleteTitle(FAskDeleteType));
}

void TAskDeleteDialogForm::UpdateOKButton()
{
    btOK->setEnabled(!FUseSafeConfirm || ckConfirm->isChecked());
}

void TAskDeleteDialogForm::ckConfirmClick()
{
    UpdateOKButton();
}

std::function<void()> TAskDeleteDialogForm::ObtainMiscProc()
{
    const quint32 formID = FormID();
    // Both decisions are made here on the calling thread and captured by value, so the worker does
    // not read FFacts.
    const bool restrictCascade = IsRestrictCascade(FAskDeleteType, FFacts);
    const bool foreignKeyChecks = NeedsForeignKeyChecks(FAskDeleteType, FFacts);
    TAskDeleteDialogForm *form = this;
    return [formID, restrictCascade, foreignKeyChecks, form] {
        // Either list, both or neither may be needed; with neither, the worker goes straight on to
        // the closing step.
        if (restrictCascade)
            ObtainMiscListForThread(nullptr, MiscRedshiftRoleDropType_PGSQL, nullptr, false, false, formID,
                                    [form](bool, const StringObjectList &list) { FillBox(form->cbDropCascade, list); });
        if (foreignKeyChecks)
            ObtainMiscListForThread(nullptr, MiscForeignKeyChecksType, nullptr, false, false, formID,
                                    [form](bool, const StringObjectList &list) { FillBox(form->cbFKeyChecks, list); });
    };
}

void TAskDeleteDialogForm::PrepareShow()
{
    if (FCMBaseList.isEmpty())
        return;
    // The facts come first because LayoutControls and ObtainMiscProc both read them.
    FFacts = Facts();
    LayoutControls();
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    UpdateCaption();
    // The window stays disabled until the lists are in, so no answer can be given from a
    // half-filled option box.
    DisableUI();
    const std::function<void()> fetch = ObtainMiscProc();
    const quint32 formID = FormID();
    TAskDeleteDialogForm *form = this;
    ThreadCenter->StartThread([fetch, formID, form] {
        fetch();
        ThreadCenter->Synchronize([formID, form] {
            // The form may have been closed during the fetch. The test runs on the main thread in
            // the same step as the uses below, so the pointer is not touched once the id is gone.
            if (!IsFormAlive(formID))
                return;
            form->FStatusCap.clear();
            form->UpdateCaption();
            form->EnableUI();
            // Sets the confirm button from the safety box again, now that the window as a whole is
            // enabled.
            form->UpdateOKButton();
            if (form->FDefaultActiveControl)
                form->FDefaultActiveControl->setFocus();
        });
    });
}

bool TAskDeleteDialogForm::IsDropCascade() const
{
    // isHidden reports whether the row itself was hidden. isVisible would also turn false once the
    // dialog closes, which is when the caller asks.
    if (cbDropCascade->isHidden() || cbDropCascade->count() == 0 || cbDropCascade->currentIndex() < 0)
        return false;
    const qint64 value = cbDropCascade->currentData().toLongLong();
    // The fetched list counts the other way round from the dialog's own entries: here 0 means
    // cascade, while in the built-in pair 1 does.
    if (IsRestrictCascade(FAskDeleteType, FFacts))
        return value == 0;
    return value != 0;
}

TCMForeignKeyChecksType TAskDeleteDialogForm::FKeyChecks() const
{
    // A hidden row or a list that never arrived leaves the server's setting to the default type.
    if (cbFKeyChecks->isHidden() || cbFKeyChecks->currentIndex() < 0)
        return ForeignKeyChecksTypeDefault;
    return TCMForeignKeyChecksType(cbFKeyChecks->currentData().toLongLong());
}
