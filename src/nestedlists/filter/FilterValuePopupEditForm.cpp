/*
 * Edits one filter value in a popup, as typed text, as check marks in a list of suggested values,
 * or through a calendar and time picker. PrepareShow loads the current value and asks for samples
 * in the background, FillValuePicker turns them into checkable nodes, and ApplyValue hands the
 * result to ValueEditEvent. FValueGeneratedByValuePicker and FSwithToDateTimePickerMode decide
 * which source ApplyValue reads, while UpdateLayout derives the visible editors from the same
 * state. Changes made by code run under FUpdating or a signal blocker, so that they don't pass for
 * user input. The event handlers must be set before PrepareShow.
 */
#include "FilterValuePopupEditForm.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"
#include "SearchBoxImages.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <memory>

using namespace libkorInterface;

namespace nestedlists {

namespace {

// These numbers are compared with the item data of cbValueType, which PrepareShow takes from the
// Objects of the value type list.
constexpr int ValueTypeString = 1;
constexpr int ValueTypeDate = 3;
constexpr int ValueTypeOID = 4;
// Marks the tree nodes that carry a suggested value (not the loading line).
constexpr int ValueNodeRole = Qt::UserRole + 1;

// The date, time and fraction-of-second parts of a date and time text such
// as "2024-03-05 10:20:30.250"; a part that is not there stays empty.
struct TDateTimeParts {
    QString Date;
    QString Time;
    // The digits after the first dot, without the dot itself.
    QString Fraction;
};

// Splits at a blank or a "T" and sorts the pieces by their characters: a colon makes a time,
// otherwise a hyphen makes a date, and other pieces are dropped. "2024-03-05T10:20:30.250" gives
// "2024-03-05", "10:20:30" and "250". With two pieces of one kind the later one wins.
TDateTimeParts splitDateTimeText(const QString &AText)
{
    TDateTimeParts parts;
    for (const QString &piece : AText.trimmed().split(QRegularExpression(QStringLiteral("[ T]")), Qt::SkipEmptyParts)) {
        if (piece.contains(QLatin1Char(':'))) {
            const qsizetype dot = piece.indexOf(QLatin1Char('.'));
            parts.Time = dot < 0 ? piece : piece.left(dot);
            if (dot >= 0)
                parts.Fraction = piece.mid(dot + 1);
        } else if (piece.contains(QLatin1Char('-'))) {
            parts.Date = piece;
        }
    }
    return parts;
}

} // namespace

// Builds the editors once and leaves all but the text box hidden; UpdateLayout shows them later as
// the connection, the edit type and the mode require.
TFilterValuePopupEditForm::TFilterValuePopupEditForm(QWidget *AOwner) : TPopupEditCanResizeForm(AOwner)
{
    meValue->setEnabled(true);
    meValue->show();

    cbValueType = new QComboBox(this);
    cbValueType->setFixedSize(130, 23);
    cbValueType->hide();
    AddEditor(cbValueType, false);
    // This also fires when code changes the index, so PrepareShow, FillValuePicker and
    // GuessValueType block the box's signals. Without the blocker their own selection would end
    // the guessing.
    connect(cbValueType, &QComboBox::currentIndexChanged, this, [this] {
        // A choice of the user ends the automatic guess.
        AutoGuessValueType = false;
        if (SelectedValueType() != ValueTypeDate)
            FSwithToDateTimePickerMode = false;
        UpdateLayout();
    });

    laValuePicker = new TLabel(this);
    laValuePicker->setText(Localization::rsCFSuggestedValues + QLatin1Char(':'));
    laValuePicker->hide();
    AddEditor(laValuePicker, false);

    edValuePickerFilter = new TEdit(this);
    edValuePickerFilter->setPlaceholderText(Localization::rsStartSearch);
    edValuePickerFilter->setClearButtonEnabled(true);
    AddSearchBoxImage(edValuePickerFilter);
    SearchBoxClearButton(edValuePickerFilter);
    edValuePickerFilter->hide();
    AddEditor(edValuePickerFilter, false);
    connect(edValuePickerFilter, &QLineEdit::textChanged, this, [this] { ApplyValuePickerFilter(); });

    vtValuePicker = new TVirtualStringTree(this);
    vtValuePicker->setHeaderHidden(true);
    vtValuePicker->setRootIsDecorated(false);
    vtValuePicker->setIndentation(10);
    vtValuePicker->setMinimumHeight(60);
    vtValuePicker->hide();
    // The filter catches the space bar, which eventFilter turns into a toggle of all selected
    // values.
    vtValuePicker->installEventFilter(this);
    AddEditor(vtValuePicker, true);

    PopupValuePicker = new QMenu(this);
    using namespace Localization;
    for (const QString *caption : std::initializer_list<const QString *>{&rsFilterSelect, &rsFilterUnselect, nullptr,
                                                                         &rsFilterSelectAll, &rsFilterUnselectAll}) {
        if (caption)
            PopupValuePicker->addAction(*caption);
        else
            PopupValuePicker->addSeparator();
    }
    // The separator counts as an action, so the commands sit at 0, 1, 3 and 4.
    // UpdateValuePickerMenuCaptions relies on the same positions when it renames the first two.
    const QList<QAction *> commands = PopupValuePicker->actions();
    connect(commands.at(0), &QAction::triggered, this, [this] { SelectValuePickerNodes(true); });
    connect(commands.at(1), &QAction::triggered, this, [this] { SelectValuePickerNodes(false); });
    connect(commands.at(3), &QAction::triggered, this, [this] { SelectAllValuePickerNodes(true); });
    connect(commands.at(4), &QAction::triggered, this, [this] { SelectAllValuePickerNodes(false); });
    connect(PopupValuePicker, &QMenu::aboutToShow, this, [this] { UpdateValuePickerMenuCaptions(); });
    // PrepareShow sets this policy only when several values may be picked, so a popup for a single
    // value offers no menu.
    connect(vtValuePicker, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (vtValuePicker->contextMenuPolicy() == Qt::CustomContextMenu)
            PopupValuePicker->popup(vtValuePicker->viewport()->mapToGlobal(pos));
    });
    // FUpdating tells a click of the user from check marks set by code. Without it each node
    // changed in a loop would rewrite the text box.
    connect(vtValuePicker, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (!FUpdating)
            VTreeChecked(item);
    });
    // A double click picks the value and applies it at once. The text box isn't updated, because
    // ApplyValue reads the check marks as soon as FValueGeneratedByValuePicker is set.
    connect(vtValuePicker, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        if (!item)
            return;
        FUpdating = true;
        if (!AllowMultipleSelection)
            for (QTreeWidgetItem *node : CheckedNodes())
                node->setCheckState(0, Qt::Unchecked);
        item->setCheckState(0, Qt::Checked);
        FUpdating = false;
        FValueGeneratedByValuePicker = true;
        ApplyValue();
    });

    btDateTimePickerSwitchButton = new TButton(this);
    btDateTimePickerSwitchButton->setText(QStringLiteral("..."));
    btDateTimePickerSwitchButton->setFixedSize(23, 23);
    btDateTimePickerSwitchButton->hide();
    AddEditor(btDateTimePickerSwitchButton, false);
    connect(btDateTimePickerSwitchButton, &QPushButton::clicked, this, [this] { btDateTimePickerSwitchButtonClick(); });
    mcValue->setEnabled(true);
    tpValue->setEnabled(true);
    tpValue->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    ckCustomValueFilter = new TCheckBox(PanelBottom);
    ckCustomValueFilter->hide();
    // The check box joins the row that is the second item of the bottom panel's layout, in front
    // of what is already there. A panel laid out differently leaves it without a place in a
    // layout.
    if (PanelBottom->layout() && PanelBottom->layout()->count() > 1)
        if (auto *row = qobject_cast<QBoxLayout *>(PanelBottom->layout()->itemAt(1)->layout()))
            row->insertWidget(0, ckCustomValueFilter);
    // The clicked signal comes from the user and not from setChecked, so setupCustomValueFilter
    // has to run the filter itself. The list is filtered before the owner is told.
    connect(ckCustomValueFilter, &QCheckBox::clicked, this, [this] {
        ApplyValuePickerFilter();
        if (FCustomValueFilterClickedEvent)
            FCustomValueFilterClickedEvent(ckCustomValueFilter);
    });

    connect(meValue, &QPlainTextEdit::textChanged, this, [this] { meValueChange(); });
    FOKClick = [this] { ApplyValue(); };
    resize(400, 100);
}

// Shows the hint for the present text right away; meValueChange renews it on later edits. An empty
// event clears the tool tip.
void TFilterValuePopupEditForm::SetObtainHintEvent(TFilterObtainHintEvent AEvent)
{
    FObtainHintEvent = std::move(AEvent);
    const bool on = bool(FObtainHintEvent);
    meValue->setToolTip(on ? FObtainHintEvent(meValue->toPlainText(), false) : QString());
}

// Fills the editors for one condition and sizes the popup. ConnType, AllowMultipleSelection and
// ObtainSampleValueListEvent are read here, so they must be set before the call. With a sample
// event the list first shows a loading line, and FillValuePicker finishes the work once the
// samples are there.
void TFilterValuePopupEditForm::PrepareShow(const QString &FieldName, const QString &Value, bool IsListValue,
                                            const TFilterStringList *ValueTypeList, TCMFilterValueType ValueType,
                                            const QSize &CustomFormSize, const QSize &CustomFormSizeWithValuePicker)
{
    FFieldName = FieldName;
    FIsListValue = IsListValue;
    FValueType = ValueType;
    FCustomFormSize = CustomFormSize;
    FCustomFormSizeWithValuePicker = CustomFormSizeWithValuePicker;

    {
        // Setting the text must not reach meValueChange, which would treat it as typed input and
        // start a guess of the value type.
        const QSignalBlocker block(meValue);
        meValue->setPlainText(Value);
        meValue->selectAll();
    }
    {
        const QSignalBlocker block(cbValueType);
        cbValueType->clear();
        if (ValueTypeList)
            for (int i = 0; i < ValueTypeList->Count(); ++i)
                cbValueType->addItem(ValueTypeList->Names[i], QVariant::fromValue(ValueTypeList->Objects[i]));
        // The first entry is the fallback when ValueType isn't in the list. An empty list leaves
        // index -1, for which SelectedValueType returns ValueTypeString.
        cbValueType->setCurrentIndex(cbValueType->count() > 0 ? 0 : -1);
        const int match = cbValueType->findData(QVariant::fromValue(qint64(ValueType)));
        if (match >= 0)
            cbValueType->setCurrentIndex(match);
    }

    // The picker is assumed to be needed as long as samples can be asked for; FillValuePicker
    // withdraws it when none arrive.
    FShouldShowValuePicker = bool(ObtainSampleValueListEvent);
    if (FShouldShowValuePicker && AllowMultipleSelection) {
        vtValuePicker->setSelectionMode(QAbstractItemView::ExtendedSelection);
        vtValuePicker->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    ApplyInitialSize(CustomFormSize, CustomFormSizeWithValuePicker);
    if (!FShouldShowValuePicker)
        return;

    {
        // The loading line gets no ValueNodeRole, so the search, the selection commands and
        // "select all" pass over it.
        FUpdating = true;
        vtValuePicker->clear();
        new QTreeWidgetItem(vtValuePicker, {Localization::rsDSDLoading + QStringLiteral("...")});
        FUpdating = false;
    }
    if (!ThreadCenter) {
        // Without the thread centre nothing can load in the background.
        FillValuePicker(nullptr);
        return;
    }
    // The background step sees only copies and the form's identifier: the
    // popup may be gone when the samples arrive.
    const quint32 formID = FormID();
    // The pointer is only tested and used in the queued step; the loading step works with its own
    // copies of the event and the field name.
    QPointer<TFilterValuePopupEditForm> self(this);
    TFilterObtainSampleValueListEvent obtain = ObtainSampleValueListEvent;
    const QString fieldName = FieldName;
    ThreadCenter->StartThread([formID, self, obtain, fieldName] {
        QStringList *samples = obtain ? obtain(fieldName) : nullptr;
        // The queued step owns the samples. FillValuePicker takes them over, and when the form is
        // gone they are deleted here, since nobody else would free them.
        ThreadCenter->Queue([formID, self, samples] {
            if (self && IsFormAlive(formID))
                self->FillValuePicker(samples);
            else
                delete samples;
        });
    });
}

// Starts from a default height and lets each positive custom dimension replace its default on its
// own. With the picker the default is 90 + 228 = 318, or 119 + 220 = 339 for MongoDB; a custom
// size of 500 x 0 gives 500 wide and keeps the default height. It runs again in FillValuePicker
// because the picker may have dropped out by then.
void TFilterValuePopupEditForm::ApplyInitialSize(const QSize &TextEditSize, const QSize &ValuePickerSize)
{
    const bool mongo = ConnType == ccMONGODB;
    int height = mongo ? 119 : 90;
    if (FShouldShowValuePicker)
        height += mongo ? 220 : 228;
    int width = 400;
    const QSize &custom = FShouldShowValuePicker ? ValuePickerSize : TextEditSize;
    if (custom.width() > 0)
        width = custom.width();
    if (custom.height() > 0)
        height = custom.height();
    resize(width, height);
    UpdateLayout();
}

// Takes ownership of Samples. Null or an empty list hides the picker and shrinks the popup to its
// size for plain text.
void TFilterValuePopupEditForm::FillValuePicker(QStringList *Samples)
{
    std::unique_ptr<QStringList> samples(Samples);
    FShouldShowValuePicker = samples && !samples->isEmpty();
    ApplyInitialSize(FCustomFormSize, FCustomFormSizeWithValuePicker);
    if (!FShouldShowValuePicker)
        return;

    // An "_id" field starts with the object identifier type if the list has it. Guessing ends here
    // in either case, so later typing doesn't change the type again.
    if (AutoGuessValueType && FFieldName == QLatin1String("_id")) {
        const int match = cbValueType->findData(QVariant::fromValue(qint64(ValueTypeOID)));
        if (match >= 0) {
            const QSignalBlocker block(cbValueType);
            cbValueType->setCurrentIndex(match);
        }
        AutoGuessValueType = false;
    }

    // Only a list value is split at commas; a single value that contains a comma stays one value.
    // Empty text yields no values, which leaves all nodes unchecked.
    const QString text = meValue->toPlainText();
    QStringList current;
    if (FIsListValue)
        current = SplitQuotedValues(text, QLatin1Char(','));
    else if (!text.isEmpty())
        current.append(text);

    FUpdating = true;
    vtValuePicker->clear();
    FInitialCheckedNodes.clear();
    // Numbers are shown in local form, and the comparison below uses that displayed text, so the
    // current value has to be in the same form to match.
    const bool localize = EditType == fetNumber || FValueType == fvtNumber;
    QStringList found;
    for (const QString &sample : *samples) {
        auto *node = new QTreeWidgetItem(vtValuePicker, {localize ? LocalizeNumberText(sample) : sample});
        node->setData(0, ValueNodeRole, true);
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
        // Values match without regard to case or outer blanks. The found list keeps them in lower
        // case for the completeness check that follows.
        for (const QString &value : current)
            if (node->text(0).compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
                node->setCheckState(0, Qt::Checked);
                FInitialCheckedNodes.append(node);
                found.append(value.trimmed().toLower());
            }
    }
    // The picker takes over only if it can show every current value. With "red, blue" and the
    // samples "red" and "green", "blue" is missing: the picker is disabled and emptied, and the
    // text box alone keeps the value. Otherwise a later click would rewrite the text from the
    // check marks and lose "blue".
    if (!current.isEmpty()) {
        bool all = true;
        for (const QString &value : current)
            all = all && found.contains(value.trimmed().toLower());
        SetValuePickerEnabled(all);
        if (all)
            FValueGeneratedByValuePicker = true;
        else {
            for (QTreeWidgetItem *node : FInitialCheckedNodes)
                node->setCheckState(0, Qt::Unchecked);
            vtValuePicker->clear();
            // The list holds pointers to nodes that clear() has just deleted, so it must be
            // emptied too.
            FInitialCheckedNodes.clear();
        }
    }
    FUpdating = false;
    // The new nodes all start visible; this applies the search text and the custom filter to them.
    ApplyValuePickerFilter();
}

void TFilterValuePopupEditForm::SetValuePickerEnabled(bool AEnabled)
{
    vtValuePicker->setEnabled(AEnabled);
    laValuePicker->setEnabled(AEnabled);
    edValuePickerFilter->setEnabled(AEnabled);
}

// Recomputes the visibility of the editors from the current state, so it has to run after a change
// of mode, value type or picker. The calendar and time picker replace both the text box and the
// suggestions. A MongoDB date shows calendar and time together, whatever EditType says.
void TFilterValuePopupEditForm::UpdateLayout()
{
    const bool pickerMode = FSwithToDateTimePickerMode;
    const bool picker = FShouldShowValuePicker && !pickerMode;
    const bool mongoDate = ConnType == ccMONGODB && SelectedValueType() == ValueTypeDate;
    meValue->setVisible(!pickerMode);
    btDateTimePickerSwitchButton->setVisible(IsDateLike() && !pickerMode);
    mcValue->setVisible(pickerMode && (mongoDate || EditType == fetDate || EditType == fetDateTime));
    tpValue->setVisible(pickerMode && (mongoDate || EditType == fetTime || EditType == fetDateTime));
    cbValueType->setVisible(ConnType == ccMONGODB);
    vtValuePicker->setVisible(picker);
    laValuePicker->setVisible(picker);
    edValuePickerFilter->setVisible(picker);
    // The search box follows the tree, so a picker disabled by typed text stays disabled as a
    // whole.
    edValuePickerFilter->setEnabled(vtValuePicker->isEnabled());
    // With suggestions the text box keeps to a few lines; otherwise it fills
    // the popup.
    meValue->setMaximumHeight(picker ? 3 * meValue->fontMetrics().lineSpacing() + 12 : QWIDGETSIZE_MAX);
    ckCustomValueFilter->setVisible(!pickerMode && bool(FCustomValueFilterEvent));
}

// For MongoDB the chosen value type decides, and EditType isn't consulted; for other connections
// it is the reverse.
bool TFilterValuePopupEditForm::IsDateLike() const
{
    if (ConnType == ccMONGODB)
        return SelectedValueType() == ValueTypeDate;
    return EditType == fetDate || EditType == fetTime || EditType == fetDateTime;
}

// Carries the typed value over into the calendar and time picker. An unreadable date leaves the
// calendar's selection as it is, and an unreadable time becomes midnight. The form returns to text
// mode only when the value type stops being a date.
void TFilterValuePopupEditForm::btDateTimePickerSwitchButtonClick()
{
    QString text = meValue->toPlainText();
    // The parsing below expects yyyy-MM-dd and H:mm:ss, so a value in another form has to be
    // converted first.
    if (ConvertToRawValueEvent)
        text = ConvertToRawValueEvent(text);
    const TDateTimeParts parts = splitDateTimeText(text);
    const QDate date = QDate::fromString(parts.Date, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        mcValue->setSelectedDate(date);
    const QTime time = QTime::fromString(parts.Time, QStringLiteral("H:mm:ss"));
    tpValue->setTime(time.isValid() ? time : QTime(0, 0));
    // The fraction's digits are read as thousandths, so ".5" keeps its
    // meaning of 500 milliseconds.
    bool ok = false;
    // Three digits are kept and short fractions are filled with zeros: "2509" gives 250, and a
    // missing fraction becomes "000", hence 0. A part that isn't a number, such as "30Z", also
    // ends as 0.
    const int fraction = parts.Fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt(&ok);
    FFractionalSeconds = ok ? fraction : 0;
    FSwithToDateTimePickerMode = true;
    UpdateLayout();
}

// Outside MongoDB the type box is hidden and its content ignored, so the type is then
// ValueTypeString.
int TFilterValuePopupEditForm::SelectedValueType() const
{
    if (ConnType == ccMONGODB && cbValueType->currentIndex() >= 0)
        return int(cbValueType->currentData().toLongLong());
    return ValueTypeString;
}

// Returns the nodes in list order, not in the order of clicking. Nodes hidden by the search are
// included, so narrowing the list doesn't drop a picked value. The loading line has no check state
// and counts as unchecked.
QList<QTreeWidgetItem *> TFilterValuePopupEditForm::CheckedNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtValuePicker->topLevelItem(i);
        if (node->checkState(0) == Qt::Checked)
            nodes.append(node);
    }
    return nodes;
}

// A single value is returned as it is, even with a comma in it. In a list such a value is quoted
// so that it can be told from the separators: a and b,c give "a, 'b,c'".
QString TFilterValuePopupEditForm::CheckedValuesText() const
{
    const QList<QTreeWidgetItem *> nodes = CheckedNodes();
    if (nodes.size() == 1)
        return nodes.first()->text(0);
    QString text;
    for (QTreeWidgetItem *node : nodes) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        const QString name = node->text(0);
        text += name.contains(QLatin1Char(',')) ? QLatin1Char('\'') + name + QLatin1Char('\'') : name;
    }
    return text;
}

// Brings the text box in line with the check marks. Node is the value just checked, which stays
// alone when only one is allowed; null means a bulk change and skips that step. With no marks left
// the text becomes empty.
void TFilterValuePopupEditForm::VTreeChecked(QTreeWidgetItem *Node)
{
    if (!AllowMultipleSelection && Node && Node->checkState(0) == Qt::Checked) {
        FUpdating = true;
        for (QTreeWidgetItem *node : CheckedNodes())
            if (node != Node)
                node->setCheckState(0, Qt::Unchecked);
        FUpdating = false;
    }
    {
        // Unblocked, the new text would reach meValueChange, which clears the check marks it was
        // built from. The type guess that method would make is therefore called directly below.
        const QSignalBlocker block(meValue);
        meValue->setPlainText(CheckedValuesText());
    }
    GuessValueType(meValue->toPlainText());
    FValueGeneratedByValuePicker = true;
    UpdateLayout();
}

// Handles typing: the text now counts as the value, and the suggestions are locked until the text
// is empty again.
void TFilterValuePopupEditForm::meValueChange()
{
    FValueGeneratedByValuePicker = false;
    if (!vtValuePicker->isHidden()) {
        // A typed value and picked suggestions exclude each other.
        const bool enable = meValue->toPlainText().isEmpty();
        SetValuePickerEnabled(enable);
        if (!enable) {
            // Without the flag, removing each mark would call VTreeChecked, which would overwrite
            // the text being typed.
            FUpdating = true;
            for (QTreeWidgetItem *node : CheckedNodes())
                node->setCheckState(0, Qt::Unchecked);
            FUpdating = false;
        }
    }
    GuessValueType(meValue->toPlainText());
    if (FObtainHintEvent)
        meValue->setToolTip(FObtainHintEvent(meValue->toPlainText(), false));
}

// Takes the value from the first source that applies: the check marks, then the date and time
// pickers, then the text box. With no ValueEditEvent the popup just closes.
void TFilterValuePopupEditForm::ApplyValue()
{
    if (!ValueEditEvent) {
        close();
        return;
    }
    const int valueType = SelectedValueType();
    QString value;
    TFilterPopupEditValueContent content = fvcCustomized;
    if (!vtValuePicker->isHidden() && FValueGeneratedByValuePicker) {
        value = CheckedValuesText();
        const qsizetype count = CheckedNodes().size();
        // The content kind tells the receiver how to read the text: a lone value with a comma
        // comes as fvcSingle and unquoted, while a list comes as fvcList.
        content = count == 0 ? fvcEmpty : count == 1 ? fvcSingle : fvcList;
    } else if (FSwithToDateTimePickerMode) {
        // Filled on the left to three digits, so 5 becomes ".005". MongoDB values always carry
        // this part, others only when it isn't zero, and a plain date never does.
        const QString millis = QLatin1Char('.') + QString::number(FFractionalSeconds).rightJustified(3, QLatin1Char('0'));
        const QString date = mcValue->selectedDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString time = tpValue->time().toString(QStringLiteral("HH:mm:ss"));
        if (ConnType == ccMONGODB)
            value = date + QLatin1Char(' ') + time + millis;
        else if (EditType == fetDate)
            value = date;
        else if (EditType == fetTime)
            value = time + (FFractionalSeconds != 0 ? millis : QString());
        else
            value = date + QLatin1Char(' ') + time + (FFractionalSeconds != 0 ? millis : QString());
    } else {
        value = meValue->toPlainText();
    }
    // A false result keeps the popup open with its input intact.
    if (ValueEditEvent(nullptr, value, valueType, content))
        close();
}

// Selects the type that the core derives from the text. Nothing happens while the type box is
// hidden, after the user has chosen a type, or when the guessed type isn't in the list.
void TFilterValuePopupEditForm::GuessValueType(const QString &Text)
{
    if (cbValueType->isHidden() || !AutoGuessValueType || !CoreFacade)
        return;
    const qint32 guessed = CoreFacade->guessFieldValueType(Text, ConnType);
    const int match = cbValueType->findData(QVariant::fromValue(qint64(guessed)));
    if (match < 0)
        return;
    // The guess is no choice of the user: it leaves the guessing on.
    {
        const QSignalBlocker block(cbValueType);
        cbValueType->setCurrentIndex(match);
    }
    // The blocked signal would have done this step and the layout update, so both are repeated
    // here.
    if (SelectedValueType() != ValueTypeDate)
        FSwithToDateTimePickerMode = false;
    UpdateLayout();
}

// Sets up an optional extra filter: Event decides for each suggestion, given the state of the
// check box, whether it is shown. Without an Event the check box stays hidden and has no effect.
void TFilterValuePopupEditForm::setupCustomValueFilter(const QString &Name, bool DefaultChecked,
                                                       TFilterValuePickerCustomFilterQueryVisible Event,
                                                       TFilterValuePickerCustomFilterClickedEvent ClickedEvent)
{
    FCustomValueFilterEvent = std::move(Event);
    FCustomValueFilterClickedEvent = std::move(ClickedEvent);
    ckCustomValueFilter->setText(Name);
    ckCustomValueFilter->setChecked(DefaultChecked);
    ckCustomValueFilter->setVisible(!FSwithToDateTimePickerMode && bool(FCustomValueFilterEvent));
    ApplyValuePickerFilter();
}

// Hides the suggestions that don't contain the search text, ignoring case. The custom filter is
// asked only about values that passed the search, and only while its check box is shown. Check
// marks aren't touched, so a hidden value can still be part of the result.
void TFilterValuePopupEditForm::ApplyValuePickerFilter()
{
    const QString search = edValuePickerFilter->text().toUpper();
    vtValuePicker->SetHighlightedText(edValuePickerFilter->text());
    vtValuePicker->viewport()->update();
    const bool custom = !ckCustomValueFilter->isHidden() && FCustomValueFilterEvent;
    const bool checked = ckCustomValueFilter->isChecked();
    for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtValuePicker->topLevelItem(i);
        if (!node->data(0, ValueNodeRole).toBool())
            continue; // the loading line
        const QString name = node->text(0);
        bool visible = search.isEmpty() || name.toUpper().contains(search);
        if (visible && custom)
            visible = FCustomValueFilterEvent(checked, name);
        node->setHidden(!visible);
    }
}

// Returns the highlighted rows, which are independent of the check marks.
QList<QTreeWidgetItem *> TFilterValuePopupEditForm::SelectedValueNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtValuePicker->topLevelItem(i);
        if (node->isSelected() && node->data(0, ValueNodeRole).toBool())
            nodes.append(node);
    }
    return nodes;
}

// Changes many nodes without a reaction to each one. The caller must call VTreeChecked once
// afterwards, or the text box keeps the old values.
void TFilterValuePopupEditForm::SetCheckStates(const QList<QTreeWidgetItem *> &Nodes, bool Checked)
{
    FUpdating = true;
    for (QTreeWidgetItem *node : Nodes)
        node->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    FUpdating = false;
}

void TFilterValuePopupEditForm::SelectValuePickerNodes(bool Checked)
{
    const QList<QTreeWidgetItem *> nodes = SelectedValueNodes();
    // With nothing selected the text must stay as it is; VTreeChecked would replace it with the
    // text of the check marks.
    if (nodes.isEmpty())
        return;
    SetCheckStates(nodes, Checked);
    VTreeChecked(nullptr);
}

// Works on the visible values only, so with a search active the hidden ones keep their check marks
// and remain in the resulting text.
void TFilterValuePopupEditForm::SelectAllValuePickerNodes(bool Checked)
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtValuePicker->topLevelItem(i);
        if (!node->isHidden() && node->data(0, ValueNodeRole).toBool())
            nodes.append(node);
    }
    SetCheckStates(nodes, Checked);
    VTreeChecked(nullptr);
}

// Runs each time the menu opens. No selection or one row gets the singular captions, and from two
// rows on the number is shown.
void TFilterValuePopupEditForm::UpdateValuePickerMenuCaptions()
{
    const qsizetype count = SelectedValueNodes().size();
    const QList<QAction *> commands = PopupValuePicker->actions();
    if (count < 2) {
        commands.at(0)->setText(Localization::rsDSDSelectItem);
        commands.at(1)->setText(Localization::rsDSDUnselectItem);
    } else {
        commands.at(0)->setText(Localization::rsSelectNItems.arg(count));
        commands.at(1)->setText(Localization::rsUnselectNItems.arg(count));
    }
}

void TFilterValuePopupEditForm::ValuePickerSpacePressed()
{
    const QList<QTreeWidgetItem *> nodes = SelectedValueNodes();
    if (nodes.isEmpty())
        return;
    // The first selected row decides for all: if it is unchecked, a mixed selection becomes
    // checked throughout, otherwise all are cleared.
    const bool check = nodes.first()->checkState(0) != Qt::Checked;
    SetCheckStates(nodes, check);
    // One value at a time: the value just checked stays the only one.
    VTreeChecked(!AllowMultipleSelection && check ? nodes.first() : nullptr);
}

// Returning true stops the tree from also handling the space bar, which would toggle the current
// node a second time.
bool TFilterValuePopupEditForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == vtValuePicker && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Space) {
        ValuePickerSpacePressed();
        return true;
    }
    return TPopupEditCanResizeForm::eventFilter(AWatched, AEvent);
}

} // namespace nestedlists
