/*
 * Runs the dialog that sets up a data source field whose values are taken from another field and
 * changed to a chosen type. PrepareShow obtains an edit copy and the lists in a background job,
 * and LoadStep fills the controls from them with the change signals blocked. From then on each
 * change of a type, the source or the format is written straight into the copy and starts a short
 * delay, after which UpdatePreview verifies the copy on a thread and shows one sample before and
 * one after the conversion. btOKClick writes all settings once more, the name among them, and
 * hands the copy over for commit. The controls and the timer must be built by FormCreate before
 * PrepareShow runs, and the handles of the copy and of its data format are the state that the
 * write methods share.
 */
#include "CustomChangeTypeFieldForm.h"

#include "CCZelmora.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace Localization;
using namespace libkorInterface;

namespace {

// Each of these three values selects the list that PrepareShow requests for one combo box.
constexpr TCMMiscInfo MiscChangeTypeFieldFieldType = TCMMiscInfo(643);
constexpr TCMMiscInfo MiscImportDateOrder = TCMMiscInfo(624);
constexpr TCMMiscInfo MiscImportDateTimeOrder = TCMMiscInfo(625);

// Decides whether the data format settings are shown: text has to be parsed, so its date order,
// delimiters and separators matter, while other types hide them.
bool isTextType(qint32 type)
{
    return type == ChartsFieldTypeString || type == ChartsFieldTypeStringBlob;
}

// Selects the first item whose data is value; none when no item has it.
void selectByValue(QComboBox *combo, qint32 value)
{
    combo->setCurrentIndex(combo->findData(value));
}

// The value of an item travels in the object slot of the list as an integer cast to a pointer, and
// becomes the item's data, which selectByValue looks up later.
void fillFromList(QComboBox *combo, const StringObjectList &items)
{
    // Without the blocker, clearing and adding would emit currentIndexChanged, and the handlers in
    // ConnectControls would take that for a choice of the user.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (qsizetype i = 0; i < items.Count(); ++i)
        combo->addItem(items.Strings(i), qint32(reinterpret_cast<qintptr>(items.Objects(i))));
    // A combo box selects its first item by itself when it is filled from empty. Index -1 undoes
    // this, so nothing counts as chosen until LoadStep selects the value of the copy.
    combo->setCurrentIndex(-1);
}

} // namespace

TChartsDataSourceCustomChangeTypeFieldForm::TChartsDataSourceCustomChangeTypeFieldForm(QWidget *AOwner)
    : TChartsDataSourceCustomFieldForm(AOwner)
{
}

// Maps a field type code to the group name shown in brackets in the titles, for example 6 to the
// number group and 11 to the time group. A code that is not listed falls into the text group,
// which is therefore wider than isTextType: such a type can be titled as text and still have its
// format settings hidden.
QString TChartsDataSourceCustomChangeTypeFieldForm::GetFieldTypeGroupText(qint32 fieldType)
{
    switch (fieldType) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 22: return rsCTGroupNumber;
    case 9: return rsCTGroupDate;
    case 10: case 11: return rsCTGroupTime;
    case 12: case 13: return rsCTGroupDateTime;
    default: return rsCTGroupText;
    }
}

// The order matters: the layout needs the controls, the preview needs the row that LayoutSettings
// answers, and the signal handlers start the timer, so it is created before they are connected.
void TChartsDataSourceCustomChangeTypeFieldForm::FormCreate()
{
    resize(ScaleValue(640), ScaleValue(520));
    QVBoxLayout *rows = CreateRows();
    plMain = new QWidget(this);
    plMain->setObjectName(QStringLiteral("plMain"));
    auto *grid = new QGridLayout(plMain);
    grid->setContentsMargins(ScaleValue(16), ScaleValue(12), ScaleValue(16), ScaleValue(12));
    grid->setColumnMinimumWidth(0, ScaleValue(144));
    grid->setHorizontalSpacing(0);
    CreateSettingControls();
    const int row = LayoutSettings(grid);
    rows->addWidget(plMain, 1);
    BuildPreview(grid, row);
    AddButtonBar(rows);
    CreatePreviewTimer();
    ConnectControls();
    SetLocalization();
    // Comes after SetLocalization, which sets the format heading without a group; this call
    // replaces it with the grouped text and sets the first visibility of the format settings.
    UpdateSourceFieldType(FOrigSourceFieldType);
}

void TChartsDataSourceCustomChangeTypeFieldForm::ApplyTheme()
{
    TChartsDataSourceCustomFieldForm::ApplyTheme();
    ApplyButtonBarTheme();
}

// The names, the types and the source field's data format, each with its
// caption.
void TChartsDataSourceCustomChangeTypeFieldForm::CreateSettingControls()
{
    const auto label = [this](const char *name) {
        auto *made = new QLabel(plMain);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    const auto combo = [this](const char *name) {
        auto *made = new QComboBox(plMain);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    // A delimiter or symbol is at most one character. An empty edit is allowed and is written to
    // the format as an empty string.
    const auto oneCharacter = [this](const char *name) {
        auto *made = new QLineEdit(plMain);
        made->setObjectName(QLatin1String(name));
        made->setMaxLength(1);
        return made;
    };
    laTargetFieldName = label("laTargetFieldName");
    edName = new QLineEdit(plMain);
    edName->setObjectName(QStringLiteral("edTargetFieldName"));
    laTargetFieldType = label("laTargetFieldType");
    cbTargetFieldType = combo("cbTargetFieldType");
    laSourceFieldName = label("laSourceFieldName");
    cbSourceFieldName = combo("cbSourceFieldName");
    imError = MakeErrorImage(plMain);
    imError->setObjectName(QStringLiteral("imError"));
    laSourceFieldDataFormat = label("laSourceFieldDataFormat");
    laDateOrder = label("laDateOrder");
    cbDateOrder = combo("cbDateOrder");
    laDateTimeOrder = label("laDateTimeOrder");
    cbDateTimeOrder = combo("cbDateTimeOrder");
    laDateDelimiter = label("laDateDelimiter");
    edDateDelimiter = oneCharacter("edDateDelimiter");
    laTimeDelimiter = label("laTimeDelimiter");
    edTimeDelimiter = oneCharacter("edTimeDelimiter");
    laDecimalSymbol = label("laDecimalSymbol");
    edDecimalSymbol = oneCharacter("edDecimalSymbol");
    laThousandSeparator = label("laThousandSeparator");
    edThousandSeparator = oneCharacter("edThousandSeparator");
}

// Lays the settings out one a row; answers the row past the last of them.
int TChartsDataSourceCustomChangeTypeFieldForm::LayoutSettings(QGridLayout *grid)
{
    grid->addWidget(laTargetFieldName, 0, 0);
    grid->addWidget(edName, 0, 1);
    grid->addWidget(laTargetFieldType, 1, 0);
    grid->addWidget(cbTargetFieldType, 1, 1);
    grid->addWidget(laSourceFieldName, 2, 0);
    grid->addWidget(cbSourceFieldName, 2, 1);
    // The picture stands 10 px right of the source list, in a column that
    // leaves the edits 300 px wide at the dialog's first width.
    imError->setContentsMargins(ScaleValue(10), 0, 0, 0);
    grid->addWidget(imError, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
    // At a scale of 100 % the first width of 640 less two margins of 16, the caption column of 144
    // and this column of 164 leaves 300 for the edits. The sum holds because the horizontal
    // spacing is 0, and the column keeps its width while the picture is hidden, so the edits do
    // not jump.
    grid->setColumnMinimumWidth(2, ScaleValue(164));
    grid->addWidget(laSourceFieldDataFormat, 3, 0, 1, 2);
    const QList<QPair<QLabel *, QWidget *>> format = {
        {laDateOrder, cbDateOrder},         {laDateTimeOrder, cbDateTimeOrder}, {laDateDelimiter, edDateDelimiter},
        {laTimeDelimiter, edTimeDelimiter}, {laDecimalSymbol, edDecimalSymbol}, {laThousandSeparator, edThousandSeparator}};
    // Rows 0 to 3 hold the names, the types and the format heading. The six format pairs take rows
    // 4 to 9, so the method answers 10.
    int row = 4;
    for (const auto &[caption, control] : format) {
        caption->setBuddy(control);
        caption->setContentsMargins(ScaleValue(16), 0, 0, 0);
        control->setMaximumWidth(ScaleValue(150));
        grid->addWidget(caption, row, 0);
        grid->addWidget(control, row++, 1);
        // Collects what UpdateSourceFieldType shows or hides as one block. The list is only
        // appended to, so the layout must run once per dialog.
        FDataFormatControls << caption << control;
    }
    FDataFormatControls << laSourceFieldDataFormat;
    // The empty row after the settings takes the spare height, which keeps the settings at the top
    // and pushes the preview, placed one row further down, to the bottom.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return row;
}

// The preview under the settings.
void TChartsDataSourceCustomChangeTypeFieldForm::BuildPreview(QGridLayout *grid, int row)
{
    auto *plPreview = new QWidget(plMain);
    auto *preview = new QGridLayout(plPreview);
    preview->setContentsMargins(0, ScaleValue(20), 0, 0);
    laPreview = new QLabel(plPreview);
    laSourceFieldPreviewTitle = new QLabel(plPreview);
    laSourceFieldPreviewValue = new QLabel(plPreview);
    laSourceFieldPreviewValue->setObjectName(QStringLiteral("laSourceFieldPreviewValue"));
    laTargetFieldPreviewTitle = new QLabel(plPreview);
    laTargetFieldPreviewValue = new QLabel(plPreview);
    laTargetFieldPreviewValue->setObjectName(QStringLiteral("laTargetFieldPreviewValue"));
    for (QLabel *title : {laSourceFieldPreviewTitle, laTargetFieldPreviewTitle})
        title->setContentsMargins(ScaleValue(16), 0, 0, 0);
    preview->addWidget(laPreview, 0, 0, 1, 2);
    preview->addWidget(laSourceFieldPreviewTitle, 1, 0);
    preview->addWidget(laSourceFieldPreviewValue, 1, 1);
    preview->addWidget(laTargetFieldPreviewTitle, 2, 0);
    preview->addWidget(laTargetFieldPreviewValue, 2, 1);
    preview->setColumnStretch(1, 1);
    preview->setHorizontalSpacing(0);
    // Kept because the width of the title column is computed anew whenever a title changes; the
    // call below sets it for the first time, with the titles still empty.
    FPreviewGrid = preview;
    grid->addWidget(plPreview, row + 1, 0, 1, 3);
    AlignPreviewValues();
}

// Both values start at one left edge: 20 px past the wider title, and no
// nearer the dialog's edge than 200 px.
void TChartsDataSourceCustomChangeTypeFieldForm::AlignPreviewValues()
{
    if (!FPreviewGrid)
        return;
    // The left edge of the title text is the dialog margin of 16 plus the title's own indent of
    // 16.
    const int titleLeft = ScaleValue(32);
    int widest = 0;
    for (QLabel *title : {laSourceFieldPreviewTitle, laTargetFieldPreviewTitle})
        widest = qMax(widest, title->fontMetrics().horizontalAdvance(title->text()));
    // At a scale of 100 %, a widest title of 120 gives 32 + 120 + 20 = 172, so the edge stays at
    // 200 and the column becomes 184 wide. A title of 150 gives 202, and the column becomes 186.
    const int edge = qMax(ScaleValue(200), titleLeft + widest + ScaleValue(20));
    // The preview's grid starts at the dialog's 16 px margin.
    FPreviewGrid->setColumnMinimumWidth(0, edge - ScaleValue(16));
}

void TChartsDataSourceCustomChangeTypeFieldForm::CreatePreviewTimer()
{
    ttPreview = new QTimer(this);
    ttPreview->setObjectName(QStringLiteral("ttPreview"));
    // A single-shot timer is inactive again once it has fired, which is how StartPreviewDelay
    // knows that the next change has to start a new delay.
    ttPreview->setSingleShot(true);
    ttPreview->setInterval(100);
    connect(ttPreview, &QTimer::timeout, this, [this] { UpdatePreview(); });
}

void TChartsDataSourceCustomChangeTypeFieldForm::ConnectControls()
{
    // This signal also fires when code changes the selection, hence the blockers in LoadStep.
    // Index -1 means that nothing is selected, so there is no type to write.
    connect(cbTargetFieldType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        const qint32 type = cbTargetFieldType->itemData(index).toInt();
        WriteAndPreview(
            [type](TCMChartsDataSourceCustomChangeTypeField &field) { field.setFieldType(TCMChartsFieldType(type)); });
        UpdateTargetPreviewTitle();
    });
    // The activated signal fires only on a choice by the user, so filling this combo box in
    // LoadStep writes nothing back and needs no blocker there.
    connect(cbSourceFieldName, &QComboBox::activated, this, [this] { cbSourceFieldNameChange(); });
    // Both order combo boxes share one handler; the flag decides which of the two settings of the
    // format receives the value.
    const auto formatCombo = [this](QComboBox *box, bool dateOrder) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, dateOrder](int index) {
            if (index < 0)
                return;
            const qint32 value = box->itemData(index).toInt();
            WriteFormatAndPreview([value, dateOrder](TCMChartsFieldDataFormat &format) {
                dateOrder ? format.setDateOrder(TCMDateOrder(value)) : format.setDateTimeOrder(TCMDateTimeOrder(value));
            });
        });
    };
    formatCombo(cbDateOrder, true);
    formatCombo(cbDateTimeOrder, false);
    // Takes the setter as a member pointer, so the four edits share one handler. The textChanged
    // signal also fires on setText, which is why LoadStep blocks these edits too.
    const auto formatEdit = [this](QLineEdit *edit, void (TCMChartsFieldDataFormat::*set)(const QString &)) {
        connect(edit, &QLineEdit::textChanged, this, [this, set](const QString &text) {
            WriteFormatAndPreview([set, text](TCMChartsFieldDataFormat &format) { (format.*set)(text); });
        });
    };
    formatEdit(edDateDelimiter, &TCMChartsFieldDataFormat::setDateDelimiter);
    formatEdit(edTimeDelimiter, &TCMChartsFieldDataFormat::setTimeDelimiter);
    formatEdit(edDecimalSymbol, &TCMChartsFieldDataFormat::setDecimalSymbol);
    formatEdit(edThousandSeparator, &TCMChartsFieldDataFormat::setThousandSeparator);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsDataSourceCustomChangeTypeFieldForm::SetLocalization()
{
    const QString colon = QStringLiteral(":");
    laTargetFieldName->setText(rsCFTargetFieldName + colon);
    laTargetFieldType->setText(rsCTTargetFieldType + colon);
    laSourceFieldName->setText(rsCFSourceFieldName + colon);
    laDateOrder->setText(rsCTDateOrder + colon);
    laDateTimeOrder->setText(rsCTDateTimeOrder + colon);
    laDateDelimiter->setText(rsCTDateDelimiter + colon);
    laTimeDelimiter->setText(rsCTTimeDelimiter + colon);
    laDecimalSymbol->setText(rsCTDecimalSymbol + colon);
    laThousandSeparator->setText(rsCTThousandSeparator + colon);
    laSourceFieldDataFormat->setText(rsCTSourceFieldDataFormat);
    laPreview->setText(rsCFPreview);
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
}

// Shows the dialog for a new field when the field handle is null, else for an edit of that field.
// DependingField is used only for a new field. The controls are filled later, in LoadStep.
void TChartsDataSourceCustomChangeTypeFieldForm::PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle,
                                                             void *ChartsCustomChangeTypeFieldHandle,
                                                             const QString &DependingField, bool IsBroken)
{
    FIsBroken = IsBroken;
    setWindowTitle(ChartsCustomChangeTypeFieldHandle ? rsDSDEditTypeChangedField : rsDSDNewTypeChangedField);
    // Removes the samples and titles of an earlier field, which would otherwise stay visible until
    // the new ones arrive.
    for (QLabel *value : {laSourceFieldPreviewTitle, laSourceFieldPreviewValue, laTargetFieldPreviewTitle,
                          laTargetFieldPreviewValue})
        value->clear();
    BeginLoad(WorkspaceDesignFormHandle, DataSourceHandle, ChartsCustomChangeTypeFieldHandle);

    // The id and the handles are copied into locals here, so the job works with the values of this
    // call and reads no member for them.
    const quint32 formID = FormID();
    void *const service = WorkspaceDesignFormHandle;
    void *const dataSource = DataSourceHandle;
    void *const field = ChartsCustomChangeTypeFieldHandle;
    const QString depending = DependingField;
    // The job fills these lists and LoadStep reads them afterwards. The lambdas hold copies of
    // their captures, so a shared pointer is what lets both reach the same list and keeps it alive
    // between them.
    auto names = std::make_shared<QStringList>();
    auto types = std::make_shared<QList<qint32>>();
    const auto fill = [this](QComboBox *combo) {
        return [combo](bool, const StringObjectList &items) { fillFromList(combo, items); };
    };
    StartLoad(
        [=, this]() -> void * {
            TCCZelmora *core = CoreFacade;
            // Without the core library the copy stays null, and LoadStep then leaves the settings
            // unfilled.
            void *copy = !core ? nullptr
                         : field ? core->chartsWorkspaceFormEditCustomField(service, dataSource, field)
                                 : core->chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, depending);
            // Needs the copy, so it follows the call that obtains it. Names and types run in
            // parallel: the type at an index belongs to the name at that index.
            ObtainSourceFields(service, dataSource, copy, field, *names, *types);
            // The three lists are requested before the copy is returned, because LoadStep selects
            // by value and would find nothing in an empty combo box.
            ObtainMiscListForThread(nullptr, MiscChangeTypeFieldFieldType, nullptr, true, false, formID,
                                    fill(cbTargetFieldType));
            ObtainMiscListForThread(nullptr, MiscImportDateOrder, nullptr, true, false, formID, fill(cbDateOrder));
            ObtainMiscListForThread(nullptr, MiscImportDateTimeOrder, nullptr, true, false, formID,
                                    fill(cbDateTimeOrder));
            return copy;
        },
        [this, names, types](void *copy) { LoadStep(copy, *names, *types); });
}

// Takes over the result of the load job. A null copy means that there is nothing to edit; then
// only the load is finished and the focus is set.
void TChartsDataSourceCustomChangeTypeFieldForm::LoadStep(void *copy, const QStringList &names,
                                                          const QList<qint32> &types)
{
    FinishLoad(copy);
    if (copy) {
        // Filling writes nothing back and starts no preview.
        const QSignalBlocker quiet1(cbTargetFieldType), quiet2(cbDateOrder), quiet3(cbDateTimeOrder),
            quiet4(edDateDelimiter), quiet5(edTimeDelimiter), quiet6(edDecimalSymbol), quiet7(edThousandSeparator);
        TCMChartsDataSourceCustomChangeTypeField field;
        field.FCCHandle = copy;
        {
            TCMAccessBracket bracket(field, TCMAccessBracket::Read);
            edName->setText(field.FieldDisplayName());
            selectByValue(cbTargetFieldType, qint32(field.FieldType()));
            // The source as loaded is remembered, because a broken field may no longer be among
            // the offered ones; its name and type are needed again if the user goes back to it.
            FOrigSourceFieldName = field.SrcFieldFullDisplayName();
            FOrigSourceFieldType = qint32(field.SrcFieldType());
            FillFieldCombo(cbSourceFieldName, names, FOrigSourceFieldName, FIsBroken, field.ErrorMsg(), imError,
                           types);
            imError->setVisible(FIsBroken);
            // The handle is read while the field is open and kept for WriteFormatAndPreview and
            // btOKClick. It may be null, and then the format settings are neither loaded nor
            // written.
            FFieldDataFormatHandle = field.FieldDataFormat();
        }
        if (FFieldDataFormatHandle) {
            TCMChartsFieldDataFormat format;
            format.FCCHandle = FFieldDataFormatHandle;
            TCMAccessBracket bracket(format, TCMAccessBracket::Read);
            selectByValue(cbDateOrder, qint32(format.DateOrder()));
            selectByValue(cbDateTimeOrder, qint32(format.DateTimeOrder()));
            edDateDelimiter->setText(format.DateDelimiter());
            edTimeDelimiter->setText(format.TimeDelimiter());
            edDecimalSymbol->setText(format.DecimalSymbol());
            edThousandSeparator->setText(format.ThousandSeparator());
        }
        // The blocked signals have not updated anything, so the titles, the visibility and the
        // preview are brought up to date by hand. The first preview starts at once, without the
        // delay.
        UpdateSourceFieldType(FOrigSourceFieldType);
        UpdateTargetPreviewTitle();
        UpdatePreview();
    }
    // A disabled edit cannot take the focus. Selecting the whole name lets the user replace it by
    // typing.
    if (edName->isEnabled()) {
        edName->setFocus();
        edName->selectAll();
    }
}

// The path by which a changed field setting reaches the copy. It does nothing while a load runs or
// when there is no copy, so handlers may call it at any time.
void TChartsDataSourceCustomChangeTypeFieldForm::WriteAndPreview(
    const std::function<void(TCMChartsDataSourceCustomChangeTypeField &field)> &write)
{
    void *const copy = FNewCustomFieldHandle;
    if (FLoading || !copy)
        return;
    {
        TCMChartsDataSourceCustomChangeTypeField field;
        field.FCCHandle = copy;
        // The bracket ends with the inner block, so the copy is closed again before the preview
        // delay starts.
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        write(field);
    }
    StartPreviewDelay();
}

// Does for the data format what WriteAndPreview does for the field. The format was obtained from
// the copy, so both handles must be there before it is written.
void TChartsDataSourceCustomChangeTypeFieldForm::WriteFormatAndPreview(
    const std::function<void(TCMChartsFieldDataFormat &format)> &write)
{
    if (FLoading || !FNewCustomFieldHandle || !FFieldDataFormatHandle)
        return;
    {
        TCMChartsFieldDataFormat format;
        format.FCCHandle = FFieldDataFormatHandle;
        TCMAccessBracket bracket(format, TCMAccessBracket::ReadWrite);
        write(format);
    }
    StartPreviewDelay();
}

// The running delay is not restarted, so steady typing cannot put the preview off for ever.
// Changes at 0, 40 and 90 ms give one preview at 100 ms; a change at 120 ms starts a new delay
// that ends at 220 ms.
void TChartsDataSourceCustomChangeTypeFieldForm::StartPreviewDelay()
{
    // A burst of changes is previewed once, 100 ms after its first change.
    if (!ttPreview->isActive())
        ttPreview->start();
}

void TChartsDataSourceCustomChangeTypeFieldForm::cbSourceFieldNameChange()
{
    // True when the broken source that the field was loaded with is the chosen entry. It then
    // counts as a choice even if the combo box has no current index.
    const bool lost = BrokenFieldChosen(cbSourceFieldName, FIsBroken);
    if (!lost && cbSourceFieldName->currentIndex() < 0)
        return;
    const QString name = lost ? FOrigSourceFieldName : cbSourceFieldName->currentText();
    const qint32 type = lost ? FOrigSourceFieldType : cbSourceFieldName->currentData().toInt();
    imError->setVisible(lost);
    // Comes before the write, so the format settings already fit the new source type when the
    // preview starts.
    UpdateSourceFieldType(type);
    WriteAndPreview([name, type, lost](TCMChartsDataSourceCustomChangeTypeField &field) {
        field.setSrcFieldFullDisplayName(name);
        field.setSrcFieldType(TCMChartsFieldType(type));
        // Choosing another field clears the broken mark, and going back to the lost one sets it
        // again together with its original name and type.
        field.setIsBroken(lost);
    });
}

// Hiding the format settings does not empty them: their contents stay, are shown again when a text
// source is chosen, and are written by btOKClick either way.
void TChartsDataSourceCustomChangeTypeFieldForm::UpdateSourceFieldType(qint32 fieldType)
{
    for (QWidget *control : std::as_const(FDataFormatControls))
        control->setVisible(isTextType(fieldType));
    const QString group = GetFieldTypeGroupText(fieldType);
    laSourceFieldPreviewTitle->setText(rsCTSourceFieldData + QStringLiteral(" (") + group + QStringLiteral("):"));
    laSourceFieldDataFormat->setText(rsCTSourceFieldDataFormat + QStringLiteral(" (") + group + QLatin1Char(')'));
    // The group name changes the width of the title, so the values have to be aligned again.
    AlignPreviewValues();
}

void TChartsDataSourceCustomChangeTypeFieldForm::UpdateTargetPreviewTitle()
{
    if (cbTargetFieldType->currentIndex() < 0)
        laTargetFieldPreviewTitle->clear();
    else
        laTargetFieldPreviewTitle->setText(rsCTTargetFieldData + QStringLiteral(" (") +
                                           GetFieldTypeGroupText(cbTargetFieldType->currentData().toInt()) +
                                           QStringLiteral("):"));
    AlignPreviewValues();
}

// Verifies the copy on a thread and shows its two samples. It is called by the timer, after a
// load, and by itself when settings changed during a run.
void TChartsDataSourceCustomChangeTypeFieldForm::UpdatePreview()
{
    // A delay that is still waiting would only repeat the preview started here.
    ttPreview->stop();
    void *const copy = FNewCustomFieldHandle;
    if (!copy)
        return;
    // One preview at a time: the core library keeps the samples in the
    // copy, so a second run beside the first could show the samples of
    // the older settings last. A change made meanwhile is previewed when
    // the running one is back.
    if (FPreviewRunning) {
        // A flag is enough, however many calls arrive. If three calls come during one run, the
        // flag is set three times and a single further run follows, with the latest settings.
        FPreviewAgain = true;
        return;
    }
    FPreviewRunning = true;
    // Counts the runs that were started; a call that only sets the flag above is not counted.
    ++FPreviewCount;
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    void *const dataSource = FDataSourceHandle;
    // The thread works on the captured handles and its own strings and touches no control. The
    // dialog pointer is only passed on to the queued part.
    ThreadCenter->StartThread([this, formID, service, dataSource, copy] {
        QString source, target;
        if (TCCZelmora *core = CoreFacade) {
            // The samples are read after this call, because the verification is what renews them.
            core->chartsWorkspaceFormVerifyCustomField(service, dataSource, copy);
            TCMChartsDataSourceCustomChangeTypeField field;
            field.FCCHandle = copy;
            TCMAccessBracket bracket(field, TCMAccessBracket::Read);
            // Sample 0 is the source value and sample 1 the converted one, so at least two are
            // needed. With fewer, or without the core library, both strings stay empty and the
            // labels are cleared.
            if (field.PreviewsCount() > 1) {
                source = field.GetPreview(0);
                target = field.GetPreview(1);
            }
        }
        ThreadCenter->Queue([this, formID, source, target] {
            // Must come before any member is touched, since the dialog may have been destroyed
            // while the thread ran.
            if (!IsFormAlive(formID))
                return;
            // Must be reset before UpdatePreview is called below; otherwise that call would see a
            // run in progress, set the flag again and never start a thread.
            FPreviewRunning = false;
            if (FPreviewAgain) {
                // These samples belong to settings changed since.
                FPreviewAgain = false;
                UpdatePreview();
                return;
            }
            laSourceFieldPreviewValue->setText(source);
            laTargetFieldPreviewValue->setText(target);
        });
    });
}

// Reads all controls into values first; the job captures these by value and so needs no control.
// The name has no change handler and reaches the copy only here.
void TChartsDataSourceCustomChangeTypeFieldForm::btOKClick()
{
    const QString name = edName->text();
    // Here and for the two orders below, -1 stands for no selection; the job then skips the setter
    // and the copy keeps its value.
    const qint32 target = cbTargetFieldType->currentIndex() >= 0 ? cbTargetFieldType->currentData().toInt() : -1;
    const bool lost = BrokenFieldChosen(cbSourceFieldName, FIsBroken);
    // Three cases follow. The lost source gives its original name and type and is marked broken. A
    // listed field gives its own name and type and is not broken. No choice gives an empty name,
    // the string type and the broken mark.
    const bool chosen = lost || cbSourceFieldName->currentIndex() >= 0;
    // Without a source the copy says so; the core library then refuses it.
    const QString source = chosen ? ChosenFieldName(cbSourceFieldName, FIsBroken, FOrigSourceFieldName) : QString();
    const qint32 sourceType = lost ? FOrigSourceFieldType
                                   : (chosen ? cbSourceFieldName->currentData().toInt() : qint32(ChartsFieldTypeString));
    const bool broken = lost || !chosen;
    const qint32 dateOrder = cbDateOrder->currentIndex() >= 0 ? cbDateOrder->currentData().toInt() : -1;
    const qint32 dateTimeOrder = cbDateTimeOrder->currentIndex() >= 0 ? cbDateTimeOrder->currentData().toInt() : -1;
    const QStringList texts = {edDateDelimiter->text(), edTimeDelimiter->text(), edDecimalSymbol->text(),
                               edThousandSeparator->text()};
    void *const copy = FNewCustomFieldHandle;
    void *const formatHandle = FFieldDataFormatHandle;
    // Only a waiting preview is dropped here. No setting is lost by this, because the job writes
    // them all again.
    ttPreview->stop();
    CommitEditCopy([=] {
        TCMChartsDataSourceCustomChangeTypeField field;
        field.FCCHandle = copy;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setFieldDisplayName(name);
        if (target >= 0)
            field.setFieldType(TCMChartsFieldType(target));
        field.setSrcFieldFullDisplayName(source);
        field.setSrcFieldType(TCMChartsFieldType(sourceType));
        field.setIsBroken(broken);
        // The field's own settings are already written at this point; a missing format skips only
        // the format part.
        if (!formatHandle)
            return;
        TCMChartsFieldDataFormat format;
        format.FCCHandle = formatHandle;
        // Opened inside the bracket of the field and, as a later local, closed before it.
        TCMAccessBracket formatBracket(format, TCMAccessBracket::ReadWrite);
        if (dateOrder >= 0)
            format.setDateOrder(TCMDateOrder(dateOrder));
        if (dateTimeOrder >= 0)
            format.setDateTimeOrder(TCMDateTimeOrder(dateTimeOrder));
        format.setDateDelimiter(texts.at(0));
        format.setTimeDelimiter(texts.at(1));
        format.setDecimalSymbol(texts.at(2));
        format.setThousandSeparator(texts.at(3));
    });
}

// Disabling plMain disables every setting and the preview with it, as they are its children. The
// buttons stand outside it and are named separately, Cancel included.
void TChartsDataSourceCustomChangeTypeFieldForm::DisableControls()
{
    // The casts give all entries one type, which a loop over a braced list requires.
    for (QWidget *control : {plMain, static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel)})
        control->setEnabled(false);
}

// Must name the same controls as DisableControls, or a control would stay disabled.
void TChartsDataSourceCustomChangeTypeFieldForm::EnableControls()
{
    for (QWidget *control : {plMain, static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel)})
        control->setEnabled(true);
}

// The timer is stopped first, so no new preview starts during the teardown. A running preview is
// not awaited; its queued part ends at the IsFormAlive check once the dialog is gone.
void TChartsDataSourceCustomChangeTypeFieldForm::FormDestroy()
{
    ttPreview->stop();
    TChartsDataSourceCustomFieldForm::FormDestroy();
}
