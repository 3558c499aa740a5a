/*
 * Lets the user describe an AI fill of a table: fields to read, records to update or a number to
 * insert, instructions and fields to write. The choices go from the controls into a user info
 * record handed in by the host, and SaveToDirtyQuery packs them with the request into the query's
 * extra info; ObjectToControl takes the way back, with FLoading set so that loading does not count
 * as an edit. Edits end in ControlChange, which refreshes the warning pictures, and
 * CheckAllowAskAI refuses to go on while one of them shows. The row helpers write and check texts
 * such as 1-3,5.
 */
#include "AIAssistantQueryDesignFormTableView.h"

#include "AIAssistantChatAttachmentBubble.h"
#include "AIAssistantComboBox.h"
#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryPanelTableView.h"
#include "AIAssistantQueryWidgets.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "CONotificationCenter.h"
#include "ColumnsPopupEditForm.h"
#include "DarkTheme.h"
#include "KorMiscAIQueryLists.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "TextHintMemo.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <tuple>

using namespace libkorInterface;

namespace {

// Finds the first entry equal to AText without regard to case, or gives -1. Field names go through
// it, so Price and PRICE count as the same field in the lists.
int indexOfText(const QStringList &AList, const QString &AText)
{
    for (qsizetype i = 0; i < AList.size(); ++i)
        if (AList.at(i).compare(AText, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Removes at most one entry and does nothing when the name is absent. If a name were listed twice,
// the second entry would stay, so the lists are expected to hold each name once.
void removeFirst(QStringList &AList, const QString &AText)
{
    const int at = indexOfText(AList, AText);
    if (at >= 0)
        AList.removeAt(at);
}

// A number as a 32-bit signed integer; false past the range.
bool toInt32(const QString &AText, int &AValue)
{
    bool ok = false;
    // The text is parsed as 64 bits first, so that 2147483648, one past the 32-bit range, is seen
    // and refused instead of wrapping. A number too long even for 64 bits fails in toLongLong.
    // Only the upper bound is tested, because the callers pass text that a pattern has already
    // limited to digits.
    const qlonglong value = AText.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        return false;
    // AValue is written only on success; after a refusal the caller's variable keeps what it held.
    AValue = int(value);
    return true;
}

// Makes one of the three warning pictures, hidden at first. Its "armed" property starts false, and
// WarningQuiet reads it to keep a new form from complaining about parts the user has not reached
// yet.
QLabel *warningPicture(QWidget *AParent)
{
    auto *picture = new QLabel(AParent);
    picture->setPixmap(AParent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    picture->setFixedSize(16, 16);
    picture->setProperty("armed", false);
    picture->hide();
    return picture;
}

} // namespace

// ---- The context record ---------------------------------------------------------------

bool TAIAssistantQueryUserInfo_TableView::Assign(const TAIAssistantQueryUserInfo *ASource)
{
    // A source of another flavour leaves the table fields as they are; the base class still takes
    // over its own part below and decides the result.
    if (const auto *source = dynamic_cast<const TAIAssistantQueryUserInfo_TableView *>(ASource)) {
        CMDataset = source->CMDataset;
        CMSchema = source->CMSchema;
        FieldList = source->FieldList;
        TargetFieldList = source->TargetFieldList;
        RefFieldList = source->RefFieldList;
        RowsStr = source->RowsStr;
        CustomRowsStr = source->CustomRowsStr;
        IsInsert = source->IsInsert;
        IsFullRowSelection = source->IsFullRowSelection;
        OnUpdateSelectedColsRows = source->OnUpdateSelectedColsRows;
    }
    return TAIAssistantQueryUserInfo::Assign(ASource);
}

std::unique_ptr<TAIAssistantQueryUserInfo> TAIAssistantQueryUserInfo_TableView::Clone() const
{
    // The copy is made with the copy constructor, so a field added to the class is cloned by
    // itself, while Assign has to be extended by hand. The caller owns the result.
    return std::unique_ptr<TAIAssistantQueryUserInfo>(new TAIAssistantQueryUserInfo_TableView(*this));
}

// ---- Row lists ------------------------------------------------------------------------

QString RowNumbersToText(const QList<int> &ARowNumbers)
{
    // Sorts the numbers and joins neighbours into ranges. For 5, 1, 2, 3, 8, 7, 5 the sorted list
    // is 1, 2, 3, 5, 5, 7, 8 and the text is 1-3,5,7,8. An empty list gives an empty text.
    if (ARowNumbers.isEmpty())
        return QString();
    QList<int> rows = ARowNumbers;
    std::sort(rows.begin(), rows.end());
    QStringList items;
    // Writes one finished run. A run of two becomes two single numbers, and only three or more
    // become a range. A single row is never written as 5-5, which IsValidRowsText would refuse.
    const auto close = [&](int AFirst, int ALast) {
        if (AFirst == ALast)
            items << QString::number(AFirst);
        else if (ALast == AFirst + 1)
            items << QString::number(AFirst) << QString::number(ALast);
        else
            items << QString::number(AFirst) + QLatin1Char('-') + QString::number(ALast);
    };
    int first = rows.first(), last = rows.first();
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // A repeated number counts as part of the run, so duplicates vanish instead of starting a
        // run of their own.
        if (rows.at(i) == last || rows.at(i) == last + 1) {
            last = rows.at(i);
            continue;
        }
        close(first, last);
        first = last = rows.at(i);
    }
    // The loop closes a run only when the next one begins, so the last run is still open here.
    close(first, last);
    return items.join(QLatin1Char(','));
}

// Checks typed row text in two ways: a single count for inserting, or a list of numbers and ranges
// for updating. A limit of zero or less means no upper bound. Order and overlap do not matter, so
// 5,1-3,2 passes.
bool IsValidRowsText(const QString &AText, int ARowLimit, bool ASingleNumber)
{
    QString text = AText;
    // Strips spaces and control characters from both ends, such as a line break that came along
    // with pasted text. Text that holds nothing else counts as empty and is invalid.
    while (!text.isEmpty() && (text.front().isSpace() || text.front().category() == QChar::Other_Control))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back().isSpace() || text.back().category() == QChar::Other_Control))
        text.chop(1);
    if (text.isEmpty())
        return false;
    const bool bounded = ARowLimit > 0;
    if (ASingleNumber) {
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        int value = 0;
        return digits.match(text).hasMatch() && toInt32(text, value) && value >= 1 && (!bounded || value <= ARowLimit);
    }
    // The first pattern judges the shape of the whole text, the second then picks out the items
    // for the number checks. Spaces may stand around a comma but not around a hyphen: "1-3 , 5"
    // fits, "1 - 3" and "1,,2" do not.
    static const QRegularExpression list(QStringLiteral("^\\d+(-\\d+)?(\\s*,\\s*\\d+(-\\d+)?)*$"));
    static const QRegularExpression item(QStringLiteral("(\\d+)(-(\\d+))?"));
    if (!list.match(text).hasMatch())
        return false;
    for (auto at = item.globalMatch(text); at.hasNext();) {
        const QRegularExpressionMatch match = at.next();
        int first = 0;
        // Rows count from 1, so a 0 fails here, as does a number beyond 32 bits.
        if (!toInt32(match.captured(1), first) || first < 1)
            return false;
        if (match.captured(3).isEmpty()) {
            if (bounded && first > ARowLimit)
                return false;
            continue;
        }
        int last = 0;
        // A range must rise: with a limit of 10, 2-4 passes, while 4-2, 4-4 and 8-11 are refused.
        // Since the end is larger than the start, checking the end against the limit covers both.
        if (!toInt32(match.captured(3), last) || first >= last || (bounded && last > ARowLimit))
            return false;
    }
    return true;
}

// ---- The form -----------------------------------------------------------------------

TAIAssistantQueryDesignForm_TableView::TAIAssistantQueryDesignForm_TableView(QWidget *AOwner)
    : TAIAssistantQueryDesignForm(AOwner)
{
    FUseCase = AIAssistantQueryUseCaseTableView;
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(4);
    // The sections add themselves to the column in call order, which is their order on screen.
    // ApplyTexts has to follow them all, since it sets texts on controls from every section and
    // arranges the records row.
    BuildTitleRow(column);
    BuildSourceSection(column);
    BuildRecordsSection(column);
    BuildInstructionsSection(column);
    BuildTargetSection(column);
    ApplyTexts();

    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCMOptionsChanged"),
                                        QStringLiteral("CMOptionsChanged"), nullptr, nullptr);
}

// Title and configuration.
void TAIAssistantQueryDesignForm_TableView::BuildTitleRow(QVBoxLayout *column)
{
    auto *title = new QHBoxLayout;
    laTitle = new QLabel(this);
    QFont big = laTitle->font();
    big.setPointSizeF(big.pointSizeF() + 2);
    laTitle->setFont(big);
    // The configuration keeps a gap to the title and to the collapse button.
    title->setSpacing(ScaleValue(8));
    title->addWidget(laTitle);
    title->addStretch(1);
    // The configuration box, the collapse button and the request box belong to the base class;
    // this form only gives them a place and shows them.
    title->addWidget(cbConfig);
    title->addWidget(btExpandCollapse);
    cbConfig->show();
    btExpandCollapse->show();
    column->addLayout(title);
    column->addSpacing(8);
}

// Reference fields.
void TAIAssistantQueryDesignForm_TableView::BuildSourceSection(QVBoxLayout *column)
{
    auto *sourceHead = new QHBoxLayout;
    laSource = new QLabel(this);
    imgSourceInfo = new QLabel(this);
    imgSourceInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    sourceHead->addWidget(laSource);
    sourceHead->addWidget(imgSourceInfo);
    sourceHead->addStretch(1);
    column->addLayout(sourceHead);
    btSource = new QPushButton(this);
    btSource->setFixedWidth(180);
    // The large button and the small plus button open the same picker. Each passes itself as the
    // anchor, because only one of them is on screen at a time and the picker opens below it.
    connect(btSource, &QPushButton::clicked, this, [this] { btAddSourceClick(btSource); });
    plSourceBubble = new QWidget(this);
    auto *sourceRow = new QHBoxLayout(plSourceBubble);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    btAddSource = new QToolButton(plSourceBubble);
    btAddSource->setText(QStringLiteral("+"));
    btAddSource->setAutoRaise(true);
    connect(btAddSource, &QToolButton::clicked, this, [this] { btAddSourceClick(btAddSource); });
    sourceRow->addWidget(btAddSource);
    sourceRow->addStretch(1);
    // The bubble row starts hidden and the large button visible, which is the state for an empty
    // list. LayoutBubbles switches between the two from then on.
    plSourceBubble->hide();
    column->addWidget(btSource, 0, Qt::AlignLeft);
    column->addWidget(plSourceBubble);
    column->addSpacing(8);
}

// Records.
void TAIAssistantQueryDesignForm_TableView::BuildRecordsSection(QVBoxLayout *column)
{
    auto *modes = new QHBoxLayout;
    rbUpdateRecords = new QRadioButton(this);
    rbInsertRecords = new QRadioButton(this);
    rbUpdateRecords->setChecked(true);
    modes->addWidget(rbUpdateRecords);
    modes->addSpacing(40);
    modes->addWidget(rbInsertRecords);
    modes->addStretch(1);
    // clicked comes only from the user, not from setChecked. Code that sets a radio button itself,
    // as ObjectToControl does, must therefore bring the row and the stored choice up to date
    // afterwards.
    connect(rbUpdateRecords, &QRadioButton::clicked, this, [this] { RecordsModeClick(); });
    connect(rbInsertRecords, &QRadioButton::clicked, this, [this] { RecordsModeClick(); });
    column->addLayout(modes);
    auto *records = new QHBoxLayout;
    laRecords = new QLabel(this);
    cbRecords = new QComboBox(this);
    cbRecords->setFixedWidth(240);
    edCustom = new QLineEdit(this);
    edCustom->setFixedWidth(160);
    edCustom->hide();
    btSyncRecords = new QToolButton(this);
    btSyncRecords->setAutoRaise(true);
    btSyncRecords->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btSyncRecords->setFixedSize(23, 22);
    btSyncRecords->hide();
    edInsertRecords = new QLineEdit(this);
    edInsertRecords->setFixedWidth(120);
    imgRecordsWarning = warningPicture(this);
    for (QWidget *control : {static_cast<QWidget *>(laRecords), static_cast<QWidget *>(cbRecords),
                             static_cast<QWidget *>(edCustom), static_cast<QWidget *>(btSyncRecords),
                             static_cast<QWidget *>(edInsertRecords), static_cast<QWidget *>(imgRecordsWarning)})
        records->addWidget(control);
    records->addStretch(1);
    column->addLayout(records);
    // activated likewise reports only a choice made by the user, so setCurrentIndex has to be
    // followed by a call to cbRecordsChange. textChanged of the two edit boxes also fires on
    // setText, so text set by code reaches the user info record through the same handlers as typed
    // text.
    connect(cbRecords, &QComboBox::activated, this, [this] { cbRecordsChange(cbRecords); });
    connect(edCustom, &QLineEdit::textChanged, this, [this] { edCustomChange(); });
    connect(edInsertRecords, &QLineEdit::textChanged, this, [this] { edInsertRecordsChange(); });
    connect(btSyncRecords, &QToolButton::clicked, this, [this] { SyncRecordsClick(); });
    column->addSpacing(8);
}

// Instructions.
void TAIAssistantQueryDesignForm_TableView::BuildInstructionsSection(QVBoxLayout *column)
{
    auto *instructionHead = new QHBoxLayout;
    laInstructions = new QLabel(this);
    imgInstructionsWarning = warningPicture(this);
    instructionHead->addWidget(laInstructions);
    instructionHead->addWidget(imgInstructionsWarning);
    instructionHead->addStretch(1);
    column->addLayout(instructionHead);
    meRequest->setFrameShape(QFrame::StyledPanel);
    meRequest->show();
    // The request box is the one widget in the column with a stretch factor, so it takes the
    // height left over when the form grows.
    column->addWidget(meRequest, 1);
    column->addSpacing(8);
}

// Destination fields, the last section.
void TAIAssistantQueryDesignForm_TableView::BuildTargetSection(QVBoxLayout *column)
{
    auto *targetHead = new QHBoxLayout;
    laTarget = new QLabel(this);
    ImgTargetWarning = warningPicture(this);
    targetHead->addWidget(laTarget);
    targetHead->addWidget(ImgTargetWarning);
    targetHead->addStretch(1);
    column->addLayout(targetHead);
    btTarget = new QPushButton(this);
    btTarget->setFixedWidth(180);
    connect(btTarget, &QPushButton::clicked, this, [this] { btAddTargetClick(btTarget); });
    plTargetBubble = new QWidget(this);
    auto *targetRow = new QHBoxLayout(plTargetBubble);
    targetRow->setContentsMargins(0, 0, 0, 0);
    btAddTarget = new QToolButton(plTargetBubble);
    btAddTarget->setText(QStringLiteral("+"));
    btAddTarget->setAutoRaise(true);
    connect(btAddTarget, &QToolButton::clicked, this, [this] { btAddTargetClick(btAddTarget); });
    targetRow->addWidget(btAddTarget);
    targetRow->addStretch(1);
    plTargetBubble->hide();
    column->addWidget(btTarget, 0, Qt::AlignLeft);
    column->addWidget(plTargetBubble);
}

// Texts.
void TAIAssistantQueryDesignForm_TableView::ApplyTexts()
{
    laTitle->setText(Localization::rsAIFillTitle);
    laSource->setText(Localization::rsAIFillReferencedFields + QLatin1Char(':'));
    laRecords->setText(Localization::rsAIFillNumberOfRecords + QLatin1Char(':'));
    laInstructions->setText(Localization::rsAIFillInstructions + QLatin1Char(':'));
    laTarget->setText(Localization::rsAIFillDestinationFields + QLatin1Char(':'));
    btSource->setText(Localization::rsAIFillChooseReferenced);
    btTarget->setText(Localization::rsAIFillChooseDestination);
    rbUpdateRecords->setText(Localization::rsAIFillUpdateRecords);
    rbInsertRecords->setText(Localization::rsAIFillInsertRecords);
    btSyncRecords->setToolTip(Localization::rsAIFillSyncHint);
    imgSourceInfo->setToolTip(Localization::rsAIFillSourceInfo);
    imgInstructionsWarning->setToolTip(Localization::rsAIFillInstructionRequired);
    edCustom->setPlaceholderText(Localization::rsAIFillCustomHint);
    meRequest->SetTextHint(Localization::rsAIFillInstructionsHint);
    // Each entry carries its records type as item data. RecordsType and SetRecordsType go by that
    // data and not by position, so the entries can be reordered, though index 0 is the initial
    // choice.
    cbRecords->addItem(Localization::rsAIFillRecordsAll, int(artAll));
    cbRecords->addItem(Localization::rsAIFillRecordsSelection, int(artSelection));
    cbRecords->addItem(Localization::rsAIFillRecordsCustom, int(artCustom));
    cbRecords->setCurrentIndex(0);
    ArrangeRecordsRow(false);
}

TAIAssistantQueryDesignForm_TableView::~TAIAssistantQueryDesignForm_TableView()
{
    // The notification centre must forget the form before it is gone, or a later options change
    // would reach a destroyed object.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // The query only refers to its extra info, so the last variant stored by SaveToDirtyQuery is
    // released here. One that came with the query was never recorded in FOwnExtraInfo and is left
    // alone.
    if (FOwnExtraInfo && CoreFacade)
        CoreFacade->variantDelete(FOwnExtraInfo);
}

TAITableViewRecordsType TAIAssistantQueryDesignForm_TableView::RecordsType() const
{
    // With nothing selected in the box the answer is artAll, the same as its first entry.
    return cbRecords->currentIndex() < 0 ? artAll : TAITableViewRecordsType(cbRecords->currentData().toInt());
}

void TAIAssistantQueryDesignForm_TableView::SetRecordsType(TAITableViewRecordsType AType)
{
    cbRecords->setCurrentIndex(cbRecords->findData(int(AType)));
    // Needed because setCurrentIndex does not raise activated: this call lays out the row, stores
    // the choice and reports the change.
    cbRecordsChange(cbRecords);
}

// ---- Field choice ---------------------------------------------------------------------

void TAIAssistantQueryDesignForm_TableView::btAddSourceClick(QWidget *AAnchor) { OpenFieldPicker(AAnchor, false); }

void TAIAssistantQueryDesignForm_TableView::btAddTargetClick(QWidget *AAnchor) { OpenFieldPicker(AAnchor, true); }

// Opens the field list below AAnchor for either the destination or the reference fields. The
// picker only reports marks; the lists, the bubbles and the change state are kept by this form's
// handlers. Without a user info record there are no fields to offer.
void TAIAssistantQueryDesignForm_TableView::OpenFieldPicker(QWidget *AAnchor, bool ADestination)
{
    if (!FUserInfo_TableView)
        return;
    // A picker from an earlier click is replaced, since its callbacks are bound to the kind of
    // field it was opened for.
    if (FPicker)
        FPicker->deleteLater();
    FPicker = new TColumnsPopupEditForm(this);
    FPicker->OnFieldPickerCheckChanged = [this, ADestination](const QString &AName, bool AChecked) {
        if (ADestination)
            DestinationFieldCheckChanged(AName, AChecked);
        else
            ReferenceFieldCheckChanged(AName, AChecked);
    };
    FPicker->OnFieldPickerCheckAllChanged = [this, ADestination](bool AChecked) {
        if (ADestination)
            DestinationFieldCheckAllChanged(AChecked);
        else
            ReferenceFieldCheckAllChanged(AChecked);
    };
    if (ADestination)
        FPicker->OnFieldPickerMenuPopup = [this](QMenu *AMenu) {
            if (!AMenu->actions().isEmpty())
                AMenu->addSeparator();
            QAction *same = AMenu->addAction(Localization::rsAIFillSameAsReferenced);
            // The menu action can outlive the picker. The guarded pointer then becomes null, and
            // SelectSameAsReferencedFields changes only the lists and bubbles.
            QPointer<TColumnsPopupEditForm> picker = FPicker;
            connect(same, &QAction::triggered, this, [this, picker] { SelectSameAsReferencedFields(picker); });
        };
    const QStringList &chosen = ADestination ? FUserInfo_TableView->TargetFieldList : FUserInfo_TableView->RefFieldList;
    QList<bool> checked;
    // Builds one mark per table field, in the same order. With the fields id, name, price and NAME
    // chosen, the marks are false, true, false.
    for (const QString &name : std::as_const(FUserInfo_TableView->FieldList))
        checked << (indexOfText(chosen, name) >= 0);
    FPicker->PrepareShow(FUserInfo_TableView->FieldList, checked);
    const QPoint at = AAnchor->mapToGlobal(QPoint(0, AAnchor->height()));
    FPicker->Popup(at.x(), at.y());
}

// Takes one mark from the picker, or one name from loading or from the host's selection, into the
// list and its bubble. The name is appended without a search for duplicates, so the same name must
// not be reported as checked twice in a row.
void TAIAssistantQueryDesignForm_TableView::ReferenceFieldCheckChanged(const QString &AFieldName, bool AChecked)
{
    if (!FUserInfo_TableView)
        return;
    if (AChecked)
        FUserInfo_TableView->RefFieldList.append(AFieldName);
    else
        removeFirst(FUserInfo_TableView->RefFieldList, AFieldName);
    UpdateFieldBubble(FAttachButtonList, AFieldName, AChecked);
    // A changed reference is a change of the query too, so that closing
    // asks before it is lost.
    if (!FLoading)
        ControlChange(nullptr);
}

void TAIAssistantQueryDesignForm_TableView::ReferenceFieldCheckAllChanged(bool AChecked)
{
    if (!FUserInfo_TableView)
        return;
    // The list is rebuilt from the table's fields, so after checking everything it stands in table
    // order and not in the order of earlier clicks. The change is reported once, after the loop.
    FUserInfo_TableView->RefFieldList.clear();
    for (const QString &name : std::as_const(FUserInfo_TableView->FieldList)) {
        if (AChecked)
            FUserInfo_TableView->RefFieldList.append(name);
        UpdateFieldBubble(FAttachButtonList, name, AChecked);
    }
    if (!FLoading)
        ControlChange(nullptr);
}

void TAIAssistantQueryDesignForm_TableView::DestinationFieldCheckChanged(const QString &AFieldName, bool AChecked)
{
    if (!FUserInfo_TableView)
        return;
    // As for a reference field, the name is appended without a search, so callers that load a
    // whole list clear it first.
    if (AChecked)
        FUserInfo_TableView->TargetFieldList.append(AFieldName);
    else
        removeFirst(FUserInfo_TableView->TargetFieldList, AFieldName);
    UpdateFieldBubble(FTargetButtonList, AFieldName, AChecked);
    ControlChange(nullptr);
}

void TAIAssistantQueryDesignForm_TableView::DestinationFieldCheckAllChanged(bool AChecked)
{
    if (!FUserInfo_TableView)
        return;
    FUserInfo_TableView->TargetFieldList.clear();
    for (const QString &name : std::as_const(FUserInfo_TableView->FieldList)) {
        if (AChecked)
            FUserInfo_TableView->TargetFieldList.append(name);
        UpdateFieldBubble(FTargetButtonList, name, AChecked);
        ControlChange(nullptr);
    }
}

// Makes the destination fields equal to the reference fields and brings an open picker in line.
// With references A and B and marks on B and C, C is unchecked, A and B are checked, and the
// destination list becomes A, B.
void TAIAssistantQueryDesignForm_TableView::SelectSameAsReferencedFields(TColumnsPopupEditForm *APicker)
{
    if (!FUserInfo_TableView)
        return;
    FUserInfo_TableView->TargetFieldList.clear();
    ClearFieldBubbles(FTargetButtonList);
    // The picker's marks follow without reporting back: each name is taken
    // once, here.
    std::function<void(const QString &, bool)> report;
    // The callback is swapped out for the time of the marking. Left in place, checking A would run
    // DestinationFieldCheckChanged and append A once there and once more in the loop below.
    if (APicker)
        std::swap(report, APicker->OnFieldPickerCheckChanged);
    const QStringList references = FUserInfo_TableView->RefFieldList;
    if (APicker)
        for (const QString &name : APicker->CheckedItems())
            if (indexOfText(references, name) < 0)
                APicker->UncheckItem(name);
    for (const QString &name : references) {
        if (APicker)
            APicker->CheckItem(name);
        FUserInfo_TableView->TargetFieldList.append(name);
        UpdateFieldBubble(FTargetButtonList, name, true);
    }
    // The second swap puts the callback back, so later clicks in the still open picker are taken
    // again. No path may leave the function between the two swaps.
    if (APicker)
        std::swap(report, APicker->OnFieldPickerCheckChanged);
    ControlChange(nullptr);
}

void TAIAssistantQueryDesignForm_TableView::AttachButtonDetachClick(QObject *Sender)
{
    auto *bubble = qobject_cast<TAIAssistantChatAttachmentBubble *>(Sender);
    if (!bubble || !FUserInfo_TableView)
        return;
    // The caption is copied before the bubble is removed, as it is still needed for the lists.
    // Which list holds the bubble tells whether it stands for a destination or a reference field.
    const QString caption = bubble->AttachFormInfo.BubbleCaption;
    if (FTargetButtonList.contains(bubble)) {
        removeFirst(FUserInfo_TableView->TargetFieldList, caption);
        UpdateFieldBubble(FTargetButtonList, caption, false);
    } else if (FAttachButtonList.contains(bubble)) {
        removeFirst(FUserInfo_TableView->RefFieldList, caption);
        UpdateFieldBubble(FAttachButtonList, caption, false);
    } else {
        return;
    }
    ControlChange(nullptr);
}

// Brings one bubble in line with AVisible: an existing one is shown or removed, a missing one is
// created or nothing happens. It changes only the bubbles; the name lists are the caller's job.
void TAIAssistantQueryDesignForm_TableView::UpdateFieldBubble(QList<TAIAssistantChatAttachmentBubble *> &AList,
                                                              const QString &AFieldName, bool AVisible)
{
    TAIAssistantChatAttachmentBubble *found = nullptr;
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(AList))
        if (bubble->AttachFormInfo.BubbleCaption == AFieldName) {
            found = bubble;
            break;
        }
    if (found && AVisible) {
        found->show();
        return;
    }
    if (found) {
        AList.removeOne(found);
        // Deletion has to wait for the event loop, since the call may come from this bubble's own
        // detach click. Hiding it at once keeps it from standing in the row until then.
        found->deleteLater();
        found->hide();
        LayoutBubbles();
        return;
    }
    if (!AVisible)
        return;
    // The panel is chosen by the address of the list, so callers must pass the member list itself;
    // a copy of the destination list would put its bubbles among the reference fields.
    QWidget *panel = &AList == &FTargetButtonList ? plTargetBubble : plSourceBubble;
    auto *bubble = new TAIAssistantChatAttachmentBubble(panel);
    bubble->hide();
    bubble->AttachFormInfo.Init();
    bubble->AttachFormInfo.BubbleCaption = AFieldName;
    bubble->AttachFormInfo.FormServiceHandle = CSFormHandle();
    bubble->SetChecked(true);
    // The click goes by bubble and not by name, so the handler can look up which of the two lists
    // it sits in even if both hold the same field.
    bubble->OnDetachClick = [this, bubble](QObject *) { AttachButtonDetachClick(bubble); };
    bubble->SetupControls();
    // The bubble sizes itself to its caption; the row keeps that size.
    bubble->setFixedSize(bubble->size());
    AList.append(bubble);
    // Inserts the new bubble before the plus button and, for the first one, swaps the large button
    // for the bubble row.
    LayoutBubbles();
}

void TAIAssistantQueryDesignForm_TableView::ClearFieldBubbles(QList<TAIAssistantChatAttachmentBubble *> &AList)
{
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(AList)) {
        bubble->hide();
        bubble->deleteLater();
    }
    // The list is emptied before the layout call, so that LayoutBubbles does not show the bubbles
    // again and brings the large button back.
    AList.clear();
    LayoutBubbles();
}

void TAIAssistantQueryDesignForm_TableView::LayoutBubbles()
{
    // The bubbles in list order, then the add button.
    for (auto [panel, list, add] : {std::tuple{plSourceBubble, &FAttachButtonList, btAddSource},
                                    std::tuple{plTargetBubble, &FTargetButtonList, btAddTarget}}) {
        auto *row = static_cast<QHBoxLayout *>(panel->layout());
        for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(*list)) {
            // Taking each bubble out and putting it in just before the plus button restores list
            // order whatever the row held. With A, B, plus in the row, moving A gives B, A, plus,
            // and moving B then gives A, B, plus.
            row->removeWidget(bubble);
            row->insertWidget(row->indexOf(add), bubble);
            bubble->show();
        }
        panel->setVisible(!list->isEmpty());
    }
    btSource->setVisible(FAttachButtonList.isEmpty());
    btTarget->setVisible(FTargetButtonList.isEmpty());
}

// ---- Records --------------------------------------------------------------------------

void TAIAssistantQueryDesignForm_TableView::cbRecordsChange(QObject *Sender)
{
    // Inserting counts as artAll here, whatever the hidden drop-down still holds, so the host is
    // not asked for its selection in that mode.
    const TAITableViewRecordsType type = rbUpdateRecords->isChecked() ? RecordsType() : artAll;
    ArrangeRecordsRow(true);
    StoreRecordsChoice();
    if (!FLoading)
        ControlChange(Sender);
    BuildRequestSuggestions();
    // The host's callback comes last, when the row is laid out and the choice is stored. It is not
    // held back by FLoading, so a form that loads with the selection choice calls it too.
    if (type == artSelection && FUserInfo_TableView && FUserInfo_TableView->OnUpdateSelectedColsRows)
        FUserInfo_TableView->OnUpdateSelectedColsRows(this, false);
}

void TAIAssistantQueryDesignForm_TableView::StoreRecordsChoice()
{
    if (!FUserInfo_TableView)
        return;
    const TAITableViewRecordsType type = rbUpdateRecords->isChecked() ? RecordsType() : artAll;
    FUserInfo_TableView->IsInsert = rbInsertRecords->isChecked();
    // One text serves both modes: the count when inserting, the row list for selection and custom,
    // and nothing for all records. ObjectToControl relies on the last case and reads an empty text
    // as all.
    FUserInfo_TableView->RowsStr = FUserInfo_TableView->IsInsert                      ? edInsertRecords->text()
                                   : type == artSelection || type == artCustom ? edCustom->text()
                                                                               : QString();
}

void TAIAssistantQueryDesignForm_TableView::RecordsModeClick()
{
    ArrangeRecordsRow(true);
    cbRecordsChange(nullptr);
}

void TAIAssistantQueryDesignForm_TableView::SyncRecordsClick()
{
    // The sync button passes true where a choice of the selection entry passes false, and it acts
    // only for custom rows.
    if (RecordsType() == artCustom && FUserInfo_TableView && FUserInfo_TableView->OnUpdateSelectedColsRows)
        FUserInfo_TableView->OnUpdateSelectedColsRows(this, true);
}

void TAIAssistantQueryDesignForm_TableView::edCustomChange()
{
    // RowsStr is shared by both edit boxes, so each handler writes it only in its own mode.
    // Otherwise text set by code in the hidden box would replace the value in use.
    if (FUserInfo_TableView && !FUserInfo_TableView->IsInsert)
        FUserInfo_TableView->RowsStr = edCustom->text();
    if (!FLoading)
        ControlChange(edCustom);
}

void TAIAssistantQueryDesignForm_TableView::edInsertRecordsChange()
{
    if (FUserInfo_TableView && FUserInfo_TableView->IsInsert)
        FUserInfo_TableView->RowsStr = edInsertRecords->text();
    if (!FLoading)
        ControlChange(edInsertRecords);
}

// Shows what the mode needs: inserting has the label and the count box, updating the drop-down,
// with the row box added for selection and custom. For selection the box is disabled and only
// displays the rows; the sync button belongs to custom alone.
void TAIAssistantQueryDesignForm_TableView::ArrangeRecordsRow(bool AFocus)
{
    const bool inserting = rbInsertRecords->isChecked();
    const TAITableViewRecordsType type = RecordsType();
    cbRecords->setVisible(!inserting);
    laRecords->setVisible(inserting);
    edInsertRecords->setVisible(inserting);
    edCustom->setVisible(!inserting && (type == artSelection || type == artCustom));
    edCustom->setEnabled(type == artCustom);
    btSyncRecords->setVisible(!inserting && type == artCustom);
    if (!AFocus)
        return;
    // After the event that chose: a closing drop-down list takes the focus
    // back to itself.
    QTimer::singleShot(0, this, [this, inserting, type] {
        if (inserting)
            edInsertRecords->setFocus();
        else if (type == artCustom)
            edCustom->setFocus();
        else if (meRequest->isVisible())
            meRequest->setFocus();
    });
}

// Takes over the columns and rows selected in the host's table. The selection choice replaces the
// reference fields each time; the custom choice leaves them alone and takes the rows only on a
// manual sync. For all records the call does nothing.
void TAIAssistantQueryDesignForm_TableView::UpdateSelectedColsRows(const QStringList &AFieldList, int AStartRecord,
                                                                   int AEndRecord, bool IsFullRowSelection,
                                                                   const QList<int> &ASelectedRows, bool AManualSync)
{
    const TAITableViewRecordsType type = RecordsType();
    if (type != artSelection && type != artCustom)
        return;
    // The bubbles are cleared and built again one by one, and holding back painting hides the
    // steps in between. It must be switched on again on the way out, so no return may be added in
    // this stretch.
    setUpdatesEnabled(false);
    if (type == artSelection) {
        ReferenceFieldCheckAllChanged(false);
        // Only the table's own fields: a column the view holds for itself
        // (its row id) is no field the fill could read.
        for (const QString &name : AFieldList)
            if (!FUserInfo_TableView || indexOfText(FUserInfo_TableView->FieldList, name) >= 0)
                ReferenceFieldCheckChanged(name, true);
    }
    // When whole rows are selected without a manual sync, the row box keeps its text.
    if (AManualSync || (type == artSelection && !IsFullRowSelection)) {
        QString text;
        // Separately selected rows win over the range: 2, 3, 4, 8 gives 2-4,8. Otherwise records 5
        // to 9 give 5-9 and 5 to 5 gives 5. A start or end below 1 means no usable range, and the
        // whole table is meant: 1-120 for 120 rows.
        if (!ASelectedRows.isEmpty())
            text = RowNumbersToText(ASelectedRows);
        else if (AStartRecord < 1 || AEndRecord < 1)
            text = QStringLiteral("1-") +
                   QString::number(FUserInfo_TableView && FUserInfo_TableView->CMDataset && CoreFacade
                                       ? CoreFacade->obtainNumberOfRows(FUserInfo_TableView->CMDataset)
                                       : 0);
        else if (AStartRecord == AEndRecord)
            text = QString::number(AStartRecord);
        else
            text = QString::number(AStartRecord) + QLatin1Char('-') + QString::number(AEndRecord);
        // Setting the text runs edCustomChange, which stores it in the user info record, so no
        // separate store is needed.
        edCustom->setText(text);
    }
    setUpdatesEnabled(true);
    update();
}

// ---- Checks and warnings --------------------------------------------------------------

bool TAIAssistantQueryDesignForm_TableView::IsRecordsInputValid() const
{
    // The number of records to insert has no relation to the table's size, so it is checked as a
    // single number from 1 up with no limit.
    if (FUserInfo_TableView && FUserInfo_TableView->IsInsert)
        return IsValidRowsText(edInsertRecords->text(), 0, true);
    // With the row box hidden all records are meant, and there is nothing to check.
    if (edCustom->isHidden())
        return true;
    // Without a dataset the limit is 0, which IsValidRowsText takes as no limit; the form of the
    // text is still checked.
    const int limit = FUserInfo_TableView && FUserInfo_TableView->CMDataset && CoreFacade
                          ? CoreFacade->obtainNumberOfRows(FUserInfo_TableView->CMDataset)
                          : 0;
    return IsValidRowsText(edCustom->text(), limit, false);
}

// Needs at least one destination field, each of them an existing column of the dataset, compared
// with exact case. The columns are read anew on each call, so a field renamed or dropped since the
// query was saved is noticed.
bool TAIAssistantQueryDesignForm_TableView::IsDestinationFieldsValid() const
{
    if (FTargetButtonList.isEmpty())
        return false;
    void *dataset = FUserInfo_TableView ? FUserInfo_TableView->CMDataset : nullptr;
    if (!dataset || !CoreFacade)
        return false;
    QStringList names;
    const qint32 count = CoreFacade->obtainNumberOfColumns(dataset);
    for (qint32 i = 0; i < count; ++i)
        names << CoreFacade->obtainFieldNameAtIndex(dataset, i);
    return std::all_of(FTargetButtonList.begin(), FTargetButtonList.end(),
                       [&](TAIAssistantChatAttachmentBubble *b) { return names.contains(b->AttachFormInfo.BubbleCaption); });
}

bool TAIAssistantQueryDesignForm_TableView::WarningQuiet(QLabel *APicture) const
{
    // A warning about an empty part is held back only on a new form and only until its picture is
    // armed. A saved query shows its warnings from the start.
    return const_cast<TAIAssistantQueryDesignForm_TableView *>(this)->IsNewDesignForm() &&
           !APicture->property("armed").toBool();
}

void TAIAssistantQueryDesignForm_TableView::UpdateWarnings()
{
    // Picks the box in use; if both are hidden, all records are meant and no warning applies.
    // isHidden tells whether the box itself was hidden, so the choice is right even before the
    // form is on screen, when isVisible would be false for both.
    QLineEdit *box = !edCustom->isHidden() ? edCustom : !edInsertRecords->isHidden() ? edInsertRecords : nullptr;
    if (!box)
        imgRecordsWarning->hide();
    else if (!box->text().isEmpty())
        imgRecordsWarning->setVisible(!IsRecordsInputValid());
    else
        imgRecordsWarning->setVisible(!WarningQuiet(imgRecordsWarning));
    imgRecordsWarning->setToolTip(RecordsWarningHint());
    imgInstructionsWarning->setVisible(meRequest->toPlainText().isEmpty() && !WarningQuiet(imgInstructionsWarning));
    ImgTargetWarning->setVisible(!IsDestinationFieldsValid() && !WarningQuiet(ImgTargetWarning));
    ImgTargetWarning->setToolTip(TargetWarningHint());
}

QString TAIAssistantQueryDesignForm_TableView::RecordsWarningHint() const
{
    return RecordsType() == artCustom && !rbInsertRecords->isChecked() ? Localization::rsAIFillInvalidRange
                                                                       : Localization::rsAIFillInvalidValue;
}

QString TAIAssistantQueryDesignForm_TableView::TargetWarningHint() const
{
    // The same picture has two causes, no field chosen or a chosen field the dataset does not
    // have, and the hint tells them apart.
    return FTargetButtonList.isEmpty() ? Localization::rsAIFillDestinationRequired : Localization::rsAIFillInvalidFields;
}

void TAIAssistantQueryDesignForm_TableView::ControlChange(QObject *Sender)
{
    TAIAssistantQueryDesignForm::ControlChange(Sender);
    // After a first attempt to ask, a part that has been filled is armed, so emptying it again
    // brings its warning back at once even on a new form.
    if (FAskedOnce) {
        QLineEdit *box = rbInsertRecords->isChecked() ? edInsertRecords : edCustom;
        if (!box->text().isEmpty())
            imgRecordsWarning->setProperty("armed", true);
        if (!meRequest->toPlainText().isEmpty())
            imgInstructionsWarning->setProperty("armed", true);
        if (!FTargetButtonList.isEmpty())
            ImgTargetWarning->setProperty("armed", true);
    }
    UpdateWarnings();
}

// Called before a request is sent. It arms all three warnings, so that empty parts a new form kept
// quiet about now show, and it then decides by the pictures alone: what stops the request is
// exactly what the user sees marked.
bool TAIAssistantQueryDesignForm_TableView::CheckAllowAskAI()
{
    FAskedOnce = true;
    for (QLabel *picture : {imgRecordsWarning, imgInstructionsWarning, ImgTargetWarning})
        picture->setProperty("armed", true);
    UpdateWarnings();
    if (!imgRecordsWarning->isHidden() || !imgInstructionsWarning->isHidden() || !ImgTargetWarning->isHidden()) {
        ShowWarningMessage(Localization::rsAIFillMissing);
        return false;
    }
    return true;
}

// ---- The query ------------------------------------------------------------------------

void TAIAssistantQueryDesignForm_TableView::ObjectToControl()
{
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle || !CoreFacade)
        return;
    // Both guards have to be taken back at the end, so the code in between must not return early.
    FLoading = true;
    SetControlChangeEnabled(false);
    meRequest->setPlainText(FDirtyQuery->Request());
    // 50 is the preset number of records to insert; a stored insert query replaces it just below.
    edInsertRecords->setText(QStringLiteral("50"));
    void *extra = FDirtyQuery->GetExtraInfo();
    void *map = extra ? CoreFacade->variantAsMap(extra) : nullptr;
    if (map) {
        const bool insert = CoreFacade->variantMapGetBool(map, QStringLiteral("insert"));
        const QString records = CoreFacade->variantMapGetString(map, QStringLiteral("records"));
        rbInsertRecords->setChecked(insert);
        rbUpdateRecords->setChecked(!insert);
        const auto select = [this](TAITableViewRecordsType AType) {
            cbRecords->setCurrentIndex(cbRecords->findData(int(AType)));
        };
        bool presetDone = true;
        if (insert) {
            // For inserting, the stored text is the record count and belongs in the count box; for
            // updating, the same key holds the rows.
            edInsertRecords->setText(records);
        } else if (!IsNewDesignForm()) {
            // A saved query comes back as all or custom only. Stored rows such as 3-7 return as
            // custom text even if they were first taken from a selection, since the map does not
            // record which of the two it was.
            if (records.isEmpty()) {
                select(artAll);
            } else {
                edCustom->setText(records);
                select(artCustom);
            }
        } else if (!TakesHostSelection()) {
            // Read again (back from a result): the user's choice stands.
            ArrangeRecordsRow(false);
            BuildRequestSuggestions();
            // Leaving out cbRecordsChange also avoids calling the host's callback, which could
            // replace the reference fields while the selection entry is chosen.
            presetDone = false;
        } else if (FUserInfo_TableView && !FUserInfo_TableView->CustomRowsStr.isEmpty()) {
            // Whole rows selected in the host become an editable custom list; a selection of cells
            // becomes the selection choice, whose row box is disabled.
            select(FUserInfo_TableView->IsFullRowSelection ? artCustom : artSelection);
            edCustom->setText(FUserInfo_TableView->CustomRowsStr);
        } else {
            select(records.isEmpty() ? artAll : artCustom);
        }
        if (presetDone) {
            ArrangeRecordsRow(true);
            // The index and the radio buttons were set without raising their signals, so the
            // choice is stored in the user info record here.
            cbRecordsChange(nullptr);
        }
        // SaveToDirtyQuery leaves the key out when no field is chosen, so a missing list means
        // that the fields already in the form are kept, not cleared.
        if (void *targets = CoreFacade->variantMapGetList(map, QStringLiteral("targetfields")); targets && FUserInfo_TableView) {
            FUserInfo_TableView->TargetFieldList.clear();
            ClearFieldBubbles(FTargetButtonList);
            for (qint64 i = 0; i < CoreFacade->variantListSize(targets); ++i)
                DestinationFieldCheckChanged(CoreFacade->variantAsString(CoreFacade->variantListGet(targets, i)), true);
        }
        // Read after the records choice, so that a stored list of reference fields replaces those
        // already present.
        if (void *sources = CoreFacade->variantMapGetList(map, QStringLiteral("sourcefields")); sources && FUserInfo_TableView) {
            FUserInfo_TableView->RefFieldList.clear();
            ClearFieldBubbles(FAttachButtonList);
            for (qint64 i = 0; i < CoreFacade->variantListSize(sources); ++i)
                ReferenceFieldCheckChanged(CoreFacade->variantAsString(CoreFacade->variantListGet(sources, i)), true);
        }
    } else if (FUserInfo_TableView && !FUserInfo_TableView->CustomRowsStr.isEmpty() && IsNewDesignForm()) {
        cbRecords->setCurrentIndex(
            cbRecords->findData(int(FUserInfo_TableView->IsFullRowSelection ? artCustom : artSelection)));
        edCustom->setText(FUserInfo_TableView->CustomRowsStr);
        ArrangeRecordsRow(false);
        cbRecordsChange(nullptr);
    }
    // Remembers which host selection this new form has taken, for TakesHostSelection to compare
    // with on the next read.
    if (IsNewDesignForm() && FUserInfo_TableView)
        FPresetRowsStr = FUserInfo_TableView->CustomRowsStr;
    FRecordsPreset = IsNewDesignForm();
    SetControlChangeEnabled(true);
    FLoading = false;
    // A last pass over the finished state, once all controls hold their loaded values.
    UpdateWarnings();
}

bool TAIAssistantQueryDesignForm_TableView::TakesHostSelection() const
{
    // A new form takes the host's selection when it first shows, and again
    // when the host hands over another one.
    return !FRecordsPreset || !FUserInfo_TableView || FUserInfo_TableView->CustomRowsStr != FPresetRowsStr;
}

// Writes the controls into the working copy. The request and the types are stored even without a
// user info record; the fields and rows need one, as they are packed from it.
void TAIAssistantQueryDesignForm_TableView::SaveToDirtyQuery()
{
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle || !CoreFacade)
        return;
    FDirtyQuery->SetRequest(meRequest->toPlainText());
    FDirtyQuery->SetQueryType(AIAssistantQueryTypeCustom);
    FDirtyQuery->SetUseCases(TCMAIAssistantQueryUseCaseSet(1u << AIAssistantQueryUseCaseTableView));
    FDirtyQuery->SetInputTypes(TCMAIAssistantQueryInputTypeSet(1u << AIAssistantQueryInputTypeTableView));
    if (!FUserInfo_TableView)
        return;
    // The lists are filled again from the bubbles, so what the user sees is what is stored, even
    // if a new record was handed in with other lists.
    FUserInfo_TableView->TargetFieldList.clear();
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FTargetButtonList))
        FUserInfo_TableView->TargetFieldList << bubble->AttachFormInfo.BubbleCaption;
    FUserInfo_TableView->RefFieldList.clear();
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FAttachButtonList))
        FUserInfo_TableView->RefFieldList << bubble->AttachFormInfo.BubbleCaption;

    void *map = CoreFacade->variantMapCreate();
    // The map holds only a weak reference to the dataset, so a stored query does not keep it
    // alive.
    CoreFacade->variantMapSet(map, QStringLiteral("dataset"),
                              CoreFacade->variantCreateWeakPointer(FUserInfo_TableView->CMDataset));
    for (const auto &[key, names] : {std::pair{QStringLiteral("targetfields"), FUserInfo_TableView->TargetFieldList},
                                     std::pair{QStringLiteral("sourcefields"), FUserInfo_TableView->RefFieldList}}) {
        if (names.isEmpty())
            continue;
        void *list = CoreFacade->variantListCreate();
        // Passing the current size as the position appends, which keeps the order in which the
        // fields were chosen.
        for (const QString &name : names)
            CoreFacade->variantListAdd(list, CoreFacade->variantCreateString(name), CoreFacade->variantListSize(list));
        CoreFacade->variantMapSet(map, key, CoreFacade->variantCreateList(list));
    }
    CoreFacade->variantMapSet(map, QStringLiteral("records"),
                              CoreFacade->variantCreateString(FUserInfo_TableView->RowsStr));
    CoreFacade->variantMapSet(map, QStringLiteral("insert"), CoreFacade->variantCreateBool(FUserInfo_TableView->IsInsert));
    // The query only refers to the variant: the form keeps it alive and
    // releases the one it replaces.
    void *old = FDirtyQuery->GetExtraInfo();
    // The new variant goes in before the old one is released, so the query never refers to a
    // deleted one. Only a variant this form made itself is released.
    FDirtyQuery->SetExtraInfo(CoreFacade->variantCreateMap(map));
    if (old && old == FOwnExtraInfo)
        CoreFacade->variantDelete(old);
    // Remembers the pointer as the query reports it, since the next save compares it with the
    // result of the same call.
    FOwnExtraInfo = FDirtyQuery->GetExtraInfo();
}

// Sends a new form's state through the query and back. Saving comes first, because ObjectToControl
// would otherwise put the query's older request text over what the user has typed. The round trip
// also fills the extra info, so the read takes the branch with a map.
void TAIAssistantQueryDesignForm_TableView::ApplyDefaultInputTypes()
{
    if (!IsNewDesignForm() || !FDirtyQuery || !FDirtyQuery->FCCHandle)
        return;
    SaveToDirtyQuery();
    FDirtyQuery->SetInputTypes(TCMAIAssistantQueryInputTypeSet(1u << AIAssistantQueryInputTypeTableView));
    ObjectToControl();
}

void TAIAssistantQueryDesignForm_TableView::DoAfterPrepareShow()
{
    TAIAssistantQueryDesignForm::DoAfterPrepareShow();
    // A saved query gets no further step here; the defaults, the first focus and the clean state
    // are for new forms only.
    if (IsNewDesignForm()) {
        ApplyDefaultInputTypes();
        SetDefaultFocus();
        // Loading leaves a new form clean.
        SetCanClose(true);
    }
}

void TAIAssistantQueryDesignForm_TableView::UserInfoChanged(TAIAssistantQueryUserInfo *AUserInfo)
{
    // A record of another flavour gives null, and the form then works without field and row data;
    // the methods that use the record check for that.
    FUserInfo_TableView = dynamic_cast<TAIAssistantQueryUserInfo_TableView *>(AUserInfo);
    if (PrepareShowDone()) {
        // The controls hold the user's records choice; the record handed in
        // takes it over before the form is read again.
        StoreRecordsChoice();
        // The chosen fields move over as well: ApplyDefaultInputTypes saves first, and saving
        // fills the new record's lists from the bubbles. Before preparation only the pointer is
        // kept.
        UpdateConfigList();
        ApplyDefaultInputTypes();
    }
}

QString TAIAssistantQueryDesignForm_TableView::GetRequestSuggestionTitle() { return Localization::rsAIFillSuggestionTitle; }

void TAIAssistantQueryDesignForm_TableView::GetRequestSuggestionCaptions(QStringList &AStrings)
{
    ObtainRequestSuggestionList(MiscAIAssistantQueryRequestSuggestion, false, AStrings);
}

void TAIAssistantQueryDesignForm_TableView::GetRequestSuggestionTexts(QStringList &AStrings)
{
    ObtainRequestSuggestionList(MiscAIAssistantQueryRequestSuggestionDescription, false, AStrings);
}

void TAIAssistantQueryDesignForm_TableView::SetDefaultFocus()
{
    if (IsNewDesignForm()) {
        // The button is gone once a reference field is chosen, and the focus then stays where it
        // is.
        if (btSource->isVisible())
            btSource->setFocus();
    } else if (meRequest->isVisible()) {
        meRequest->setFocus();
    }
}

void TAIAssistantQueryDesignForm_TableView::SetupControls()
{
    // The configuration shows its whole name where the title row has the
    // room, else what is left between the title and the collapse button.
    const int gap = ScaleValue(8);
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // At a scale of 1, a width of 720, a title of 200 and a button of 24 leave 720 - 32 - 200 - 24
    // - 16 = 448. A name needing 180 gets 180, one needing 500 gets 448, and the box never goes
    // below 60, even if the room is smaller.
    const int room = width() - margins.left() - margins.right() - laTitle->sizeHint().width() -
                     btExpandCollapse->width() - 2 * gap;
    cbConfig->setFixedWidth(std::max(ScaleValue(60), std::min(cbConfig->ObtainFitWidth(), room)));
    cbConfig->SetDropDownWidth(std::max({ScaleValue(300), cbConfig->width(), cbConfig->ObtainFitDropDownWidth()}));
    LayoutBubbles();
}

void TAIAssistantQueryDesignForm_TableView::resizeEvent(QResizeEvent *AEvent)
{
    TAIAssistantQueryDesignForm::resizeEvent(AEvent);
    // The room for the configuration box depends on the form's width, so it is worked out again on
    // each resize.
    SetupControls();
}

void TAIAssistantQueryDesignForm_TableView::ApplyTheme()
{
    // The base class goes first, so that the background set below is the last one applied.
    TAIAssistantQueryDesignForm::ApplyTheme();
    // The form and its field bubbles take the popover's face; the dark
    // form colour would stand out as a grey box inside it.
    const TColor panel = CurrentTheme() == themeDark ? TColor(0x303030) : TColor(0xF9F9F9);
    for (QWidget *control : {static_cast<QWidget *>(this), plTargetBubble, plSourceBubble})
        if (control)
            AIQueryPaintBackground(control, panel);
}

void TAIAssistantQueryDesignForm_TableView::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_S) {
        // Only these four modifiers are compared, so others, such as the keypad flag, do not get
        // in the way. Ctrl+S saves and Ctrl+Shift+S saves under a new name; with Alt or Meta
        // added, the key goes on to the base class.
        const Qt::KeyboardModifiers mods =
            AEvent->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            SaveAIAssistantQuery(mods != Qt::ControlModifier);
            return;
        }
    }
    TAIAssistantQueryDesignForm::keyPressEvent(AEvent);
}

void TAIAssistantQueryDesignForm_TableView::OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *)
{
    // The form ID is read now because the form may be gone when the queued call runs. The guarded
    // pointer covers a destroyed form, and the ID check one that no longer counts as alive.
    const quint32 formID = FormID();
    QPointer<TAIAssistantQueryDesignForm_TableView> self(this);
    if (ThreadCenter)
        ThreadCenter->Queue([self, formID] {
            if (!self || !IsFormAlive(formID))
                return;
            self->UpdateConfigList();
            // The new list can change how wide the configuration box needs to be, so the widths
            // are set after it.
            self->SetupControls();
        });
}

// ---- Registration -----------------------------------------------------------------------

void RegisterAIAssistantQueryFlavourTableView()
{
    // Files this form and its result panel under the table view use case. The two functions create
    // nothing until they are called, each time with the owner given by the caller.
    TAIAssistantQueryFlavour flavour;
    flavour.CreateDesign = [](QWidget *AOwner) -> TAIAssistantQueryDesignForm * {
        return new TAIAssistantQueryDesignForm_TableView(AOwner);
    };
    flavour.CreatePanel = [](QWidget *AOwner) -> TAIAssistantQueryPanel * {
        return new TAIAssistantQueryPanel_TableView(AOwner);
    };
    // The fill's request form carries the field and row choices besides the request.
    flavour.DesignSize = QSize(720, 520);
    flavour.RunOnPanelPages = true;
    RegisterAIAssistantQueryFlavour(AIAssistantQueryUseCaseTableView, flavour);
}
