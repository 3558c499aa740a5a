// The editor's grouped rows, made once all rows stand on their pages: the
// SSL and Sentinel SSL files in their "Authentication" boxes, the HTTP
// tunnel's authentication and proxy rows on two inner tabs, Oracle's choice
// between a service name and a SID, and the remark under the remarks memo.
// Rows keep their controls and their order; only their container changes,
// so the handlers that show, hide or enable a row by its field work as
// before.
#include "Connection.h"

#include "DarkThemeContainerControls.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QFormLayout *NewRowForm(QWidget *AContainer)
{
    auto *form = new QFormLayout(AContainer);
    form->setVerticalSpacing(6);
    return form;
}

// Moves the rows of APage from the row that holds AFirst up to and
// including the row that holds ALast (the page's last row when nil) into
// ATarget, in their order.
void MoveRows(QFormLayout *APage, QWidget *AFirst, QWidget *ALast, QFormLayout *ATarget)
{
    int first = -1, last = -1;
    QFormLayout::ItemRole role;
    APage->getWidgetPosition(AFirst, &first, &role);
    if (ALast)
        APage->getWidgetPosition(ALast, &last, &role);
    else
        last = APage->rowCount() - 1;
    if (first < 0 || last < first)
        return;
    for (int count = last - first + 1; count > 0; --count) {
        const QFormLayout::TakeRowResult taken = APage->takeRow(first);
        QWidget *label = taken.labelItem ? taken.labelItem->widget() : nullptr;
        QWidget *field = taken.fieldItem ? taken.fieldItem->widget() : nullptr;
        delete taken.labelItem;
        delete taken.fieldItem;
        if (label && field)
            ATarget->addRow(label, field);
        else if (field)
            ATarget->addRow(QString(), field);
        else if (label)
            ATarget->addRow(label);
    }
}

} // namespace

void TConnectionForm::BuildPageGroups()
{
    const auto pageForm = [](QWidget *APage) { return static_cast<QFormLayout *>(APage->layout()); };

    // SSL: everything under the switch and PostgreSQL's mode.
    gbSSLAuthen = new TGroupBox(Localization::rsConnEdAuthentication, tsSSL);
    gbSSLAuthen->setObjectName(QStringLiteral("gbSSLAuthen"));
    MoveRows(pageForm(tsSSL), ckSSLAuthen, nullptr, NewRowForm(gbSSLAuthen));
    pageForm(tsSSL)->addRow(gbSSLAuthen);

    gbSentinelSSLAuthen = new TGroupBox(Localization::rsConnEdAuthentication, tsSentinelSSL);
    gbSentinelSSLAuthen->setObjectName(QStringLiteral("gbSentinelSSLAuthen"));
    MoveRows(pageForm(tsSentinelSSL), edSentinelClientKey, nullptr, NewRowForm(gbSentinelSSLAuthen));
    pageForm(tsSentinelSSL)->addRow(gbSentinelSSLAuthen);

    // HTTP: the password and certificate authentication on one inner tab,
    // the proxy on the other.
    PageControl2 = new TPageControl(tsHTTP);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    tsAuthentication = new TTabSheet;
    tsAuthentication->setObjectName(QStringLiteral("tsAuthentication"));
    tsProxy = new TTabSheet;
    tsProxy->setObjectName(QStringLiteral("tsProxy"));
    MoveRows(pageForm(tsHTTP), ckPasswordAuth, edHTTPPassphrase, NewRowForm(tsAuthentication));
    MoveRows(pageForm(tsHTTP), ckHTTPProxy, ckSaveProxyPass, NewRowForm(tsProxy));
    PageControl2->addTab(tsAuthentication, Localization::rsConnEdAuthentication);
    PageControl2->addTab(tsProxy, Localization::rsProxy);
    pageForm(tsHTTP)->addRow(PageControl2);

    // Oracle: whether the service name edit holds a service name or a SID.
    auto *serviceNameKind = new QWidget(tsGeneral);
    serviceNameKind->setObjectName(QStringLiteral("plServiceNameType"));
    auto *kindRow = new QHBoxLayout(serviceNameKind);
    kindRow->setContentsMargins(0, 0, 0, 0);
    rbServiceName = new TRadioButton(Localization::rsConnEdServiceName, serviceNameKind);
    rbServiceName->setObjectName(QStringLiteral("rbServiceName"));
    rbSID = new TRadioButton(QStringLiteral("SID"), serviceNameKind);
    rbSID->setObjectName(QStringLiteral("rbSID"));
    rbServiceName->setChecked(true);
    kindRow->addWidget(rbServiceName);
    kindRow->addWidget(rbSID);
    kindRow->addStretch();
    int serviceRow = -1;
    QFormLayout::ItemRole role;
    pageForm(tsGeneral)->getWidgetPosition(edServiceName, &serviceRow, &role);
    pageForm(tsGeneral)->insertRow(serviceRow + 1, QString(), serviceNameKind);
    for (QRadioButton *radio : {rbServiceName, rbSID})
        connect(radio, &QRadioButton::clicked, this, [this] { resetConnStatus(); });

    // Remarks: the memo fills the page, the remark stands under it.
    laRemarksRemark =
        new TLabel(QStringLiteral("* ") + Localization::rsConnEdChangesApplyToAllProfiles, plRemarksBody);
    laRemarksRemark->setObjectName(QStringLiteral("laRemarksRemark"));
    laRemarksRemark->setWordWrap(true);
    plRemarksBody->layout()->addWidget(laRemarksRemark);
}
