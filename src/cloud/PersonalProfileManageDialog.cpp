/*
 * Shows one on/off toggle per kind of personal data and writes the choices into the account's
 * cached settings when OK is pressed. A single table, SyncRows, drives creation, loading, layout
 * and writing, so these steps agree on which control belongs to which setting. PrepareShow has to
 * run after FCMCloud is set and before the dialog is shown: it loads the settings into tags on the
 * toggles and then lays the controls out. Clicks change only a tag and its picture, which is why
 * Cancel has nothing to undo.
 */
#include "PersonalProfileManageDialog.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "UIRoutines.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace libkorInterface;

namespace {

// The dynamic property that holds a toggle's state.
constexpr const char *TagProperty = "toggleTag";

using TSettingsGetter = bool (TCMCloudPersonalProfileSettings::*)();
using TSettingsSetter = void (TCMCloudPersonalProfileSettings::*)(bool);

// One row of the dialog: its controls, its caption, the cloud feature it
// needs and the setting it shows.
struct TSyncRow {
    // Pointers to members let one static table serve any instance of the dialog; the control
    // itself is reached as this->*row.label.
    QLabel *TPersonalProfileManageDialog::*label;
    QLabel *TPersonalProfileManageDialog::*toggle;
    // Kept by address, so the row shows the text as it is at layout time, not as it was when the
    // table was initialised.
    const QString *caption;
    TCMAppFeature feature;
    TSettingsGetter get;
    TSettingsSetter set;
};

// A row added here needs its index in WriteOrder too, or its toggle would be shown but its choice
// not written; moving rows shifts those indexes. The connection profile, starred and hidden rows
// share one feature and so appear or vanish together.
const TSyncRow SyncRows[] = {
    {&TPersonalProfileManageDialog::laConnectionProfile, &TPersonalProfileManageDialog::imgConnectionProfile,
     &Localization::rsConnEdConnectionProfile, AppFeatureCloudConnectionProfile,
     &TCMCloudPersonalProfileSettings::SyncServerProfile, &TCMCloudPersonalProfileSettings::setSyncServerProfile},
    {&TPersonalProfileManageDialog::laTableProfile, &TPersonalProfileManageDialog::imgTableProfile,
     &Localization::rsTableProfile, AppFeatureCloudTableProfile, &TCMCloudPersonalProfileSettings::SyncTableProfile,
     &TCMCloudPersonalProfileSettings::setSyncTableProfile},
    {&TPersonalProfileManageDialog::laConnectionColor, &TPersonalProfileManageDialog::imgConnectionColor,
     &Localization::rsPPConnectionColor, AppFeatureCloudConnectionHolderMeta,
     &TCMCloudPersonalProfileSettings::SyncServerColor, &TCMCloudPersonalProfileSettings::setSyncServerColor},
    {&TPersonalProfileManageDialog::laStarredConnection, &TPersonalProfileManageDialog::imgStarredConnection,
     &Localization::rsPPStarredConnection, AppFeatureCloudConnectionProfile,
     &TCMCloudPersonalProfileSettings::SyncServerIsStarred, &TCMCloudPersonalProfileSettings::setSyncServerIsStarred},
    {&TPersonalProfileManageDialog::laHiddenConnection, &TPersonalProfileManageDialog::imgHiddenConnection,
     &Localization::rsPPHiddenConnection, AppFeatureCloudConnectionProfile,
     &TCMCloudPersonalProfileSettings::SyncServerIsHidden, &TCMCloudPersonalProfileSettings::setSyncServerIsHidden},
};

// The order the choices are written in: connection profiles, table
// profiles, starred, hidden, colours (indexes into SyncRows).
constexpr int WriteOrder[] = {0, 1, 3, 4, 2};

void SetToggleTag(QLabel *AToggle, int ATag) { AToggle->setProperty(TagProperty, ATag); }

} // namespace

TPersonalProfileManageDialog::TPersonalProfileManageDialog(QWidget *AOwner) : TBaseForm(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Localization::rsPPManageSync);
    Position = poScreenCenter;
    resize(ScaleValue(400), ScaleValue(400));
    imgTitle = new QLabel(this);
    laTitle = new QLabel(this);
    laDescription = new QLabel(this);
    // The new controls are stored in the dialog's own fields through the member pointers, and the
    // parent given to them deletes them with the dialog.
    for (const TSyncRow &row : SyncRows) {
        this->*row.label = new QLabel(this);
        QLabel *toggle = new QLabel(this);
        this->*row.toggle = toggle;
        SetToggleTag(toggle, 0);
        toggle->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so clicks are picked up in eventFilter.
        toggle->installEventFilter(this);
    }
    btOK = new QPushButton(this);
    btCancel = new QPushButton(this);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// A toggle whose property was never set reads as 0, that is, off.
int TPersonalProfileManageDialog::ToggleTag(const QLabel *AToggle) { return AToggle->property(TagProperty).toInt(); }

QList<QLabel *> TPersonalProfileManageDialog::Toggles() const
{
    QList<QLabel *> toggles;
    for (const TSyncRow &row : SyncRows)
        toggles.append(this->*row.toggle);
    return toggles;
}

// Tags are filled before LayoutControls because PaintToggle chooses each picture from its tag.
// With no account or no settings handle every toggle starts off.
void TPersonalProfileManageDialog::PrepareShow()
{
    TCMCloudPersonalProfileSettings settings;
    settings.FCCHandle = FCMCloud ? FCMCloud->FCloudPersonalProfileSettings_Cache : nullptr;
    if (settings.FCCHandle) {
        // Lives to the end of this branch, so the enabling flag and all the rows are read under
        // one bracket.
        TCMAccessBracket bracket(settings, TCMAccessBracket::Read);
        // Until the user has set sync up, nothing counts as synchronised.
        const bool enabled = settings.EnableSyncSetting();
        for (const TSyncRow &row : SyncRows)
            SetToggleTag(this->*row.toggle, enabled && (settings.*row.get)() ? 1 : 0);
    } else {
        for (QLabel *toggle : Toggles())
            SetToggleTag(toggle, 0);
    }
    LayoutControls();
    btCancel->setFocus();
}

void TPersonalProfileManageDialog::LayoutControls()
{
    const int m = ScaleValue(16);
    const int width = ScaleValue(400);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppDarkMode() ? QColor(40, 40, 40) : palette.color(QPalette::Base));
    setPalette(palette);
    setAutoFillBackground(true);

    imgTitle->setGeometry(m, m, ScaleValue(64), ScaleValue(64));
    LoadImageFromResourceName(this, imgTitle, QStringLiteral("PERSONAL_PROFILE_64"), true, true);
    laTitle->setText(Localization::rsCUPersonalProfile);
    laTitle->adjustSize();
    // QRect's right() is the last pixel inside, hence the + 1. Unscaled, the picture covers 16 to
    // 79, so the title starts at 80 + 8 = 88.
    laTitle->move(imgTitle->geometry().right() + 1 + ScaleValue(8), imgTitle->y() + ScaleValue(8));

    // The running top of the rows: it is handed to each ArrangeRowControls call, and its value
    // after the last one places the buttons.
    int y = imgTitle->geometry().bottom() + 1 + ScaleValue(8);
    laDescription->setText(Localization::rsPPManageWhatToSyncOnThisDevice + QStringLiteral(":"));
    QFont font = laDescription->font();
    font.setPointSize(10);
    laDescription->setFont(font);
    laDescription->adjustSize();
    laDescription->move(m, laDescription->y());
    ArrangeRowControls(y, {laDescription}, nullptr);

    const QString instance = FCMCloud ? FCMCloud->FCloudInstanceUUID_Cache : QString();
    for (const TSyncRow &row : SyncRows) {
        QLabel *label = this->*row.label;
        QLabel *toggle = this->*row.toggle;
        label->setText(*row.caption);
        label->adjustSize();
        label->move(m, label->y());
        // Without the facade or an account the query is not made and the row stays hidden.
        const bool supported = CoreFacade && FCMCloud && CoreFacade->zelmoraSyncFeatureIsSupported(instance, row.feature);
        label->setVisible(supported);
        // Unscaled, the toggle starts at 400 - 32 - 16 = 352 and ends 16 before the right edge.
        toggle->setGeometry(width - ScaleValue(32) - m, toggle->y(), ScaleValue(32), ScaleValue(16));
        toggle->setVisible(supported);
        PaintToggle(toggle);
        ArrangeRowControls(y, {label, toggle}, nullptr);
    }

    btCancel->setText(Localization::rsCancel);
    btOK->setText(Localization::rsOK);
    // Buttons are placed from the right: unscaled, Cancel starts at 309 and OK at 309 - 75 - 8 =
    // 226.
    btCancel->setGeometry(width - ScaleValue(75) - m, y + ScaleValue(24), ScaleValue(75), ScaleValue(25));
    btOK->setGeometry(btCancel->x() - ScaleValue(75) - ScaleValue(8), btCancel->y(), ScaleValue(75), ScaleValue(25));
    setFixedSize(width, btOK->geometry().bottom() + 1 + m);
}

void TPersonalProfileManageDialog::PaintToggle(QLabel *AToggle)
{
    // Only the off picture has a themed name; the on picture is the same in both modes.
    const QString name = ToggleTag(AToggle) != 0
                             ? QStringLiteral("BUTTON_TOGGLE_ON")
                             : ObtainThemedResourceName(QStringLiteral("BUTTON_TOGGLE_OFF"), AppDarkMode());
    LoadImageFromResourceName(this, AToggle, name, true, true);
}

// Flips the tag and repaints at once; the settings keep their old value until btOKClick. A sender
// that is not one of the row toggles is ignored.
void TPersonalProfileManageDialog::imgControlClick(QObject *Sender)
{
    auto *toggle = qobject_cast<QLabel *>(Sender);
    if (!toggle || !Toggles().contains(toggle))
        return;
    SetToggleTag(toggle, ToggleTag(toggle) == 0 ? 1 : 0);
    PaintToggle(toggle);
}

bool TPersonalProfileManageDialog::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The type test must come first, as the cast to QMouseEvent is valid only for mouse events. A
    // handled release is consumed, and everything else goes on to the base class.
    if (AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton && Toggles().contains(AWatched)) {
        imgControlClick(AWatched);
        return true;
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TPersonalProfileManageDialog::btOKClick()
{
    TCMCloudPersonalProfileSettings settings;
    settings.FCCHandle = FCMCloud ? FCMCloud->FCloudPersonalProfileSettings_Cache : nullptr;
    if (settings.FCCHandle) {
        TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
        // Marks sync as set up even when every toggle is off. PrepareShow depends on it: while it
        // is false, the stored choices are shown as off.
        settings.setEnableSyncSetting(true);
        // Hidden rows are written as well, with the tag PrepareShow gave them, so with sync
        // already enabled an unsupported kind keeps its stored choice.
        for (int index : WriteOrder) {
            const TSyncRow &row = SyncRows[index];
            (settings.*row.set)(ToggleTag(this->*row.toggle) != 0);
        }
    }
    SetModalResult(mrOk);
}
