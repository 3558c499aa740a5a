// The connection editor's Advanced page (character sets, timeouts, socket,
// session limit, SQLite cipher), the PostgreSQL host mode of the General
// page and the compatibility page: their rows, which rows each system shows,
// their handlers, and their values to and from the edited settings.
#include "Connection.h"

#include "CMServer.h"
#include "CMServerOverrides.h"
#include "CMServerSettings.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Languages.h"
#include "Localization.h"
#include "ZelmoraOptions.h"
#include "ConnectionDialog.h"
#include "ConnectionPageGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

using namespace libkorInterface;

namespace {

// The cast is unchecked, so a page passed here must already carry a QFormLayout. A page without a
// layout yields null, and the callers use the result without testing it.
QFormLayout *FormOf(QWidget *APage) { return static_cast<QFormLayout *>(APage->layout()); }

// The Advanced page for the longer captions of two interface languages:
// Japanese puts the MySQL and MariaDB fields at 200 with the long fields
// 308 wide; Russian widens the socket and session-limit boxes to 253 with
// their fields at 270. MongoDB's captions take the fields to 230, its texts
// ending where the others do. Other pages keep the grid.
void ApplyAdvancedLanguageLayout(TConnectionForm *AForm, TCCConnType AType, TLanguageID ALanguage)
{
    using namespace ConnectionPageGrid;
    // Works on rows whose visibility is already settled, which is why SetupAdvancedPage calls it
    // last.
    QFormLayout *form = FormOf(AForm->tsAdvanced);
    // The Japanese widths apply to MySQL and MariaDB alone, while the Russian ones apply to any
    // system. A MongoDB connection in Russian therefore takes 270, not 230, and a Japanese
    // PostgreSQL connection falls through to the plain grid.
    const bool japanese = ALanguage == langJapanese && In(AType, {ccMYSQL, ccMARIADB});
    const bool russian = ALanguage == langRussian;
    const bool mongo = AType == ccMONGODB && !japanese && !russian;
    const TScale scaled = [AForm](int value) { return AForm->ScaleValue(value); };
    const int fieldLeft = japanese ? 200 : russian ? 270 : mongo ? 230 : FieldLeft;
    PlaceColumns(form, fieldLeft, scaled);
    // For MongoDB the fields start further right by 230 - FieldLeft, and their width shrinks by
    // the same amount, so the right edge stays where it is. In the other cases the full LongWidth
    // is kept, even when the field column has moved.
    SizeFields(form, mongo ? LongWidth - (fieldLeft - FieldLeft) : LongWidth, scaled);
    // A width of 0 gives a control its own width back.
    const auto setWidth = [](QWidget *control, int width) {
        // Equal minimum and maximum fix the width. For 0 the minimum drops to nothing and the
        // maximum returns to QWIDGETSIZE_MAX, Qt's own default, which lifts a width fixed by an
        // earlier call for another language or system.
        control->setMinimumWidth(width);
        control->setMaximumWidth(width > 0 ? width : QWIDGETSIZE_MAX);
    };
    // Comes after SizeFields so that 308 is the last width given to these four fields.
    if (japanese)
        for (QWidget *field : std::initializer_list<QWidget *>{AForm->edSettingSavePath, AForm->cbClientDriverVersion,
                                                               AForm->cbEncoding, AForm->edInitialQueries})
            setWidth(field, scaled(308));
    // Without this pass for the remaining cases, a box widened for one system would stay wide
    // after a switch to another. isVisibleTo asks whether the box would show if the page did, so
    // it answers correctly while another tab is in front. In Russian a shown box gets 253 and a
    // hidden one gets 0, its natural width.
    for (QCheckBox *box : {AForm->ckSocket, AForm->ckSessionLimit})
        setWidth(box, japanese ? scaled(183) : russian && box->isVisibleTo(AForm->tsAdvanced) ? scaled(253) : 0);
}

// The code page written when no explicit character set is chosen.
constexpr quint32 CodePageUTF8 = 65001;

// Selects the entry whose item data is AValue; a value the list lacks keeps
// the current selection, so that saving keeps the stored value.
void SelectData(QComboBox *ABox, qint64 AValue)
{
    // findData gives -1 for an unknown value and also for an empty list, so the list has to be
    // filled before a stored value can be selected.
    const int index = ABox->findData(AValue);
    if (index >= 0)
        ABox->setCurrentIndex(index);
}

// The compatibility overrides of a MySQL or Redis connection; none for the
// other systems or without the sub-object.
std::unique_ptr<TCMServerCompatibility> CompatibilityOf(TCCConnType AType, void *AHandle)
{
    // The empty pointer is the answer for no handle and for any type but the two below, MariaDB
    // included. Callers test the result before they open access on it.
    std::unique_ptr<TCMServerCompatibility> compatibility;
    if (!AHandle)
        return compatibility;
    if (AType == ccMYSQL)
        compatibility = std::make_unique<TCMServerCompatibility_MYSQL>();
    else if (AType == ccREDIS)
        compatibility = std::make_unique<TCMServerCompatibility_REDIS>();
    // The wrapper is created unbound and works on the connection's sub-object only once the handle
    // is set. Opening and closing access around its getters and setters is left to the caller.
    if (compatibility)
        compatibility->FCCHandle = AHandle;
    return compatibility;
}

// The width of a field that holds a number.
QLineEdit *NarrowField(QLineEdit *AField)
{
    // The same pointer comes back so that the call can wrap the creation of a field in one
    // expression.
    ConnectionPageGrid::MarkField(AField, ConnectionPageGrid::TFieldKind::Number);
    return AField;
}

// A control of the window, named for the tests and the style sheets.
template <class T, class... Args> T *Named(QWidget *AOwner, const QString &AName, Args &&...AArgs)
{
    // The owner goes in as the last constructor argument, after the forwarded ones:
    // Named<TCheckBox>(this, name, caption) becomes new TCheckBox(caption, this). T therefore
    // needs a constructor that ends with its parent, and that parent deletes the control.
    auto *control = new T(std::forward<Args>(AArgs)..., AOwner);
    control->setObjectName(AName);
    return control;
}

} // namespace

// Builds the page once for all systems by calling the row builders in the order the rows stand on
// screen. Nothing is hidden or filled here: SetupAdvancedPage chooses the rows and
// LoadAdvancedControls puts the values in.
void TConnectionForm::BuildAdvancedPage(QWidget *APage)
{
    QFormLayout *form = FormOf(APage);
    // One order serves every system: each shows a subset of these rows.
    BuildAdvancedDriverRows(form);
    BuildAdvancedTimeoutRows(form);
    BuildAdvancedSecurityRows(form);
    BuildAdvancedSessionRows(form);
    // Has to follow the four row builders, since it connects through the member pointers they
    // assign.
    WireAdvancedPage();
    // These controls go to tsCompatibility and not to APage, so that page must exist with its form
    // layout by now.
    BuildCompatibilityPage();
}

// Adds the driver, role and character set rows. Three of them carry the same caption, one each for
// MySQL and MariaDB, PostgreSQL, and Oracle; SetupAdvancedPage shows no more than one of the
// three, so the user sees a single character set row.
void TConnectionForm::BuildAdvancedDriverRows(QFormLayout *AForm)
{
    const auto label = [this](const QString &caption) { return new TLabel(Colon(caption), this); };
    edSettingSavePath = MakeEdit(QStringLiteral("edSettingSavePath"));
    AForm->addRow(label(Localization::rsConnEdSettingsLocation), edSettingSavePath);
    cbClientDriverVersion = MakeCombo(QStringLiteral("cbClientDriverVersion"));
    AForm->addRow(label(Localization::rsConnEdClientDriverVersion), cbClientDriverVersion);
    cbNativeClientDriver = MakeCombo(QStringLiteral("cbNativeClientDriver"));
    // Being editable lets the box hold a driver name that its list lacks: LoadAdvancedControls
    // writes the stored name with setCurrentText, and saving reads the text back rather than an
    // index.
    cbNativeClientDriver->setEditable(true);
    AForm->addRow(label(Localization::rsConnEdNativeClientDriver), cbNativeClientDriver);
    cbRole = MakeCombo(QStringLiteral("cbRole"));
    // The positions are part of the contract with loading and saving, which map 1 to SYSDBA, 2 to
    // SYSOPER and the rest to the default role. Reordering these entries means changing both of
    // those places.
    cbRole->addItems({Localization::rsOracleRoleDefault, QStringLiteral("SYSDBA"), QStringLiteral("SYSOPER")});
    AForm->addRow(label(Localization::rsRole), cbRole);
    cbClientCharacterSet = MakeCombo(QStringLiteral("cbClientCharacterSet"));
    AForm->addRow(label(Localization::rsConnEdClientCharacterSet), cbClientCharacterSet);
    cbClientDriverEncoding = MakeCombo(QStringLiteral("cbClientDriverEncoding"));
    AForm->addRow(label(Localization::rsConnEdClientCharacterSet), cbClientDriverEncoding);
    cbOracleCharsetID = MakeCombo(QStringLiteral("cbOracleCharsetID"));
    AForm->addRow(label(Localization::rsConnEdClientCharacterSet), cbOracleCharsetID);
    // One encoding row serves all three character set boxes. Their change handlers decide whether
    // it shows, and SaveAdvancedControls reads it for whichever of them belongs to the
    // connection's type.
    cbEncoding = MakeCombo(QStringLiteral("cbEncoding"));
    AForm->addRow(label(Localization::rsConnEdEncoding), cbEncoding);
}

// Creates seven pairs of a tick box and a number through one lambda. The same pairs are listed
// again in TimeoutClick, so a new timeout needs an entry there as well, or its box will not enable
// its field.
void TConnectionForm::BuildAdvancedTimeoutRows(QFormLayout *AForm)
{
    // A ticked box in the label column enables the number beside it.
    const auto timeout = [this, AForm](QCheckBox *&box, QLineEdit *&field, const QString &boxName,
                                       const QString &caption, const QString &fieldName) {
        // The box and field parameters are references to the form's member pointers, so these
        // assignments set the members themselves.
        box = MakeCheck(boxName, Colon(caption));
        field = NarrowField(MakeEdit(fieldName));
        // Limits typing to the non-negative range of a signed 32-bit number. An empty field is
        // still possible, since the validator treats it as unfinished input, and saving then
        // passes 0 as the fallback.
        field->setValidator(new QIntValidator(0, 2147483647, field));
        AForm->addRow(box, field);
        // The handler captures the pointer's value, not the reference parameter, and so stays
        // valid after this lambda returns. The toggled signal also fires when loading changes the
        // tick, which keeps the number's enabled state in step.
        connect(box, &QCheckBox::toggled, this, [this, box] { TimeoutClick(box); });
    };
    timeout(ckUsePingInterval, edPingInterval, QStringLiteral("ckUsePingInterval"),
            Localization::rsConnEdKeepAliveInterval, QStringLiteral("edPingInterval"));
    timeout(ckUseConnectionTimeout, edConnectionTimeout, QStringLiteral("ckUseConnectionTimeout"),
            Localization::rsConnEdConnectionTimeoutSec, QStringLiteral("edConnectionTimeout"));
    timeout(ckUseReadTimeout, edReadTimeout, QStringLiteral("ckUseReadTimeout"), Localization::rsConnEdReadTimeout,
            QStringLiteral("edReadTimeout"));
    timeout(ckUseWriteTimeout, edWriteTimeout, QStringLiteral("ckUseWriteTimeout"),
            Localization::rsConnEdWriteTimeout, QStringLiteral("edWriteTimeout"));
    timeout(ckUseExecutionTimeout, edExecutionTimeout, QStringLiteral("ckUseExecutionTimeout"),
            Localization::rsConnEdExecutionTimeout, QStringLiteral("edExecutionTimeout"));
    timeout(ckUseServerSelectionTimeout, edServerSelectionTimeout, QStringLiteral("ckUseServerSelectionTimeout"),
            Localization::rsConnEdServerSelectionTimeout, QStringLiteral("edServerSelectionTimeout"));
    timeout(ckUseSocketTimeout, edSocketTimeout, QStringLiteral("ckUseSocketTimeout"),
            Localization::rsConnEdSocketTimeout, QStringLiteral("edSocketTimeout"));
}

// Adds the security, socket and SQLite encryption rows. A tick box that stands alone gets an empty
// label, which puts it in the field column, while ckSocket takes the label's place beside the text
// it governs.
void TConnectionForm::BuildAdvancedSecurityRows(QFormLayout *AForm)
{
    const auto label = [this](const QString &caption) { return new TLabel(Colon(caption), this); };
    ckTrustServerCertificate =
        MakeCheck(QStringLiteral("ckTrustServerCertificate"), Localization::rsConnEdTrustServerCertificate);
    AForm->addRow(QString(), ckTrustServerCertificate);
    ckUseEncryption = MakeCheck(QStringLiteral("ckUseEncryption"), Localization::rsConnEdUseEncryption);
    AForm->addRow(QString(), ckUseEncryption);
    ckCompression = MakeCheck(QStringLiteral("ckCompression"), Localization::rsConnEdUseCompression);
    AForm->addRow(QString(), ckCompression);
    ckOSAuthentication = MakeCheck(QStringLiteral("ckOSAuthentication"), Localization::rsConnEdOSAuthentication);
    AForm->addRow(QString(), ckOSAuthentication);
    ckAutoConnect = MakeCheck(QStringLiteral("ckAutoConnect"), Localization::rsConnEdAutoConnect);
    AForm->addRow(QString(), ckAutoConnect);
    ckSocket = MakeCheck(QStringLiteral("ckSocket"), Colon(Localization::rsConnEdUseNamedPipeSocket));
    edSocket = MakeEdit(QStringLiteral("edSocket"));
    // With the box as the row's label, the row is addressed through edSocket when
    // SetupAdvancedPage shows or hides it.
    AForm->addRow(ckSocket, edSocket);
    ckSQLiteEncrypted = MakeCheck(QStringLiteral("ckSQLiteEncrypted"), Colon(Localization::rsConnEdEncrypted));
    AForm->addRow(QString(), ckSQLiteEncrypted);
    edEncryptedPassword = MakePasswordEdit(QStringLiteral("edEncryptedPassword"));
    AForm->addRow(label(Localization::rsPassword), edEncryptedPassword);
    // SetupAdvancedPage hides this row for all systems, SQLite included, although the field is
    // built with the others.
    edEncryptedPasswordConfirm = MakePasswordEdit(QStringLiteral("edEncryptedPasswordConfirm"));
    AForm->addRow(label(Localization::rsConnEdConfirmPassword), edEncryptedPasswordConfirm);
    ckEncryptedSavePassword = MakeCheck(QStringLiteral("ckEncryptedSavePassword"), Localization::rsConnEdSavePassword);
    AForm->addRow(QString(), ckEncryptedSavePassword);
    cbSQLiteCipherName = MakeCombo(QStringLiteral("cbSQLiteCipherName"));
    AForm->addRow(label(Localization::rsConnEdCipherName), cbSQLiteCipherName);
    edSQLiteCipherLegacyPageSize = NarrowField(MakeEdit(QStringLiteral("edSQLiteCipherLegacyPageSize")));
    AForm->addRow(label(Localization::rsConnEdCipherLegacyPageSize), edSQLiteCipherLegacyPageSize);
}

// Adds the session limit, the two long texts with their buttons, the retry boxes and the button
// that opens the compatibility page.
void TConnectionForm::BuildAdvancedSessionRows(QFormLayout *AForm)
{
    const auto label = [this](const QString &caption) { return new TLabel(Colon(caption), this); };
    // Puts a field and its "..." button into one container, because a form row takes a single
    // field widget. The button goes back through a reference to the member. From then on the form
    // layout holds the container, so asking it for the position of the line edit itself finds no
    // row.
    const auto withButton = [this](QLineEdit *field, QPushButton *&button, const QString &name) {
        auto *row = new QWidget(this);
        auto *layout = new QHBoxLayout(row);
        // Without this the container's default margins would indent the field and make its row
        // taller than its neighbours.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(ScaleValue(ConnectionPageGrid::ButtonGap));
        button = new TButton(QStringLiteral("..."), row);
        button->setObjectName(name);
        button->setFixedSize(ScaleValue(ConnectionPageGrid::ButtonSize), ScaleValue(ConnectionPageGrid::ButtonSize));
        layout->addWidget(field);
        layout->addWidget(button);
        // The stretch takes the spare width, so the button stays right beside its field instead of
        // drifting to the page's edge.
        layout->addStretch();
        // QLineEdit has no signal for a double click, so the form watches the field's events to
        // notice one.
        field->installEventFilter(this);
        return row;
    };
    ckSessionLimit = MakeCheck(QStringLiteral("ckSessionLimit"), Colon(Localization::rsConnEdLimitConnectionSessions));
    edSessionLimit = NarrowField(MakeEdit(QStringLiteral("edSessionLimit")));
    AForm->addRow(ckSessionLimit, edSessionLimit);
    // The two long texts: a single line here, edited whole in a text panel
    // through their "..." buttons or a double click.
    edConnectionParameters = MakeEdit(QStringLiteral("edConnectionParameters"));
    AForm->addRow(label(Localization::rsConnEdConnectionParameters),
                  withButton(edConnectionParameters, btConnectionParameters, QStringLiteral("btConnectionParameters")));
    edInitialQueries = MakeEdit(QStringLiteral("edInitialQueries"));
    AForm->addRow(label(Localization::rsConnEdInitialQueries),
                  withButton(edInitialQueries, btInitialQueries, QStringLiteral("btInitialQueries")));
    ckRetryReads = MakeCheck(QStringLiteral("ckRetryReads"), Localization::rsConnEdRetryReads);
    AForm->addRow(QString(), ckRetryReads);
    ckRetryWrites = MakeCheck(QStringLiteral("ckRetryWrites"), Localization::rsConnEdRetryWrites);
    AForm->addRow(QString(), ckRetryWrites);
    btCompatibility = new TButton(Localization::rsConnEdCompatibility, this);
    btCompatibility->setObjectName(QStringLiteral("btCompatibility"));
    AForm->addRow(QString(), btCompatibility);
}

// Connects two kinds of signal on purpose. Those that keep rows and fields consistent fire on any
// change, loading included; those that reset the test result fire only when the user acts.
void TConnectionForm::WireAdvancedPage()
{
    connect(btConnectionParameters, &QPushButton::clicked, this, [this] { btConnectionParametersClick(); });
    connect(btInitialQueries, &QPushButton::clicked, this, [this] { btInitialQueriesClick(); });
    connect(btCompatibility, &QPushButton::clicked, this, [this] { btCompatibilityClick(); });
    // currentIndexChanged is also emitted while a list is filled or a stored value is selected, so
    // these handlers run for boxes of other systems too. Each one checks FConnType before it
    // touches a row.
    connect(cbClientCharacterSet, &QComboBox::currentIndexChanged, this, [this] { cbClientCharacterSetChange(); });
    connect(cbClientDriverEncoding, &QComboBox::currentIndexChanged, this, [this] { cbClientDriverEncodingChange(); });
    connect(cbOracleCharsetID, &QComboBox::currentIndexChanged, this, [this] { cbOracleCharsetIDChange(); });
    // Follows the text and not the index, because the handler judges the cipher by its name.
    connect(cbSQLiteCipherName, &QComboBox::currentTextChanged, this, [this] { cbSQLiteCipherNameChange(); });
    connect(ckSocket, &QCheckBox::toggled, this, [this] { ckSocketClick(); });
    connect(ckSessionLimit, &QCheckBox::toggled, this, [this] { ckSessionLimitClick(); });
    // Every option of the page resets the shown test result.
    for (QComboBox *box : {cbClientDriverVersion, cbNativeClientDriver, cbRole, cbClientCharacterSet,
                           cbClientDriverEncoding, cbOracleCharsetID, cbEncoding, cbSQLiteCipherName})
        connect(box, &QComboBox::activated, this, [this] { resetConnStatus(); });
    // clicked is not emitted by setChecked, so loading a connection's settings does not reset the
    // test result through these boxes, as toggled would. The activated signal of the combo boxes
    // above behaves the same way.
    for (QCheckBox *box : {ckUsePingInterval, ckUseConnectionTimeout, ckUseReadTimeout, ckUseWriteTimeout,
                           ckUseExecutionTimeout, ckUseServerSelectionTimeout, ckUseSocketTimeout,
                           ckTrustServerCertificate, ckUseEncryption, ckCompression, ckOSAuthentication, ckSocket,
                           ckRetryReads, ckRetryWrites})
        connect(box, &QCheckBox::clicked, this, [this] { resetConnStatus(); });
    // textEdited reports typing only. The setText calls in LoadAdvancedControls pass unnoticed
    // here, where textChanged would report them.
    for (QLineEdit *field : {edPingInterval, edConnectionTimeout, edReadTimeout, edWriteTimeout, edExecutionTimeout,
                             edServerSelectionTimeout, edSocketTimeout, edSocket, edSQLiteCipherLegacyPageSize})
        connect(field, &QLineEdit::textEdited, this, [this] { resetConnStatus(); });
}

// Builds the MySQL and the Redis overrides on one page. Each override is a tick box in the label
// column beside its value, and SetupAdvancedPage later shows the rows that fit the system.
void TConnectionForm::BuildCompatibilityPage()
{
    QFormLayout *form = FormOf(tsCompatibility);
    const auto check = [this](const QString &name, const QString &caption) {
        return Named<TCheckBox>(this, name, caption);
    };
    const auto combo = [this](const QString &name) { return Named<TComboBox>(this, name); };
    ckCompatibilityMode = check(QStringLiteral("ckCompatibilityMode"), Localization::rsConnEdCompatibilityMode);
    form->addRow(QString(), ckCompatibilityMode);
    ckOverrideLowerCaseTableNames =
        check(QStringLiteral("ckOverrideLowerCaseTableNames"), Localization::rsConnEdOverrideLowerCaseTableNames);
    cbLowerCaseTableNames = combo(QStringLiteral("cbLowerCaseTableNames"));
    form->addRow(ckOverrideLowerCaseTableNames, cbLowerCaseTableNames);
    laOverrideLowerCaseTableNamesDesc = new TLabel(Localization::rsConnEdLowerCaseTableNamesDesc, this);
    laOverrideLowerCaseTableNamesDesc->setObjectName(QStringLiteral("laOverrideLowerCaseTableNamesDesc"));
    QFont small = laOverrideLowerCaseTableNamesDesc->font();
    // The description is set one point smaller than the normal text, so 9 points become 8. The
    // lower bound of 1 is there because Qt accepts only sizes above zero.
    small.setPointSizeF(qMax(1.0, small.pointSizeF() - 1));
    laOverrideLowerCaseTableNamesDesc->setFont(small);
    form->addRow(QString(), laOverrideLowerCaseTableNamesDesc);
    ckOverrideSQLMode = check(QStringLiteral("ckOverrideSQLMode"), Localization::rsConnEdOverrideSQLMode);
    edSQLMode = Named<TEdit>(this, QStringLiteral("edSQLMode"));
    form->addRow(ckOverrideSQLMode, edSQLMode);
    ckOverrideIsSupportNDB = check(QStringLiteral("ckOverrideIsSupportNDB"), Localization::rsConnEdOverrideIsSupportNDB);
    cbIsSupportNDB = combo(QStringLiteral("cbIsSupportNDB"));
    form->addRow(ckOverrideIsSupportNDB, cbIsSupportNDB);
    ckOverrideDatabaseListingMethod = check(QStringLiteral("ckOverrideDatabaseListingMethod"),
                                            Localization::rsConnEdOverrideDatabaseListingMethod);
    cbDatabaseListingMethod = combo(QStringLiteral("cbDatabaseListingMethod"));
    form->addRow(ckOverrideDatabaseListingMethod, cbDatabaseListingMethod);
    ckOverrideViewListingMethod =
        check(QStringLiteral("ckOverrideViewListingMethod"), Localization::rsConnEdOverrideViewListingMethod);
    cbViewListingMethod = combo(QStringLiteral("cbViewListingMethod"));
    form->addRow(ckOverrideViewListingMethod, cbViewListingMethod);
    ckOverrideServerVersion =
        check(QStringLiteral("ckOverrideServerVersion"), Localization::rsConnEdOverrideServerVersion);
    edServerVersion = NarrowField(Named<TEdit>(this, QStringLiteral("edServerVersion")));
    edServerVersion->setValidator(new QIntValidator(0, 2147483647, edServerVersion));
    form->addRow(ckOverrideServerVersion, edServerVersion);
    // The mode box and the six override boxes share one handler. That works because it recomputes
    // the whole page from the ticks and does not need to know which box was clicked.
    connect(ckCompatibilityMode, &QCheckBox::toggled, this, [this] { ckCompatibilityModeClick(); });
    for (QCheckBox *box : {ckOverrideLowerCaseTableNames, ckOverrideSQLMode, ckOverrideIsSupportNDB,
                           ckOverrideDatabaseListingMethod, ckOverrideViewListingMethod, ckOverrideServerVersion})
        connect(box, &QCheckBox::toggled, this, [this] { ckCompatibilityModeClick(); });
}

// Adds two rows to the finished General page, so edHost and lvMemberList must already be in its
// layout. The boxes start empty; SetupHostMode gives the connection type its two entries once a
// system needs them.
void TConnectionForm::BuildHostModeRows()
{
    // PostgreSQL's compatible systems reach one host or a list of members;
    // the row stands above the host row, the preference below the members.
    auto *form = FormOf(tsGeneral);
    cbConnType_PGSQL = Named<TComboBox>(this, QStringLiteral("cbConnType_PGSQL"));
    int row = -1;
    QFormLayout::ItemRole role;
    // Inserting at the host's own row pushes the host down by one and leaves the new row above it.
    // For a widget the layout does not hold, the row would come back as -1, and insertRow would
    // then append at the end.
    form->getWidgetPosition(edHost, &row, &role);
    form->insertRow(row, new TLabel(Colon(Localization::rsConnEdConnectionType), this), cbConnType_PGSQL);
    cbHostTypePreference_PGSQL = Named<TComboBox>(this, QStringLiteral("cbHostTypePreference_PGSQL"));
    // The position is looked up only now, after the first insertion, because that one has moved
    // the rows below it. If the member list stood at row 6 before, it is at 7 here and the
    // preference goes in at 8.
    form->getWidgetPosition(lvMemberList, &row, &role);
    form->insertRow(row + 1, new TLabel(Colon(Localization::rsConnEdHostTypePreference), this),
                    cbHostTypePreference_PGSQL);
    // activated answers to the user alone. Code that sets the index has to call
    // cbConnType_PGSQLChange itself if the host rows are to follow, as SetupHostMode does.
    connect(cbConnType_PGSQL, &QComboBox::activated, this, [this] { cbConnType_PGSQLChange(); });
}

// ---- Which rows each system shows -------------------------------------------------

void TConnectionForm::SetupAdvancedPage(TCCConnType AType, qint32 AProvider)
{
    using namespace ServiceProviders;
    const bool mysql = In(AType, {ccMYSQL, ccMARIADB});
    // The two OceanBase providers connect as Oracle but get neither the role row nor operating
    // system authentication.
    const bool oracleRoles =
        AType == ccORA && AProvider != spOceanBaseEnterprise_ORA && AProvider != spAliyunOceanBase_ORA;
    SetRowVisible(cbClientDriverVersion, In(AType, {ccMYSQL, ccMARIADB, ccMONGODB}));
    SetRowVisible(cbClientCharacterSet, mysql);
    SetRowVisible(cbClientDriverEncoding, AType == ccPGSQL);
    SetRowVisible(cbOracleCharsetID, AType == ccORA);
    // Only a first setting. The character set handlers called near the end decide again: they hide
    // the row for MySQL when the set is "Auto", and they can show it for PostgreSQL and Oracle,
    // which this line hides.
    SetRowVisible(cbEncoding, mysql);
    SetRowVisible(cbRole, oracleRoles);
    SetRowVisible(ckOSAuthentication, oracleRoles);
    SetRowVisible(edPingInterval, In(AType, {ccMYSQL, ccPGSQL, ccORA, ccMSSQL, ccMARIADB, ccMONGODB, ccREDIS}));
    SetRowVisible(edConnectionTimeout, In(AType, {ccMYSQL, ccMSSQL, ccMARIADB, ccMONGODB, ccREDIS}));
    SetRowVisible(edReadTimeout, mysql);
    SetRowVisible(edWriteTimeout, mysql);
    SetRowVisible(edExecutionTimeout, AType == ccMSSQL);
    SetRowVisible(edServerSelectionTimeout, AType == ccMONGODB);
    SetRowVisible(edSocketTimeout, AType == ccMONGODB);
    SetRowVisible(ckTrustServerCertificate, AType == ccMSSQL);
    SetRowVisible(ckUseEncryption, AType == ccMSSQL);
    SetRowVisible(cbNativeClientDriver, AType == ccMSSQL);
    SetRowVisible(ckCompression, mysql);
    const bool socket = mysql && AProvider == spDefault;
    SetRowVisible(edSocket, socket);
    // The enabled state of ckSocket doubles as the mark that this connection has the option at
    // all. ckSocketClick reads it below, so it must be set before that call.
    ckSocket->setEnabled(socket);
    edSocket->setEnabled(socket);
    SetRowVisible(ckAutoConnect, AType != ccODBC);
    SetRowVisible(ckSQLiteEncrypted, AType == ccSQLITE);
    SetRowVisible(edEncryptedPassword, AType == ccSQLITE);
    SetRowVisible(edEncryptedPasswordConfirm, false);
    SetRowVisible(ckEncryptedSavePassword, AType == ccSQLITE);
    SetRowVisible(edSessionLimit, AType != ccSQLITE && AType != ccODBC);
    SetRowVisible(btCompatibility, AType == ccMYSQL || (AType == ccREDIS && FServiceProvider != spMicrosoftGarnet));
    SetRowVisible(ckRetryReads, AType == ccMONGODB);
    SetRowVisible(ckRetryWrites, AType == ccMONGODB);
    // The cipher library's file format; a legacy one shows its page size.
    SetRowVisible(cbSQLiteCipherName, AType == ccSQLITE);
    // Shown here for any SQLite connection, then narrowed by cbSQLiteCipherNameChange below to the
    // legacy ciphers.
    SetRowVisible(edSQLiteCipherLegacyPageSize, AType == ccSQLITE);
    SetRowVisible(edConnectionParameters, In(AType, {ccPGSQL, ccMSSQL, ccMONGODB, ccSNOWFLAKE, ccDAMENG}));
    SetRowVisible(edInitialQueries, AType != ccODBC && AType != ccREDIS);
    // MongoDB and Redis count the connection timeout in milliseconds.
    ckUseConnectionTimeout->setText(Colon(In(AType, {ccMONGODB, ccREDIS}) ? Localization::rsConnEdConnectionTimeoutMs
                                                                           : Localization::rsConnEdConnectionTimeoutSec));

    // The compatibility page is reached through its button only.
    SetPageVisible(tsCompatibility, false);
    // Redis shows only the server version, MySQL all the others. MariaDB gets none of these rows,
    // in line with CompatibilityOf, and its compatibility button is hidden too.
    for (QWidget *row : std::initializer_list<QWidget *>{cbLowerCaseTableNames, laOverrideLowerCaseTableNamesDesc,
                                                          edSQLMode, cbIsSupportNDB, cbDatabaseListingMethod,
                                                          cbViewListingMethod})
        SetRowVisible(row, AType == ccMYSQL);
    SetRowVisible(edServerVersion, AType == ccREDIS);

    // The handlers run by hand because no signal comes when the selection has not changed. They
    // test FConnType and not AType, so the member must already hold the new type; otherwise they
    // return and leave the rows as set above.
    if (mysql)
        cbClientCharacterSetChange();
    if (AType == ccPGSQL)
        cbClientDriverEncodingChange();
    if (AType == ccORA)
        cbOracleCharsetIDChange();
    if (AType == ccSQLITE)
        cbSQLiteCipherNameChange();
    // A tick that stays the same emits no toggled signal, so each number field is brought in line
    // with its box explicitly. On a fresh form this is what disables the fields beside unticked
    // boxes.
    for (QCheckBox *box : {ckUsePingInterval, ckUseConnectionTimeout, ckUseReadTimeout, ckUseWriteTimeout,
                           ckUseExecutionTimeout, ckUseServerSelectionTimeout, ckUseSocketTimeout})
        TimeoutClick(box);
    ckSocketClick();
    ckSessionLimitClick();
    ckCompatibilityModeClick();
    // Stays last, since the Russian box widths depend on which rows the calls above have left
    // visible.
    ApplyAdvancedLanguageLayout(this, AType, TLanguageID(ZelmoraOptions.UILanguage));
}

void TConnectionForm::SetupHostMode(TCCConnType AType, qint32 AProvider)
{
    using namespace ServiceProviders;
    // PostgreSQL's compatible systems reach one host or a list of members.
    const bool hostMode = AType == ccPGSQL && (AProvider == spHuaweiCloudGaussDB ||
                                               AProvider == spHuaweiCloudGaussDBDWS || AProvider == spHuaweiOpenGauss);
    // The entries are added once. On later calls the count is 2, so the user's choice between one
    // host and several survives another setup.
    if (hostMode && cbConnType_PGSQL->count() == 0) {
        cbConnType_PGSQL->addItems({Localization::rsConnEdSingleHost, Localization::rsConnEdMultipleHosts});
        cbConnType_PGSQL->setCurrentIndex(0);
    }
    SetRowVisible(cbConnType_PGSQL, hostMode);
    // Hidden as the starting point. Further down, either the distributed branch or
    // cbConnType_PGSQLChange shows it again where a host list is in use.
    SetRowVisible(cbHostTypePreference_PGSQL, false);
    // These systems list hosts, where MongoDB lists the members of its set.
    const bool listsHosts = hostMode || (AType == ccPGSQL && AProvider == spHuaweiCloudGaussDBDistributed);
    // The label is found by its object name, so renaming it would leave the old caption in place
    // without any error.
    if (QLabel *members = findChild<QLabel *>(QStringLiteral("laMemberList")))
        members->setText(Colon(listsHosts ? Localization::rsConnEdHosts : Localization::rsConnEdMember));
    // A host list has no state column: the host takes the room.
    if (listsHosts) {
        lvMemberList->setColumnWidth(0, ScaleValue(400));
        lvMemberList->setColumnWidth(1, ScaleValue(70));
    }
    // The distributed system works with a host list alone. It is not part of hostMode, so the
    // choice between one host and several stays hidden, and the rows are switched here instead of
    // by the handler.
    if (AType == ccPGSQL && AProvider == spHuaweiCloudGaussDBDistributed) {
        SetRowVisible(edHost, false);
        SetRowVisible(edPort, false);
        SetRowVisible(lvMemberList, true);
        SetRowVisible(cbHostTypePreference_PGSQL, true);
    }

    // Runs at the end so that the chosen entry has the final word over the host, port, member and
    // preference rows.
    if (hostMode)
        cbConnType_PGSQLChange();
}

// ---- Handlers ----------------------------------------------------------------------

QComboBox *TConnectionForm::CharacterSetBox() const
{
    // Null means the system has no character set of its own, and SaveAdvancedControls then leaves
    // the stored encoding untouched. Only one of the three boxes belongs to a connection, though
    // all of them exist on the page.
    switch (FConnType) {
    case ccMYSQL:
    case ccMARIADB: return cbClientCharacterSet;
    case ccPGSQL: return cbClientDriverEncoding;
    case ccORA: return cbOracleCharsetID;
    default: return nullptr;
    }
}

void TConnectionForm::cbClientCharacterSetChange()
{
    // The encoding row is shared, so a change in this box while another system is being edited
    // must not show or hide it.
    if (!In(FConnType, {ccMYSQL, ccMARIADB}))
        return;
    // Position 0 is "Auto" and -1 is no selection; both hide the row. With "Auto", saving writes
    // UTF-8, so there is no encoding to choose.
    SetRowVisible(cbEncoding, cbClientCharacterSet->currentIndex() > 0);
}

void TConnectionForm::cbClientDriverEncodingChange()
{
    if (FConnType != ccPGSQL)
        return;
    // Same rule as for MySQL: the row appears from position 1 on.
    SetRowVisible(cbEncoding, cbClientDriverEncoding->currentIndex() > 0);
}

void TConnectionForm::cbOracleCharsetIDChange()
{
    if (FConnType != ccORA)
        return;
    // No selection shows the row too: the list may have failed to load.
    SetRowVisible(cbEncoding, cbOracleCharsetID->currentIndex() != 0);
}

// Decides whether the legacy page size can be entered, from the cipher row's visibility and the
// cipher's name together.
void TConnectionForm::cbSQLiteCipherNameChange()
{
    if (FConnType != ccSQLITE)
        return;
    // The match is case-sensitive: a name that contains "legacy" shows the row, one with "Legacy"
    // does not. A hidden cipher row hides the page size with it, whatever name is still selected.
    SetRowVisible(edSQLiteCipherLegacyPageSize,
                  IsRowVisible(cbSQLiteCipherName) &&
                      cbSQLiteCipherName->currentText().contains(QStringLiteral("legacy"), Qt::CaseSensitive));
}

// Finds the field that belongs to the box and enables it to match the tick. A box outside the
// table changes nothing. The number itself is left alone, so unticking does not lose it and it is
// still saved beside the switched-off flag.
void TConnectionForm::TimeoutClick(QCheckBox *ABox)
{
    const std::pair<QCheckBox *, QLineEdit *> pairs[] = {
        {ckUsePingInterval, edPingInterval},
        {ckUseConnectionTimeout, edConnectionTimeout},
        {ckUseReadTimeout, edReadTimeout},
        {ckUseWriteTimeout, edWriteTimeout},
        {ckUseExecutionTimeout, edExecutionTimeout},
        {ckUseServerSelectionTimeout, edServerSelectionTimeout},
        {ckUseSocketTimeout, edSocketTimeout},
    };
    for (const auto &[box, field] : pairs)
        if (box == ABox)
            field->setEnabled(box->isChecked());
}

void TConnectionForm::ckSocketClick()
{
    // A local socket or named pipe takes the place of the host and port;
    // for a system without the option the address rows are not its to lock.
    if (!ckSocket->isEnabled())
        return;
    // Unticking gives the host and port back, so the two ways to reach the server are never both
    // open for editing through this handler.
    const bool socket = ckSocket->isChecked();
    SetFieldEnabled(edHost, !socket);
    SetFieldEnabled(edPort, !socket);
}

// The number stays in the disabled field. Saving ignores it while the box is unticked and stores
// 0.
void TConnectionForm::ckSessionLimitClick() { edSessionLimit->setEnabled(ckSessionLimit->isChecked()); }

// Recomputes the page from two levels: the mode box enables the override boxes, and a value is
// enabled only with the mode on and its own box ticked. With the mode on and only
// ckOverrideSQLMode ticked, all six boxes can be clicked but edSQLMode is the one open value.
// Turning the mode off clears no tick, so the choices are back when it is turned on again.
void TConnectionForm::ckCompatibilityModeClick()
{
    const bool on = ckCompatibilityMode->isChecked();
    const std::pair<QCheckBox *, QWidget *> pairs[] = {
        {ckOverrideLowerCaseTableNames, cbLowerCaseTableNames},
        {ckOverrideSQLMode, edSQLMode},
        {ckOverrideIsSupportNDB, cbIsSupportNDB},
        {ckOverrideDatabaseListingMethod, cbDatabaseListingMethod},
        {ckOverrideViewListingMethod, cbViewListingMethod},
        {ckOverrideServerVersion, edServerVersion},
    };
    // The description follows the mode alone, so it can be read before its override is ticked.
    laOverrideLowerCaseTableNamesDesc->setEnabled(on);
    for (const auto &[box, field] : pairs) {
        box->setEnabled(on);
        field->setEnabled(on && box->isChecked());
        // The dark combo box paints its disabled look itself.
        field->update();
    }
}

void TConnectionForm::btCompatibilityClick()
{
    // SetupAdvancedPage hides this tab, so it is made visible before it is brought to the front.
    SetPageVisible(tsCompatibility, true);
    PageControl1->setCurrentWidget(tsCompatibility);
}

void TConnectionForm::cbConnType_PGSQLChange()
{
    if (FConnType != ccPGSQL)
        return;
    // No selection, -1, counts as a single host, so the host and port remain reachable even before
    // an entry has been chosen.
    const bool single = cbConnType_PGSQL->currentIndex() <= 0;
    SetRowVisible(edHost, single);
    SetRowVisible(edPort, single);
    edHost->setEnabled(single);
    edPort->setEnabled(single);
    SetRowVisible(lvMemberList, !single);
    SetRowVisible(cbHostTypePreference_PGSQL, !single);
}

// ---- Values ------------------------------------------------------------------------

void TConnectionForm::LoadAdvancedControls(TCMServerSettings &s)
{
    // The lists must be filled by now: a value can be selected only if its entry exists. Controls
    // of other systems are loaded as well, and where their lists are empty nothing happens.
    SelectData(cbClientDriverVersion, s.ClientDriverVersion());
    // The character set of the type: "Auto" (position 0) for none.
    const auto selectCharacterSet = [](QComboBox *box, const QString &value) {
        // An empty value selects position 0 if there is one. A name the list does not know leaves
        // the selection as it was.
        if (value.isEmpty()) {
            if (box->count() > 0)
                box->setCurrentIndex(0);
        } else {
            const int index = box->findText(value);
            if (index >= 0)
                box->setCurrentIndex(index);
        }
    };
    selectCharacterSet(cbClientCharacterSet, s.ClientCharacterSet());
    selectCharacterSet(cbClientDriverEncoding, s.ClientDriverEncoding());
    SelectData(cbOracleCharsetID, s.OracleCharsetID());
    SelectData(cbEncoding, s.Encoding());
    const TCMConnRole_ORA role = s.ConnectionRole();
    // The numbers are the positions given to cbRole when it was built; a role other than the two
    // named ones falls back to 0.
    cbRole->setCurrentIndex(role == ConnRoleSYSDBA_ORA ? 1 : role == ConnRoleSYSOPER_ORA ? 2 : 0);
    // The number is loaded even when its box is off. It stays in the disabled field, and saving
    // writes it back unchanged instead of replacing it with 0.
    const auto loadNumber = [](QCheckBox *box, bool on, QLineEdit *field, quint32 value) {
        box->setChecked(on);
        field->setText(QString::number(value));
    };
    loadNumber(ckUsePingInterval, s.UseKeepAlive(), edPingInterval, s.KeepAliveInterval());
    loadNumber(ckUseConnectionTimeout, s.UseConnectionTimeout(), edConnectionTimeout, s.ConnectionTimeout());
    loadNumber(ckUseReadTimeout, s.UseReadTimeout(), edReadTimeout, s.ReadTimeout());
    loadNumber(ckUseWriteTimeout, s.UseWriteTimeout(), edWriteTimeout, s.WriteTimeout());
    loadNumber(ckUseExecutionTimeout, s.UseExecutionTimeout(), edExecutionTimeout, s.ExecutionTimeout());
    loadNumber(ckUseServerSelectionTimeout, s.UseServerSelectionTimeout(), edServerSelectionTimeout,
               s.ServerSelectionTimeout());
    loadNumber(ckUseSocketTimeout, s.UseSocketTimeout(), edSocketTimeout, s.SocketTimeout());
    ckTrustServerCertificate->setChecked(s.TrustServerCertificate());
    ckCompression->setChecked(s.UseCompression());
    ckOSAuthentication->setChecked(s.UseOSAuthentication());
    ckUseEncryption->setChecked(s.UseEncryption());
    ckSocket->setChecked(s.UseSocketFile());
    edSocket->setText(s.SocketFile());
    // A limit of 0 means none: unticked, with the usual limit offered.
    ckSessionLimit->setChecked(s.SessionLimit() != 0);
    // A stored 0 shows 10 beside an unticked box, a stored 25 shows 25 beside a ticked one. The 10
    // is only an offer: as long as the box stays unticked, saving writes 0 again.
    edSessionLimit->setText(QString::number(s.SessionLimit() == 0 ? 10 : s.SessionLimit()));
    edConnectionParameters->setText(s.ConnectionParameters());
    edInitialQueries->setText(s.InitialSessionQueries());
    // On this editable box setCurrentText puts the name into the edit line even if the list has no
    // such entry.
    cbNativeClientDriver->setCurrentText(s.NativeClientDriver());
    ckRetryReads->setChecked(s.RetryReads());
    ckRetryWrites->setChecked(s.RetryWrites());
    {
        const int index = cbSQLiteCipherName->findText(s.CipherName());
        if (index >= 0)
            cbSQLiteCipherName->setCurrentIndex(index);
    }
    edSQLiteCipherLegacyPageSize->setText(QString::number(s.CipherLegacyPageSize()));
    // The choice is worked out from the member list: one member or more means several hosts. That
    // list must therefore be loaded first. The count is above 1 only once SetupHostMode has added
    // both entries.
    if (FConnType == ccPGSQL && cbConnType_PGSQL->count() > 1)
        cbConnType_PGSQL->setCurrentIndex(lvMemberList->topLevelItemCount() > 0 ? 1 : 0);
    SelectData(cbHostTypePreference_PGSQL, qint32(s.PGSQLHostTypePreference()));

    ckCompatibilityMode->setChecked(s.UseCompatibilityMode());
    // Called directly because setChecked emits nothing when the tick already has that value, for
    // example when the mode is off both before and after.
    ckCompatibilityModeClick();
    // For a system without overrides the pointer is empty and the compatibility page keeps its
    // present values.
    if (std::unique_ptr<TCMServerCompatibility> c = CompatibilityOf(FConnType, s.Compatibility())) {
        // The getters below stay between this call and endAccess; a value added to the page should
        // be read inside the same bracket.
        c->beginReadAccess();
        ckOverrideLowerCaseTableNames->setChecked(c->OverrideLowerCaseTableNames());
        SelectData(cbLowerCaseTableNames, c->LowerCaseTableNames());
        ckOverrideSQLMode->setChecked(c->OverrideSQLMode());
        edSQLMode->setText(c->SQLMode());
        ckOverrideIsSupportNDB->setChecked(c->OverrideIsSupportNDB());
        // The setting is a yes or no, while the entries carry numbers, so the comparison is made
        // on zero against non-zero. With true stored, an entry with data 1 matches and one with 0
        // does not. The first match wins.
        for (int index = 0; index < cbIsSupportNDB->count(); ++index)
            if ((cbIsSupportNDB->itemData(index).toInt() != 0) == c->IsSupportNDB()) {
                cbIsSupportNDB->setCurrentIndex(index);
                break;
            }
        ckOverrideDatabaseListingMethod->setChecked(c->OverrideDatabaseListingMethod());
        SelectData(cbDatabaseListingMethod, qint32(c->DatabaseListingMethod()));
        ckOverrideViewListingMethod->setChecked(c->OverrideViewListingMethod());
        SelectData(cbViewListingMethod, qint32(c->ViewListingMethod()));
        ckOverrideServerVersion->setChecked(c->OverrideServerVersion());
        edServerVersion->setText(QString::number(c->ServerVersion()));
        c->endAccess();
    }
}

// Writes the page back to the settings. Most values are written for any system, since their
// controls still hold what was loaded; those tied to one system's list are guarded by FConnType so
// that another system's controls cannot overwrite them.
void TConnectionForm::SaveAdvancedControls(TCMServerSettings &s)
{
    s.setClientDriverVersion(OptionToStore(cbClientDriverVersion, s.ClientDriverVersion()));
    // "Auto" (position 0) stores no character set and UTF-8; a list that
    // did not load keeps what is stored.
    const auto characterSetText = [](const QComboBox *box, const QString &stored) {
        // Three outcomes: an empty list returns the stored name, position 0 or no selection
        // returns an empty string, and any later position returns its text.
        if (box->count() == 0)
            return stored;
        return box->currentIndex() <= 0 ? QString() : box->currentText();
    };
    if (In(FConnType, {ccMYSQL, ccMARIADB}))
        s.setClientCharacterSet(characterSetText(cbClientCharacterSet, s.ClientCharacterSet()));
    if (FConnType == ccPGSQL)
        s.setClientDriverEncoding(characterSetText(cbClientDriverEncoding, s.ClientDriverEncoding()));
    // With an empty list the stored ID is not touched. In a loaded list "Auto" and no selection
    // both store 0.
    if (FConnType == ccORA && cbOracleCharsetID->count() > 0)
        s.setOracleCharsetID(cbOracleCharsetID->currentIndex() <= 0 ? 0 : cbOracleCharsetID->currentData().toUInt());
    if (QComboBox *charset = CharacterSetBox()) {
        // An empty list does not count as "Auto", so a character set list that failed to load
        // still lets the chosen encoding through. Position 0 of a loaded list stores 65001, even
        // if the hidden encoding box holds something else. Position 5 with an encoding whose data
        // is 1252 stores 1252.
        const bool automatic = charset->count() > 0 && charset->currentIndex() <= 0;
        if (automatic || cbEncoding->currentIndex() < 0)
            s.setEncoding(CodePageUTF8);
        else
            s.setEncoding(cbEncoding->currentData().toUInt());
    }
    const int role = cbRole->currentIndex();
    // The reverse of the mapping in LoadAdvancedControls; no selection also ends in the default
    // role.
    s.setConnectionRole(role == 1 ? ConnRoleSYSDBA_ORA : role == 2 ? ConnRoleSYSOPER_ORA : ConnRoleDefault_ORA);
    s.setUseKeepAlive(ckUsePingInterval->isChecked());
    // Flag and number are stored separately, so an interval survives being switched off. The 0 is
    // the fallback for text that is no number, such as an empty field.
    s.setKeepAliveInterval(NumberOrDefault(edPingInterval->text(), 0));
    s.setUseConnectionTimeout(ckUseConnectionTimeout->isChecked());
    s.setConnectionTimeout(NumberOrDefault(edConnectionTimeout->text(), 0));
    s.setUseReadTimeout(ckUseReadTimeout->isChecked());
    s.setReadTimeout(NumberOrDefault(edReadTimeout->text(), 0));
    s.setUseWriteTimeout(ckUseWriteTimeout->isChecked());
    s.setWriteTimeout(NumberOrDefault(edWriteTimeout->text(), 0));
    s.setUseExecutionTimeout(ckUseExecutionTimeout->isChecked());
    s.setExecutionTimeout(NumberOrDefault(edExecutionTimeout->text(), 0));
    s.setUseServerSelectionTimeout(ckUseServerSelectionTimeout->isChecked());
    s.setServerSelectionTimeout(NumberOrDefault(edServerSelectionTimeout->text(), 0));
    s.setUseSocketTimeout(ckUseSocketTimeout->isChecked());
    s.setSocketTimeout(NumberOrDefault(edSocketTimeout->text(), 0));
    s.setTrustServerCertificate(ckTrustServerCertificate->isChecked());
    s.setUseCompression(ckCompression->isChecked());
    s.setUseOSAuthentication(ckOSAuthentication->isChecked());
    s.setUseEncryption(ckUseEncryption->isChecked());
    s.setUseSocketFile(ckSocket->isChecked());
    s.setSocketFile(edSocket->text());
    // Here the tick has no setting of its own: 0 stands for no limit. A ticked box with 0 in the
    // field is thus stored as no limit and comes back unticked at the next load.
    s.setSessionLimit(ckSessionLimit->isChecked() ? NumberOrDefault(edSessionLimit->text(), 0) : 0);
    s.setConnectionParameters(edConnectionParameters->text());
    s.setInitialSessionQueries(edInitialQueries->text());
    s.setNativeClientDriver(cbNativeClientDriver->currentText());
    s.setRetryReads(ckRetryReads->isChecked());
    s.setRetryWrites(ckRetryWrites->isChecked());
    // The cipher box exists for all systems, so without this test a connection of another type
    // would have its cipher name and page size overwritten from controls it does not show.
    if (FConnType == ccSQLITE) {
        s.setCipherName(cbSQLiteCipherName->currentText());
        s.setCipherLegacyPageSize(qint32(NumberOrDefault(edSQLiteCipherLegacyPageSize->text(), 0)));
    }
    if (FConnType == ccPGSQL)
        s.setPGSQLHostTypePreference(TCMHostTypePreference_PGSQL(
            OptionToStore(cbHostTypePreference_PGSQL, qint32(s.PGSQLHostTypePreference()))));

    s.setUseCompatibilityMode(ckCompatibilityMode->isChecked());
    if (std::unique_ptr<TCMServerCompatibility> c = CompatibilityOf(FConnType, s.Compatibility())) {
        // Read-write access, because the block both reads the stored values, to hand them to
        // OptionToStore, and sets new ones.
        c->beginReadWriteAccess();
        // CompatibilityOf returns an object for MySQL and Redis only, so the else branch is the
        // Redis case. A third system added there would need its own branch here.
        if (FConnType == ccMYSQL) {
            c->setOverrideLowerCaseTableNames(ckOverrideLowerCaseTableNames->isChecked());
            c->setLowerCaseTableNames(OptionToStore(cbLowerCaseTableNames, c->LowerCaseTableNames()));
            c->setOverrideSQLMode(ckOverrideSQLMode->isChecked());
            c->setSQLMode(edSQLMode->text());
            c->setOverrideIsSupportNDB(ckOverrideIsSupportNDB->isChecked());
            // The boolean passes through the number-based option as 1 or 0 and is turned back by
            // the comparison with 0, the same reading of the item data that loading uses.
            c->setIsSupportNDB(OptionToStore(cbIsSupportNDB, c->IsSupportNDB() ? 1 : 0) != 0);
            c->setOverrideDatabaseListingMethod(ckOverrideDatabaseListingMethod->isChecked());
            c->setDatabaseListingMethod(TCMServerDatabaseListingMethod_MYSQL(
                OptionToStore(cbDatabaseListingMethod, qint32(c->DatabaseListingMethod()))));
            c->setOverrideViewListingMethod(ckOverrideViewListingMethod->isChecked());
            c->setViewListingMethod(
                TCMServerViewListingMethod_MYSQL(OptionToStore(cbViewListingMethod, qint32(c->ViewListingMethod()))));
        } else {
            c->setOverrideServerVersion(ckOverrideServerVersion->isChecked());
            // The cast to a signed number fits what can be typed, since the field's validator
            // stops at 2147483647.
            c->setServerVersion(qint32(NumberOrDefault(edServerVersion->text(), 0)));
        }
        // Closes the access opened above while the wrapper still exists; it is destroyed at the
        // end of this block.
        c->endAccess();
    }
}
