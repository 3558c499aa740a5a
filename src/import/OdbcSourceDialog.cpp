#include "OdbcSourceDialog.h"

#include "CCZelmora.h"
#include "DarkThemeInputControls.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "ZelmoraRoutines_Controls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A value as it stands in a connection string: braced, with '}' doubled,
// when it holds ';', braces or blanks at its ends.
QString attributeValue(const QString &value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                       !value.contains(QLatin1Char('}')) && value.trimmed() == value;
    return plain ? value : QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}

} // namespace

TOdbcSourceDialog::TOdbcSourceDialog(QWidget *AOwner) : TBaseForm(AOwner) {}

QString TOdbcSourceDialog::ComposeConnectionString(bool driver, const QString &name, const QString &attributes,
                                                   const QString &user, const QString &password)
{
    if (name.isEmpty())
        return {};
    QStringList parts{(driver ? QStringLiteral("Driver=") : QStringLiteral("DSN=")) + attributeValue(name)};
    if (!attributes.trimmed().isEmpty())
        parts.append(attributes.trimmed());
    if (!user.isEmpty())
        parts.append(QStringLiteral("UID=") + attributeValue(user));
    if (!password.isEmpty())
        parts.append(QStringLiteral("PWD=") + attributeValue(password));
    return parts.join(QLatin1Char(';'));
}

void TOdbcSourceDialog::FormCreate()
{
    setWindowTitle(Localization::rsIWOdbcSource);
    resize(480, 420);
    auto *layout = new QVBoxLayout(this);
    rbDataSource = new QRadioButton(Localization::rsIWOdbcDataSources, this);
    lbDataSources = new QListWidget(this);
    rbDriver = new QRadioButton(Localization::rsIWOdbcDrivers, this);
    lbDrivers = new QListWidget(this);
    rbDataSource->setChecked(true);
    for (QWidget *widget : {static_cast<QWidget *>(rbDataSource), static_cast<QWidget *>(lbDataSources),
                            static_cast<QWidget *>(rbDriver), static_cast<QWidget *>(lbDrivers)})
        layout->addWidget(widget);
    auto *form = new QFormLayout;
    edAttributes = new QLineEdit(this);
    edAttributes->setPlaceholderText(QStringLiteral("Database=...;Server=..."));
    edUser = new QLineEdit(this);
    edPassword = new TButtonedEdit(this);
    SetupPasswordRevealEdit(edPassword, DefaultImageList16x16());
    form->addRow(Localization::rsIWOdbcAttributes + QLatin1Char(':'), edAttributes);
    form->addRow(Localization::rsIWOdbcUser + QLatin1Char(':'), edUser);
    form->addRow(Localization::rsIWOdbcPassword + QLatin1Char(':'), edPassword);
    layout->addLayout(form);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btOk = new QPushButton(Localization::rsOK, this);
    btOk->setDefault(true);
    btCancel = new QPushButton(Localization::rsCancel, this);
    bottom->addWidget(btOk);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    connect(btOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    for (QRadioButton *radio : {rbDataSource, rbDriver})
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateButtons(); });
    for (QListWidget *list : {lbDataSources, lbDrivers}) {
        connect(list, &QListWidget::currentRowChanged, this, [this, list] {
            (list == lbDrivers ? rbDriver : rbDataSource)->setChecked(true);
            UpdateButtons();
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] {
            if (btOk->isEnabled())
                SetModalResult(mrOk);
        });
    }
    UpdateButtons();
}

void TOdbcSourceDialog::LoadSources()
{
    for (const bool drivers : {false, true}) {
        QListWidget *list = drivers ? lbDrivers : lbDataSources;
        list->clear();
        for (const auto &[name, description] : CoreFacade->importListOdbcSources(drivers)) {
            auto *item = new QListWidgetItem(description.isEmpty() ? name : name + QStringLiteral(" (") + description + QLatin1Char(')'), list);
            item->setData(Qt::UserRole, name);
        }
    }
    UpdateButtons();
}

QString TOdbcSourceDialog::ConnectionString() const
{
    QListWidget *list = rbDriver->isChecked() ? lbDrivers : lbDataSources;
    const QListWidgetItem *item = list->currentItem();
    return item ? ComposeConnectionString(rbDriver->isChecked(), item->data(Qt::UserRole).toString(), edAttributes->text(),
                                          edUser->text(), edPassword->text())
                : QString();
}

void TOdbcSourceDialog::UpdateButtons() { btOk->setEnabled(!ConnectionString().isEmpty()); }
