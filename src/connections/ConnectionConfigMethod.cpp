// The General-page rows of the systems that are reached through an ODBC
// driver of their own, Snowflake and Dameng: the configuration method, which
// chooses between a data source name and the address rows, and Snowflake's
// warehouse, role, single sign-on address and MFA passcode.
#include "Connection.h"

#include "CMServerSettings.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "LocalClientLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace libkorInterface;

// Each row is placed relative to a field found in the layout, so cbODBCDataSources, edPort and
// ckSavePassword must already be on tsGeneral when this runs. It only creates and wires the
// controls; SetupConfigMethodRows decides which of them show.
void TConnectionForm::BuildConfigMethodRows()
{
    auto *form = static_cast<QFormLayout *>(tsGeneral->layout());
    const auto label = [this](const QString &caption) { return new TLabel(caption + QLatin1Char(':'), this); };
    const auto rowOf = [form](QWidget *field) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(field, &row, &role);
        return row;
    };
    // The method stands above the data source row; Snowflake's own rows
    // follow the port row, the passcode box the save-password box.
    cbConfigMethod = new TComboBox(this);
    cbConfigMethod->setObjectName(QStringLiteral("cbConfigMethod"));
    form->insertRow(rowOf(cbODBCDataSources), label(Localization::rsConnEdConfigurationMethod), cbConfigMethod);
    edWarehouse_SNOWFLAKE = new TEdit(this);
    edWarehouse_SNOWFLAKE->setObjectName(QStringLiteral("edWarehouse_SNOWFLAKE"));
    cbRole_SNOWFLAKE = new TComboBox(this);
    cbRole_SNOWFLAKE->setObjectName(QStringLiteral("cbRole_SNOWFLAKE"));
    // The listed roles are offered; any other role name may be typed.
    cbRole_SNOWFLAKE->setEditable(true);
    // Without NoInsert, pressing Enter on a typed role would add it to the offered list.
    cbRole_SNOWFLAKE->setInsertPolicy(QComboBox::NoInsert);
    edNativeSSOUrl_SNOWFLAKE = new TEdit(this);
    edNativeSSOUrl_SNOWFLAKE->setObjectName(QStringLiteral("edNativeSSOUrl_SNOWFLAKE"));
    edNativeSSOUrl_SNOWFLAKE->setPlaceholderText(QStringLiteral("https://<your_okta_account_name>.okta.com"));
    // Read after the method row went in, because a row inserted higher up shifts those below it.
    // With the port at row 5, the three Snowflake rows land at 6, 7 and 8.
    const int port = rowOf(edPort);
    form->insertRow(port + 1, label(Localization::rsWarehouse), edWarehouse_SNOWFLAKE);
    form->insertRow(port + 2, label(Localization::rsRole), cbRole_SNOWFLAKE);
    form->insertRow(port + 3, label(Localization::rsConnEdNativeSSOUrl), edNativeSSOUrl_SNOWFLAKE);
    ckUseMFAPasscode = new TCheckBox(Localization::rsConnEdUseMFAPasscode, this);
    ckUseMFAPasscode->setObjectName(QStringLiteral("ckUseMFAPasscode"));
    // The position is looked up afresh, as the inserts above may have moved the save-password row.
    form->insertRow(rowOf(ckSavePassword) + 1, QString(), ckUseMFAPasscode);
    // activated comes only from a choice by the user. Setting the index in code, as
    // LoadConfigMethodControls does, leaves the rows as they were until cbConfigMethodChange is
    // called.
    connect(cbConfigMethod, &QComboBox::activated, this, [this] { cbConfigMethodChange(); });
    // Unlike activated and clicked, currentTextChanged also fires when code sets the text, so
    // loading a different role resets the connection status too.
    connect(cbRole_SNOWFLAKE, &QComboBox::currentTextChanged, this, [this] { resetConnStatus(); });
    connect(ckUseMFAPasscode, &QCheckBox::clicked, this, [this] { resetConnStatus(); });
}

// cbConfigMethodChange reads FConnType, not AType, so FConnType must already hold the same type
// when this is called. For other systems the rows are hidden and edPort is left alone.
void TConnectionForm::SetupConfigMethodRows(TCCConnType AType)
{
    const bool snowflake = AType == ccSNOWFLAKE;
    const bool dameng = AType == ccDAMENG;
    SetRowVisible(cbConfigMethod, snowflake || dameng);
    for (QWidget *row : {static_cast<QWidget *>(edWarehouse_SNOWFLAKE), static_cast<QWidget *>(cbRole_SNOWFLAKE),
                         static_cast<QWidget *>(edNativeSSOUrl_SNOWFLAKE), static_cast<QWidget *>(ckUseMFAPasscode)})
        SetRowVisible(row, snowflake);
    if (snowflake || dameng) {
        // Snowflake keeps its port in its account address.
        SetRowVisible(edPort, dameng);
        // Runs last because it narrows what was just shown: with the data source method, all four
        // Snowflake rows are hidden again.
        cbConfigMethodChange();
    }
}

// On Snowflake, native single sign-on shows the address row and no passcode box, browser sign-on
// shows neither, and the other methods without a data source show the passcode box only.
void TConnectionForm::cbConfigMethodChange()
{
    const bool snowflake = FConnType == ccSNOWFLAKE;
    if (!snowflake && FConnType != ccDAMENG)
        return;
    resetConnStatus();
    // Before the method list has come, the rows of the default method.
    const qint32 method = cbConfigMethod->currentIndex() < 0 ? qint32(ConfigMethodDefault_ODBC)
                                                              : cbConfigMethod->currentData().toInt();
    const bool dsn = method == ConfigMethodDSN_ODBC;
    SetRowVisible(edDataSourceName, dsn);
    SetRowVisible(edHost, !dsn);
    SetRowVisible(edUserName, !dsn);
    edHost->setEnabled(!dsn);
    SetRowVisible(edPassword, true);
    SetRowVisible(ckSavePassword, true);
    if (snowflake) {
        SetRowVisible(edWarehouse_SNOWFLAKE, !dsn);
        SetRowVisible(cbRole_SNOWFLAKE, !dsn);
        SetRowVisible(edNativeSSOUrl_SNOWFLAKE, method == ConfigMethodSSOUseNative_ODBC);
        SetRowVisible(ckUseMFAPasscode, !dsn && method != ConfigMethodSSOUseNative_ODBC &&
                                            method != ConfigMethodSSOUseBrowser_ODBC);
    } else {
        SetRowVisible(edPort, !dsn);
        edPort->setEnabled(!dsn);
    }
    // The sources are read only when their row is in use.
    if (dsn)
        RefillODBCDataSources();
}

// The name is read before the refill and written back after it. Filling an emptied combo box
// selects its first entry, and the typed name has to survive that even if no source bears it.
void TConnectionForm::RefillODBCDataSources()
{
    const QString typed = edDataSourceName->text();
    QStringList sources;
    FillODBCDataSourceList(&sources);
    sources.sort(Qt::CaseInsensitive);
    cbODBCDataSources->clear();
    cbODBCDataSources->addItems(sources);
    edDataSourceName->setText(typed);
}

// The method list must be filled by now, since findData on an empty list gives -1.
void TConnectionForm::LoadConfigMethodControls(TCMServerSettings &ASettings)
{
    if (FConnType != ccSNOWFLAKE && FConnType != ccDAMENG)
        return;
    // A value the list lacks leaves nothing chosen, so saving keeps it.
    cbConfigMethod->setCurrentIndex(cbConfigMethod->findData(qint32(ASettings.ConfigMethod())));
    if (FConnType != ccSNOWFLAKE)
        return;
    edWarehouse_SNOWFLAKE->setText(ASettings.WarehouseName());
    // The combo box is editable, so a stored role that is not among its items still appears as
    // text.
    cbRole_SNOWFLAKE->setCurrentText(ASettings.ConnectionRole_SNOWFLAKE());
    edNativeSSOUrl_SNOWFLAKE->setText(ASettings.NativeSSOUrl());
    ckUseMFAPasscode->setChecked(ASettings.UseMFAPasscode());
}

void TConnectionForm::SaveConfigMethodControls(TCMServerSettings &ASettings)
{
    if (FConnType != ccSNOWFLAKE && FConnType != ccDAMENG)
        return;
    // The stored method goes along as the value to fall back on when nothing is chosen in the
    // list.
    ASettings.setConfigMethod(TCMConfigMethod_ODBC(OptionToStore(cbConfigMethod, qint32(ASettings.ConfigMethod()))));
    // For Dameng only the method is written; the Snowflake settings stay untouched.
    if (FConnType != ccSNOWFLAKE)
        return;
    ASettings.setWarehouseName(edWarehouse_SNOWFLAKE->text());
    ASettings.setConnectionRole_SNOWFLAKE(cbRole_SNOWFLAKE->currentText());
    ASettings.setNativeSSOUrl(edNativeSSOUrl_SNOWFLAKE->text());
    ASettings.setUseMFAPasscode(ckUseMFAPasscode->isChecked());
}
