/*
 * Builds two dialogs of fixed size, one for a named query and one for a filter condition. In both,
 * FormCreate makes the controls, FormShow puts the focus where typing starts, and a button ends
 * the dialog through SetModalResult. The query dialog sends OK through btOkClick, which can
 * refuse; the condition dialog takes any text. Callers fill and read the public controls directly.
 */
#include "ImportQry.h"

#include "ImportWizardTexts.h"
#include "Localization.h"
#include "MessageDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The parent owns the button. With a width of 75, the lefts 276 and 357 used below leave 6 between
// the two buttons and 8 to the right edge of a form 440 wide.
QPushButton *dialogButton(QWidget *parent, const QString &text, int left, int top)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(left, top, 75, 25);
    return button;
}

} // namespace

TImportQryForm::TImportQryForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TImportQryForm::FormCreate()
{
    setFixedSize(440, 360);
    SetHelpKeyword(QStringLiteral("204"));
    laSourceFile = new QLabel(Localization::rsIQImportFile + QLatin1Char(':'), this);
    laSourceFile->move(8, 12);
    cbSourceFile = new QComboBox(this);
    cbSourceFile->setGeometry(8, 28, 424, 21);
    laTableName = new QLabel(Localization::rsIQQueryName + QLatin1Char(':'), this);
    laTableName->move(8, 52);
    edTableName = new QLineEdit(this);
    edTableName->setGeometry(8, 68, 424, 21);
    laQuery = new QLabel(Localization::rsIEQuery + QLatin1Char(':'), this);
    laQuery->move(8, 98);
    meQry = new QPlainTextEdit(this);
    meQry->setGeometry(8, 114, 424, 205);
    btOk = dialogButton(this, Localization::rsOK, 276, 327);
    btOk->setDefault(true);
    btCancel = dialogButton(this, Localization::rsCancel, 357, 327);
    // The order starts at the name and ends at the source file box, although that box stands at
    // the top of the form.
    setTabOrder(edTableName, meQry);
    setTabOrder(meQry, btOk);
    setTabOrder(btOk, btCancel);
    setTabOrder(btCancel, cbSourceFile);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// A caller may disable the name edit before showing the dialog. A disabled widget cannot take the
// focus, so it goes to the query text then.
void TImportQryForm::FormShow()
{
    if (edTableName->isEnabled())
        edTableName->setFocus();
    else
        meQry->setFocus();
}

// An early return sets no modal result, so the dialog stays open with the text kept. The name is
// checked even when its edit is disabled, so a caller that disables it must fill it first.
void TImportQryForm::btOkClick()
{
    // Blanks count as text: the source decides what it accepts.
    if (edTableName->text().isEmpty() || meQry->toPlainText().isEmpty()) {
        ShowMessageWithIcon(Localization::rsIQNameAndQueryNeeded, 32516);
        return;
    }
    SetModalResult(mrOk);
}

TImportConditionQryForm::TImportConditionQryForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TImportConditionQryForm::FormCreate()
{
    setFixedSize(440, 320);
    SetHelpKeyword(QStringLiteral("207"));
    laWhereCondition = new QLabel(Localization::rsICWhereCondition + QLatin1Char(':'), this);
    laWhereCondition->move(8, 12);
    // OK does not check this text, so a dialog left untouched returns just the opening keyword
    // unless the caller has replaced it.
    meConditionQry = new QPlainTextEdit(QStringLiteral("WHERE "), this);
    meConditionQry->setGeometry(8, 38, 424, 241);
    btOk = dialogButton(this, Localization::rsOK, 276, 287);
    btOk->setDefault(true);
    btCancel = dialogButton(this, Localization::rsCancel, 357, 287);
    connect(btOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TImportConditionQryForm::FormShow() { meConditionQry->setFocus(); }
