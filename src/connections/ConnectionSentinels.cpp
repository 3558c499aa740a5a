// The connection editor's Redis Sentinel rows: the Sentinel's and the
// group's credentials on the General page, the extra Sentinels page and the
// Sentinel SSL page, and how they are loaded and saved.
//
// The Sentinel address list of a profile holds the main Sentinel (host and
// port of the General page) at position 0 and the extra Sentinels after it;
// the Sentinels page lists the extra ones only.
#include "DarkThemeContainerControls.h"
#include "CCZelmora.h"
#include "CMServerSettings.h"
#include "Connection.h"
#include "ConnectionSentinelMastersREDIS.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "PasswordPrompt.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <optional>

using namespace libkorInterface;

namespace {

// Returns the form row that holds the field, or -1 when the layout does not contain it. The role
// is only there because getWidgetPosition writes to it.
int RowOf(QFormLayout *AForm, QWidget *AField)
{
    int row = -1;
    QFormLayout::ItemRole role;
    AForm->getWidgetPosition(AField, &row, &role);
    return row;
}

// Inserts a row right after the row that holds AAfter; a check box row has
// no label.
void InsertAfter(QFormLayout *AForm, QWidget *AAfter, QWidget *ALabel, QWidget *AField)
{
    // A field in row 4 puts the new row at 5 and pushes the later ones down. For a field the
    // layout does not hold, RowOf gives -1 and the new row lands at 0, the top of the form.
    if (ALabel)
        AForm->insertRow(RowOf(AForm, AAfter) + 1, ALabel, AField);
    else
        AForm->insertRow(RowOf(AForm, AAfter) + 1, QString(), AField);
}

} // namespace

// Creates the Sentinel controls, places them in the existing page layouts and connects them. The
// combo boxes, the host, port and group edits and the pages must exist already, since rows are
// placed relative to them and signals are taken from them. Signals are connected after the initial
// values are set, so building the controls does not run the handlers.
void TConnectionForm::BuildSentinelControls()
{
    auto *general = static_cast<QFormLayout *>(tsGeneral->layout());
    // The object name is set on each control made here, and the form is its parent until a layout
    // places it.
    const auto edit = [this](const QString &name) {
        auto *field = new TEdit(this);
        field->setObjectName(name);
        return field;
    };
    const auto check = [this](const QString &name, const QString &caption) {
        auto *box = new TCheckBox(caption, this);
        box->setObjectName(name);
        return box;
    };

    // The Sentinel's own credentials follow its authentication row.
    edSentinelUserName = edit(QStringLiteral("edSentinelUserName"));
    edSentinelPassword = MakePasswordEdit(QStringLiteral("edSentinelPassword"));
    ckSentinelSavePassword = check(QStringLiteral("ckSentinelSavePassword"), Localization::rsConnEdSavePassword);
    ckSentinelSavePassword->setChecked(true);
    // Each row is anchored to the one inserted before it, so the order on the page is combo box,
    // user name, password, save box. Changing the order of these calls breaks the chain.
    InsertAfter(general, cbSentinelAuthentication, new TLabel(Colon(Localization::rsConnEdSentinelUserName), this),
                edSentinelUserName);
    InsertAfter(general, edSentinelUserName, new TLabel(Colon(Localization::rsConnEdSentinelPassword), this),
                edSentinelPassword);
    InsertAfter(general, edSentinelPassword, nullptr, ckSentinelSavePassword);
    // The group's credentials follow the group authentication row.
    edSentinelMasterUserName = edit(QStringLiteral("edSentinelMasterUserName"));
    edSentinelMasterPassword = MakePasswordEdit(QStringLiteral("edSentinelMasterPassword"));
    ckSentinelMasterSavePassword =
        check(QStringLiteral("ckSentinelMasterSavePassword"), Localization::rsConnEdSavePassword);
    ckSentinelMasterSavePassword->setChecked(true);
    // The same chain for the group: its user name goes under the group authentication box, and the
    // password and save box follow.
    InsertAfter(general, cbSentinelMasterAuthentication, new TLabel(Colon(Localization::rsConnEdGroupUserName), this),
                edSentinelMasterUserName);
    InsertAfter(general, edSentinelMasterUserName, new TLabel(Colon(Localization::rsConnEdGroupPassword), this),
                edSentinelMasterPassword);
    InsertAfter(general, edSentinelMasterPassword, nullptr, ckSentinelMasterSavePassword);
    WireSecretEdit(edSentinelPassword);
    WireSecretEdit(edSentinelMasterPassword);

    // Extra Sentinels.
    auto *sentinels = static_cast<QFormLayout *>(tsSentinels->layout());
    ckUseExtraSentinels = check(QStringLiteral("ckUseExtraSentinels"), Localization::rsConnEdUseExtraSentinels);
    sentinels->addRow(QString(), ckUseExtraSentinels);
    lvSentinels = new TListView(this);
    lvSentinels->setObjectName(QStringLiteral("lvSentinels"));
    lvSentinels->setHeaderLabels({Localization::rsConnEdHost, Localization::rsConnEdPort});
    lvSentinels->setRootIsDecorated(false);
    lvSentinels->setColumnWidth(0, 300);
    sentinels->addRow(QString(), lvSentinels);
    btRefreshSentinels = new TButton(Localization::rsConnEdRefresh, this);
    btRefreshSentinels->setObjectName(QStringLiteral("btRefreshSentinels"));
    sentinels->addRow(QString(), btRefreshSentinels);

    // Sentinel SSL.
    auto *sentinelSSL = static_cast<QFormLayout *>(tsSentinelSSL->layout());
    ckSentinelSSL = check(QStringLiteral("ckSentinelSSL"), Localization::rsConnEdUseSentinelSSL);
    sentinelSSL->addRow(QString(), ckSentinelSSL);
    edSentinelClientKey = edit(QStringLiteral("edSentinelClientKey"));
    sentinelSSL->addRow(new TLabel(Colon(Localization::rsConnEdClientKey), this), edSentinelClientKey);
    edSentinelClientCert = edit(QStringLiteral("edSentinelClientCert"));
    sentinelSSL->addRow(new TLabel(Colon(Localization::rsConnEdClientCertificate), this), edSentinelClientCert);
    edSentinelCACert = edit(QStringLiteral("edSentinelCACert"));
    sentinelSSL->addRow(new TLabel(Colon(Localization::rsConnEdCACertificate), this), edSentinelCACert);
    ckSentinelVerifyCACert =
        check(QStringLiteral("ckSentinelVerifyCACert"), Localization::rsConnEdVerifyCACertificate);
    sentinelSSL->addRow(QString(), ckSentinelVerifyCACert);
    edSentinelServerNameIndication = edit(QStringLiteral("edSentinelServerNameIndication"));
    sentinelSSL->addRow(new TLabel(Colon(Localization::rsConnEdServerNameIndication), this),
                        edSentinelServerNameIndication);

    // QComboBox::activated reports a choice by the user and not setCurrentIndex, so loading a
    // profile does not run these handlers.
    connect(cbSentinelAuthentication, &QComboBox::activated, this, [this] { cbSentinelAuthenticationChange(); });
    connect(cbSentinelMasterAuthentication, &QComboBox::activated, this,
            [this] { cbSentinelMasterAuthenticationChange(); });
    connect(ckSentinelSavePassword, &QCheckBox::toggled, this, [this] { ckSentinelSavePasswordClick(); });
    connect(ckSentinelMasterSavePassword, &QCheckBox::toggled, this, [this] { ckSentinelMasterSavePasswordClick(); });
    // Another Sentinel or group makes the extra Sentinels stale.
    for (QLineEdit *field : {edSentinelHost, edSentinelPort, edSentinelMasterName})
        connect(field, &QLineEdit::textChanged, this, [this] {
            // textChanged also fires for setText, so loading a profile or taking a name from the
            // picker gets here too. Unchecking a checked box emits toggled, and
            // ckUseExtraSentinelsClick then empties the list.
            resetConnStatus();
            ckUseExtraSentinels->setChecked(false);
        });
    connect(ckUseExtraSentinels, &QCheckBox::toggled, this, [this] {
        // While a profile is loaded the box is set to match the rows just read. Reacting to that
        // would start a query and replace those rows.
        if (!FLoadingSentinels)
            ckUseExtraSentinelsClick();
    });
    connect(btRefreshSentinels, &QPushButton::clicked, this, [this] { btRefreshSentinelsClick(); });
    connect(btSentinelMasterName, &QPushButton::clicked, this, [this] { btSentinelMasterNameClick(); });
    connect(ckSentinelSSL, &QCheckBox::toggled, this, [this] { ckSentinelSSLClick(); });
    // Both handlers run once by hand to bring the dependent controls into line with the boxes, as
    // no toggled signal has been seen yet.
    ckUseExtraSentinelsClick();
    ckSentinelSSLClick();
}

QList<QWidget *> TConnectionForm::SentinelCredentialRows() const
{
    return {edSentinelUserName, edSentinelPassword, ckSentinelSavePassword};
}

QList<QWidget *> TConnectionForm::SentinelMasterCredentialRows() const
{
    return {edSentinelMasterUserName, edSentinelMasterPassword, ckSentinelMasterSavePassword};
}

bool TConnectionForm::IsSentinelConnection() const
{
    // The index is tested first because currentData of an empty selection is an invalid variant,
    // which toInt turns into 0, a number that says nothing about the connection type.
    return FConnType == ccREDIS && cbConnType_REDIS->currentIndex() >= 0 &&
           cbConnType_REDIS->currentData().toInt() == ConnectionTypeSentinel_REDIS;
}

// Shows the Sentinel credential rows that the chosen mode needs. With the password mode the
// password and its save box appear and the user name is hidden; with the user name and password
// mode all three appear; with no authentication none does. The group's rows are updated at the
// end, so one call settles both sets.
void TConnectionForm::cbSentinelAuthenticationChange()
{
    if (!IsSentinelConnection() || cbSentinelAuthentication->currentIndex() < 0)
        return;
    resetConnStatus();
    const int mode = cbSentinelAuthentication->currentData().toInt();
    SetRowVisible(edSentinelUserName, mode == ServerAuthenticationModeUsernamePassword_REDIS);
    SetRowVisible(edSentinelPassword, mode != ServerAuthenticationModeNone_REDIS);
    SetRowVisible(ckSentinelSavePassword, mode != ServerAuthenticationModeNone_REDIS);
    cbSentinelMasterAuthenticationChange();
}

void TConnectionForm::cbSentinelMasterAuthenticationChange()
{
    // Outside a Sentinel connection, or with no mode selected, the rows are left as they are.
    if (!IsSentinelConnection() || cbSentinelMasterAuthentication->currentIndex() < 0)
        return;
    resetConnStatus();
    const int mode = cbSentinelMasterAuthentication->currentData().toInt();
    // A mode other than these three changes no row. Without this test it would count as "not none"
    // below and bring up the password rows.
    if (mode != ServerAuthenticationModeNone_REDIS && mode != ServerAuthenticationModePassword_REDIS &&
        mode != ServerAuthenticationModeUsernamePassword_REDIS)
        return;
    SetRowVisible(edSentinelMasterUserName, mode == ServerAuthenticationModeUsernamePassword_REDIS);
    SetRowVisible(edSentinelMasterPassword, mode != ServerAuthenticationModeNone_REDIS);
    SetRowVisible(ckSentinelMasterSavePassword, mode != ServerAuthenticationModeNone_REDIS);
}

void TConnectionForm::ckSentinelSavePasswordClick()
{
    // The connection status is reset because the result shown may belong to settings that no
    // longer apply.
    resetConnStatus();
    GuardPasswordEdit(ckSentinelSavePassword, edSentinelPassword, true);
}

void TConnectionForm::ckSentinelMasterSavePasswordClick()
{
    resetConnStatus();
    GuardPasswordEdit(ckSentinelMasterSavePassword, edSentinelMasterPassword, true);
}

// Switching the box on queries the Sentinel at once, and switching it off drops the listed rows.
// Since it starts a query, code that only wants to show a known state has to suppress the signal.
void TConnectionForm::ckUseExtraSentinelsClick()
{
    resetConnStatus();
    const bool on = ckUseExtraSentinels->isChecked();
    lvSentinels->setEnabled(on);
    btRefreshSentinels->setEnabled(on);
    if (on)
        btRefreshSentinelsClick();
    else
        lvSentinels->clear();
}

// Asks the Sentinel on a worker thread for the other Sentinels of the group and replaces the list
// with the answer. The current values are saved to the settings first, so the query works with
// what the editor shows. The UI is disabled until the answer has been handled on the main thread.
void TConnectionForm::btRefreshSentinelsClick()
{
    if (FConnType != ccREDIS || !FCMServerSettings)
        return;
    void *profile = LinkProfile();
    // The group name is read here because widgets may only be touched on the main thread.
    const QString master = edSentinelMasterName->text();
    SaveControlsToSettings();
    DisableUI();
    FStatusCap = Localization::rsConnEdRefreshing + QStringLiteral(" - ");
    UpdateCaption();
    // The ID and the QPointer let the answer be dropped if the editor is closed while the query
    // runs.
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    QPointer<TConnectionForm> self(this);
    ThreadCenter->StartThread([=] {
        void *found = CoreFacade->redisConnFormDiscoverSentinelsInMaster(service, profile, master, AskPasswordCallbackForCore);
        QList<QPair<QString, QString>> sentinels;
        // A null answer leaves sentinels empty, which later clears the list and unchecks the box.
        if (found) {
            for (qint64 index = 0; index < CoreFacade->variantListSize(found); ++index)
                if (void *map = CoreFacade->variantAsMap(CoreFacade->variantListGet(found, index)))
                    sentinels.append({CoreFacade->variantMapGetString(map, QStringLiteral("ip")),
                                      QString::number(CoreFacade->variantMapGetInt(map, QStringLiteral("port")))});
            // The strings have been copied by now, so the core's list can be deleted.
            CoreFacade->variantListDelete(found);
        }
        ThreadCenter->Synchronize([=] {
            // A form that is gone needs neither its rows nor its caption and enabled state
            // restored, so the rest is skipped as a whole.
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            // What the Sentinel answered replaces the extra Sentinels; the
            // main one goes back in with the next save.
            if (form->FCMServerSettings && form->FCMServerSettings->FCCHandle)
                form->FCMServerSettings->ClearSentinelAddressList();
            form->lvSentinels->clear();
            {
                // Checking the box would otherwise run ckUseExtraSentinelsClick, which starts a
                // new query, whose answer would check it again. The blocker ends with this scope.
                const QSignalBlocker quiet(form->ckUseExtraSentinels);
                for (const auto &sentinel : sentinels)
                    new QTreeWidgetItem(form->lvSentinels, {sentinel.first, sentinel.second});
                form->ckUseExtraSentinels->setChecked(form->lvSentinels->topLevelItemCount() > 0);
            }
            // With the signal blocked the handler did not run, so the list and the button get
            // their enabled state here.
            form->lvSentinels->setEnabled(form->ckUseExtraSentinels->isChecked());
            form->btRefreshSentinels->setEnabled(form->ckUseExtraSentinels->isChecked());
            form->FStatusCap.clear();
            form->UpdateCaption();
            // Pairs with the DisableUI call made before the worker was started.
            form->EnableUI();
        });
    });
}

// Lets the user pick the group from those the Sentinel reports. The controls are saved first, so
// that the picker's query uses the host and credentials now on the page.
void TConnectionForm::btSentinelMasterNameClick()
{
    if (FConnType != ccREDIS)
        return;
    void *profile = LinkProfile();
    SaveControlsToSettings();
    auto *picker = TBaseForm::Create<TConnectionSentinelMastersREDISForm>(this);
    // The handles and the name must be set before PrepareShow, which copies the handles for its
    // worker and starts the query at once.
    picker->SetCMServer(FCMServer);
    picker->SetCSFormHandle(FCSFormHandle);
    picker->SetCMServerSettingsHandle(profile);
    picker->SetMasterName(edSentinelMasterName->text());
    picker->PrepareShow();
    // ShowModal runs its own event loop, in which the answer reaches the picker. A different name
    // set here fires textChanged, which unchecks the extra Sentinels of the former group.
    if (picker->ShowModal() == mrOk)
        edSentinelMasterName->setText(picker->MasterName());
    picker->Free();
}

void TConnectionForm::ckSentinelSSLClick()
{
    // A checked but disabled box counts as off, so its fields do not stay open for editing.
    const bool on = ckSentinelSSL->isEnabled() && ckSentinelSSL->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(edSentinelClientKey), static_cast<QWidget *>(edSentinelClientCert),
                           static_cast<QWidget *>(edSentinelCACert), static_cast<QWidget *>(ckSentinelVerifyCACert),
                           static_cast<QWidget *>(edSentinelServerNameIndication)})
        SetFieldEnabled(field, on);
    resetConnStatus();
}

// Fills the Sentinel controls from the settings. It must run after the main host, port and group
// name were set, because their textChanged handler unchecks the extra Sentinels box and so clears
// the list filled here.
void TConnectionForm::LoadSentinelControls(TCMServerSettings &ASettings)
{
    edSentinelUserName->setText(ASettings.SentinelUsername());
    ckSentinelSavePassword->setChecked(ASettings.SentinelSavePassword());
    // Emptied first so that the password of a profile shown before does not remain when this one
    // has nothing to mask.
    edSentinelPassword->clear();
    if (ShouldMaskSecret(FMode, ASettings.SentinelSavePassword(), ASettings.SentinelPassword()))
        MaskPasswordEdit(edSentinelPassword);
    // The group is reached with the connection's own authentication, so a
    // connection turned into a Sentinel one starts from its mode and user;
    // its password is offered for saving until the user says otherwise.
    const bool sentinel = ASettings.RedisConnectionType() == ConnectionTypeSentinel_REDIS;
    // findData gives -1 for a mode the box does not offer, which leaves the box without a
    // selection.
    cbSentinelMasterAuthentication->setCurrentIndex(
        cbSentinelMasterAuthentication->findData(qint32(ASettings.AuthenticationMode())));
    edSentinelMasterUserName->setText(ASettings.Username());
    ckSentinelMasterSavePassword->setChecked(sentinel ? ASettings.SavePassword() : true);
    edSentinelMasterPassword->clear();
    if (sentinel && ShouldMaskSecret(FMode, ASettings.SavePassword(), ASettings.Password()))
        MaskPasswordEdit(edSentinelMasterPassword);

    ckSentinelSSL->setChecked(ASettings.SentinelUseSSL());
    std::unique_ptr<TCMSSL> ssl;
    // A null handle means there is no SSL object to read, and the file fields then keep their
    // text. The wrapper reads inside one access bracket and is freed by the unique_ptr at the end
    // of the method.
    if (void *handle = ASettings.GetSentinelSSL()) {
        ssl.reset(new TCMSSL);
        ssl->FCCHandle = handle;
        ssl->beginReadAccess();
        edSentinelClientKey->setText(ssl->ClientKeyFile());
        edSentinelClientCert->setText(ssl->ClientCertFile());
        edSentinelCACert->setText(ssl->CA());
        ckSentinelVerifyCACert->setChecked(ssl->VerifyCAName());
        edSentinelServerNameIndication->setText(ssl->ServerNameIndication());
        ssl->endAccess();
    }

    // Position 0 is the main Sentinel; the others are the extra ones.
    FLoadingSentinels = true;
    lvSentinels->clear();
    const quint32 count = ASettings.SentinelAddressCount();
    // With three addresses, rows are made for positions 1 and 2. With none or one the loop does
    // not run, and the box ends up unchecked.
    for (quint32 index = 1; index < count; ++index) {
        const QPair<QString, quint32> address = ASettings.GetSentinelAddressAtIndex(qint32(index));
        new QTreeWidgetItem(lvSentinels, {address.first, QString::number(address.second)});
    }
    ckUseExtraSentinels->setChecked(lvSentinels->topLevelItemCount() > 0);
    lvSentinels->setEnabled(ckUseExtraSentinels->isChecked());
    btRefreshSentinels->setEnabled(ckUseExtraSentinels->isChecked());
    FLoadingSentinels = false;
    // Called directly because setChecked emits nothing when the state is unchanged, and the fields
    // must match the box in that case too.
    ckSentinelSSLClick();
}

// Writes the Sentinel controls to the settings. The connection type must be stored before this
// call, because it is read back from the settings to decide whether the group's credentials apply.
void TConnectionForm::SaveSentinelControls(TCMServerSettings &ASettings)
{
    ASettings.setSentinelUsername(edSentinelUserName->text());
    ASettings.setSentinelSavePassword(ckSentinelSavePassword->isChecked());
    // SecretToStore gets the text and whether the user edited it. When it returns no value the
    // stored password is left alone, so a masked field need not overwrite it.
    if (const std::optional<QString> secret = SecretToStore(edSentinelPassword->text(), edSentinelPassword->isModified()))
        ASettings.setSentinelPassword(*secret);
    // A Sentinel connection reaches its group with the group's credentials.
    if (ASettings.RedisConnectionType() == ConnectionTypeSentinel_REDIS) {
        // The selected index, the values of all entries and the mode now stored go in together,
        // since the box may have no selection when the stored mode is not among its entries.
        ASettings.setAuthenticationMode(TCMServerAuthenticationMode_REDIS(DropDownValueToStore(
            cbSentinelMasterAuthentication->currentIndex(), [this] {
                QList<qint32> values;
                for (int index = 0; index < cbSentinelMasterAuthentication->count(); ++index)
                    values.append(cbSentinelMasterAuthentication->itemData(index).toInt());
                return values;
            }(), qint32(ASettings.AuthenticationMode()))));
        // These replace the user name and password that the general fields wrote earlier in the
        // same save.
        ASettings.setUsername(edSentinelMasterUserName->text());
        if (const std::optional<QString> secret = SecretToStore(edSentinelMasterPassword->text(), edSentinelMasterPassword->isModified()))
            ASettings.setPassword(*secret);
        ASettings.setSavePassword(ckSentinelMasterSavePassword->isChecked());
    }
    ASettings.setSentinelUseSSL(ckSentinelSSL->isChecked());
    // The wrapper lives on the stack for this block only, and its writes are enclosed by one
    // read-write bracket.
    if (void *handle = ASettings.GetSentinelSSL()) {
        TCMSSL ssl;
        ssl.FCCHandle = handle;
        ssl.beginReadWriteAccess();
        ssl.setClientKeyFile(edSentinelClientKey->text());
        ssl.setClientCertFile(edSentinelClientCert->text());
        ssl.setCA(edSentinelCACert->text());
        ssl.setVerifyCAName(ckSentinelVerifyCACert->isChecked());
        ssl.setServerNameIndication(edSentinelServerNameIndication->text());
        ssl.endAccess();
    }
    // The main Sentinel first, then the extra ones while they are used.
    ASettings.ClearSentinelAddressList();
    // With a main host and two extra rows the new list holds positions 0, 1 and 2, which is the
    // order that LoadSentinelControls expects.
    if (!edSentinelHost->text().trimmed().isEmpty())
        ASettings.AddSentinelAddress(edSentinelHost->text().trimmed(), NumberOrDefault(edSentinelPort->text(), 0));
    // With the box unchecked the extra addresses are not added back, so saving removes them from
    // the profile.
    if (ckUseExtraSentinels->isChecked())
        for (int index = 0; index < lvSentinels->topLevelItemCount(); ++index) {
            QTreeWidgetItem *row = lvSentinels->topLevelItem(index);
            ASettings.AddSentinelAddress(row->text(0), NumberOrDefault(row->text(1), 0));
        }
}
