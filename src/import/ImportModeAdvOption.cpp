/*
 * Builds a dialog whose check boxes stand in one column and places them by which rows are hidden.
 * FormCreate makes every control, connects the toggles and buttons, and ends in UpdateLayout,
 * which gives the rows their heights on the form. The two click handlers form a chain: the
 * extended-insert box governs the size box, and the size box governs the edit and its unit label.
 * Lengths are written unscaled and go through GetScaledValue where they are used.
 */
#include "ImportModeAdvOption.h"

#include "ImportWizardTexts.h"
#include "Localization.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Unscaled lengths for all eight rows. The last row starts at 24 + 7 * 26 = 206 and, being 17
// high, ends at 223, above the buttons at 266 - 33 = 233. A ninth row needs a larger ClientHeight.
constexpr int ClientWidth = 360, ClientHeight = 266, RowPitch = 26, FirstRow = 24;

} // namespace

TImportModeAdvOptionForm::TImportModeAdvOptionForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TImportModeAdvOptionForm::FormCreate()
{
    using namespace Localization;
    setFixedSize(GetScaledValue(ClientWidth), GetScaledValue(ClientHeight));
    SetHelpKeyword(QStringLiteral("208"));
    // The boxes start at y 0. UpdateLayout sets only their y later and keeps the x given here, so
    // an indent is chosen in this call.
    const auto check = [this](const QString &text, int left, int width) {
        auto *box = new QCheckBox(text, this);
        box->resize(GetScaledValue(width), GetScaledValue(17));
        box->move(GetScaledValue(left), 0);
        return box;
    };
    ckUseExtendedInsert = check(rsIMAUseExtendedInsert, 8, 225);
    ckUseExtendedInsertMaxStatementSize = check(rsIMAMaxStatementSize + QLatin1Char(':'), 19, 220);
    edMaxStatementSize = new QLineEdit(this);
    edMaxStatementSize->resize(GetScaledValue(70), GetScaledValue(21));
    laMaxStatementUnit = new QLabel(QStringLiteral("KB"), this);
    ckUseEmptyStrAsNull = check(rsIMAUseEmptyStrAsNull, 8, 225);
    ckIgnoreFKeyConstraint = check(rsIMAIgnoreFKeyConstraint, 8, 225);
    ckContinueOnErr = check(rsIWContinueOnError, 8, 225);
    ckContinueOnErr->setChecked(true);
    ckIncludeUniqueIndexFKey = check(rsIMAIncludeUniqueIndexFKey, 8, 225);
    ckCreateAutoInc = check(rsIMACreateAutoInc, 8, 225);
    ckImportDeletedRecord = check(rsIMAImportDeletedRecord, 8, 225);
    btOk = new QPushButton(rsOK, this);
    btOk->setDefault(true);
    btCancel = new QPushButton(rsCancel, this);
    for (QPushButton *button : {btOk, btCancel})
        button->resize(GetScaledValue(75), GetScaledValue(25));
    // setTabOrder links two widgets at a time, so the loop chains neighbours of this list. A new
    // control gets its place in the tab order by its place here.
    QWidget *order[] = {ckUseExtendedInsert,    ckUseExtendedInsertMaxStatementSize, edMaxStatementSize,
                        ckUseEmptyStrAsNull,    ckIgnoreFKeyConstraint,             ckContinueOnErr,
                        ckIncludeUniqueIndexFKey, ckCreateAutoInc,                  ckImportDeletedRecord,
                        btOk,                   btCancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // A state set by the caller follows the same rules as a click.
    connect(ckUseExtendedInsert, &QCheckBox::toggled, this, [this] { ckUseExtendedInsertClick(); });
    connect(ckUseExtendedInsertMaxStatementSize, &QCheckBox::toggled, this,
            [this] { ckUseExtendedInsertMaxStatementSizeClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    UpdateLayout();
}

void TImportModeAdvOptionForm::ckUseExtendedInsertClick()
{
    const bool extended = ckUseExtendedInsert->isChecked();
    ckUseExtendedInsertMaxStatementSize->setEnabled(extended);
    if (!extended)
        ckUseExtendedInsertMaxStatementSize->setChecked(false);
    // Unchecking the size box above already runs this handler through toggled, but toggled is not
    // sent when the box was unchecked before. The direct call covers that case, and running it
    // twice changes nothing.
    ckUseExtendedInsertMaxStatementSizeClick();
}

void TImportModeAdvOptionForm::ckUseExtendedInsertMaxStatementSizeClick()
{
    const bool sized = ckUseExtendedInsertMaxStatementSize->isChecked();
    // Disabling leaves the typed size in the edit, so a caller must look at the box before it uses
    // the number.
    edMaxStatementSize->setEnabled(sized);
    laMaxStatementUnit->setEnabled(sized);
}

void TImportModeAdvOptionForm::UpdateLayout()
{
    int y = FirstRow, gap = 0;
    for (QCheckBox *row : {ckUseExtendedInsert, ckUseExtendedInsertMaxStatementSize, ckUseEmptyStrAsNull,
                           ckIgnoreFKeyConstraint, ckContinueOnErr, ckIncludeUniqueIndexFKey, ckCreateAutoInc,
                           ckImportDeletedRecord}) {
        // isHidden is true only for a row hidden explicitly. isVisible would be false for every
        // row until the dialog is shown, and the layout has to work before that.
        if (row->isHidden()) {
            gap += RowPitch;
            continue;
        }
        row->move(row->x(), GetScaledValue(y));
        // The edit and the unit move with their box. The edit is 21 high against the box's 17, so
        // starting 2 higher centres it on the row.
        if (row == ckUseExtendedInsertMaxStatementSize) {
            edMaxStatementSize->move(GetScaledValue(245), GetScaledValue(y - 2));
            laMaxStatementUnit->move(GetScaledValue(320), GetScaledValue(y + 2));
        }
        y += RowPitch;
    }
    // Two hidden rows give a gap of 52 and a height of 266 - 52 = 214. The buttons are placed from
    // this height, so they stay at the bottom edge.
    const int height = GetScaledValue(ClientHeight - gap);
    setFixedSize(GetScaledValue(ClientWidth), height);
    btOk->move(GetScaledValue(196), height - GetScaledValue(33));
    btCancel->move(GetScaledValue(277), height - GetScaledValue(33));
}
