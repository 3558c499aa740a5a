#include "TovelDBNavigator.h"

#include "CCDataset.h"
#include "DataSet.h"
#include "DataViewPictures.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The text of a button whose picture is missing.
const char *const kGlyphs[NavigateBtnCount] = {"|◀", "◀", "▶", "▶|", "+", "⊕", "−", "✓", "✕", "↻", "■"};
const char *const kPictures[NavigateBtnCount] = {"DBNAV_FIRST",  "DBNAV_PRIOR",  "DBNAV_NEXT",    "DBNAV_LAST",
                                                 "DBNAV_INSERT", "DBNAV_APPEND", "DBNAV_DELETE",  "DBNAV_POST",
                                                 "DBNAV_CANCEL", "DBNAV_REFRESH", "DBNAV_STOP"};

} // namespace

// Tells the navigator of every change of its dataset that can change a
// button's state.
class TTovelDBNavigator::TNavDataLink : public TDataLink {
public:
    explicit TNavDataLink(TTovelDBNavigator *navigator) : FNavigator(navigator) {}

protected:
    void ActiveChanged() override { FNavigator->UpdateButtons(); }
    void DataSetChanged() override { FNavigator->UpdateButtons(); }
    void EditingChanged() override { FNavigator->UpdateButtons(); }

private:
    TTovelDBNavigator *FNavigator;
};

TTovelDBNavigator::TTovelDBNavigator(QWidget *parent)
    : QWidget(parent), FDataLink(std::make_unique<TNavDataLink>(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < NavigateBtnCount; ++i) {
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setFixedSize(22, 22);
        button->setText(QString::fromUtf8(kGlyphs[i]));
        layout->addWidget(button);
        FButtons[std::size_t(i)] = button;
        connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(TNavigateBtn(i)); });
    }
    layout->addStretch();
    UpdateButtons();
}

TTovelDBNavigator::~TTovelDBNavigator()
{
    FDataLink->SetDataSet(nullptr);
}

void TTovelDBNavigator::SetDataSet(TDataSet *dataSet)
{
    FDataLink->SetDataSet(dataSet);
    UpdateButtons();
}

TDataSet *TTovelDBNavigator::DataSet() const { return FDataLink->DataSet(); }

void TTovelDBNavigator::SetHints(const QStringList &hints)
{
    for (int i = 0; i < NavigateBtnCount && i < hints.size(); ++i)
        FButtons[std::size_t(i)]->setToolTip(hints[i]);
}

QStringList TTovelDBNavigator::Hints() const
{
    QStringList hints;
    for (QToolButton *button : FButtons)
        hints << button->toolTip();
    return hints;
}

void TTovelDBNavigator::SetIsFormView(bool value)
{
    FIsFormView = value;
    FButtons[nbInsert]->setVisible(!value);
    FButtons[nbAppend]->setVisible(!value);
}

void TTovelDBNavigator::SetupButtonsImage(bool dark)
{
    for (int i = 0; i < NavigateBtnCount; ++i)
        ShowBarPicture(FButtons[std::size_t(i)], QString::fromLatin1(kPictures[i]), dark);
    UpdateButtons();
}

void TTovelDBNavigator::UpdateButtons()
{
    TDataSet *dataSet = DataSet();
    const bool active = dataSet && dataSet->Active();
    const bool editing = active && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
    const bool empty = !active || dataSet->IsEmpty();
    const bool atStart = !active || dataSet->Bof() || dataSet->RecNo() <= 1;
    const bool atEnd = !active || dataSet->Eof() || dataSet->RecNo() >= dataSet->RecordCount();
    // A read-only dataset answers every change with an error: the buttons
    // that would ask for one are off.
    const bool canModify = active && dataSet->CanModify();
    const bool inserting = canModify && (dataSet->State() == dsInsert || (IsInserting && IsInserting()));
    auto *cached = dynamic_cast<TCCDataset *>(dataSet);
    // Changes kept in the dataset's cache wait for post or cancel as well.
    const bool pending =
        editing || (canModify && cached && cached->CCHandle() && cached->GetCachedUpdateContentChanged());
    FButtons[nbFirst]->setEnabled(active && !atStart);
    FButtons[nbPrior]->setEnabled(active && !atStart);
    FButtons[nbNext]->setEnabled(active && !atEnd);
    FButtons[nbLast]->setEnabled(active && !atEnd);
    FButtons[nbInsert]->setEnabled(canModify && !inserting);
    FButtons[nbAppend]->setEnabled(canModify && !inserting);
    FButtons[nbDelete]->setEnabled(canModify && !inserting && !empty);
    FButtons[nbPost]->setEnabled(canModify && pending);
    FButtons[nbCancel]->setEnabled(canModify && pending);
    FButtons[nbRefresh]->setEnabled(!inserting);
    FButtons[nbStop]->setEnabled(true);
    QPalette palette = FButtons[nbInsert]->palette();
    palette.setColor(QPalette::ButtonText, IsInserting && active && IsInserting() ? QColor(0, 120, 215)
                                                                                   : this->palette().color(QPalette::ButtonText));
    FButtons[nbInsert]->setPalette(palette);
    FButtons[nbAppend]->setPalette(palette);
}

void TTovelDBNavigator::EnableStopRefreshBtnsOnly()
{
    for (int i = 0; i < NavigateBtnCount; ++i)
        FButtons[std::size_t(i)]->setEnabled(i == nbStop || i == nbRefresh);
}

void TTovelDBNavigator::DisableBtnsExceptStopBtn()
{
    for (int i = 0; i < NavigateBtnCount; ++i)
        FButtons[std::size_t(i)]->setEnabled(i == nbStop);
}

void TTovelDBNavigator::DisableBtnsAll()
{
    for (QToolButton *button : FButtons)
        button->setEnabled(false);
}

bool TTovelDBNavigator::BtnClick(TNavigateBtn button)
{
    try {
        if (BeforeAction)
            BeforeAction(this, button);
        if (TDataSet *dataSet = DataSet(); dataSet && dataSet->Active()) {
            switch (button) {
            case nbFirst: dataSet->First(); break;
            case nbPrior: dataSet->Prior(); break;
            case nbNext: dataSet->Next(); break;
            case nbLast: dataSet->Last(); break;
            case nbInsert: dataSet->Insert(); break;
            case nbAppend: dataSet->Append(); break;
            case nbDelete: dataSet->Delete(); break;
            case nbPost:
                if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
                    dataSet->Post();
                break;
            case nbCancel: dataSet->Cancel(); break;
            case nbRefresh:
            case nbStop: break;
            }
        }
        if (AfterAction)
            AfterAction(this, button);
    } catch (const EAbort &) {
        UpdateButtons();
        return false;
    } catch (const std::exception &error) {
        UpdateButtons();
        ApplicationHandleException(error);
        return false;
    }
    UpdateButtons();
    return true;
}
