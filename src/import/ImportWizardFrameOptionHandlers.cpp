// The handlers of the delimiter and format pages: each change tells libkor
// which setting the user changed; the field-name row drives the first data
// row until the user sets that one apart; the date and time settings show
// an example of what they read.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ImportWizardSaveRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

using namespace libkorInterface;
using namespace korimport;

// Only the property's identifier is passed on, not its new value, so a caller whose value must
// already be stored has to write it first.
void TImportWizardFrame::NotifyPropertyChanged(qint32 property)
{
    CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(property));
}

void TImportWizardFrame::UpdateDateTimeExample()
{
    // The edits can change while there is no facade or form handle yet; the label then keeps its
    // text.
    if (!CoreFacade || !FCSFormHandle)
        return;
    // The example is made from what the controls hold at this moment. The orders come from the
    // items' data, not from their positions, so the lists can be arranged freely.
    laDateTimeExampleResult->setText(CoreFacade->importFormObtainFormattedDateTimeExample(
        FCSFormHandle, TCMDateTimeOrder(cbDateTimeOrder->currentData().toInt()),
        TCMDateOrder(cbDateOrder->currentData().toInt()), edDateDelimiter->text(), ckYearDelimiter->isChecked(),
        edYearDelimiter->text(), edTimeDelimiter->text()));
}

// Unchecking sets the name row to 0 and, while the first data row still follows, that row to 1.
// Once the user has set the data row apart, it is left alone in both directions, and checking
// merely enables the name row again.
void TImportWizardFrame::FieldNameRowBoxClicked(bool checked)
{
    if (!firstDataRowModified && !checked) {
        edFirstDataRow->setText(QStringLiteral("1"));
        // Remembers the value set by the program, so that the edit handler can tell it from one
        // typed by the user.
        beforeChangeFirstDataRowValue = edFirstDataRow->text();
    }
    if (!checked) {
        edFieldNameRow->setText(QStringLiteral("0"));
    } else if (!firstDataRowModified) {
        bool ok = false;
        const int first = edFirstDataRow->text().toInt(&ok);
        // The name row goes directly above the data: a first data row of 5 gives 4. Text that is
        // not a number counts as 2 and gives 1.
        edFieldNameRow->setText(QString::number((ok ? first : 2) - 1));
        // Needed because setText() does not emit textEdited, the signal this edit is connected to.
        NotifyPropertyChanged(ImportProp::FieldNameRow);
    }
    edFieldNameRow->setEnabled(checked);
}

void TImportWizardFrame::FieldNameRowEdited()
{
    if (!firstDataRowModified) {
        bool ok = false;
        const int nameRow = edFieldNameRow->text().toInt(&ok);
        // The data starts right below the names: name row 3 gives 4. An empty or unreadable name
        // row counts as 1 and gives 2.
        edFirstDataRow->setText(QString::number((ok ? nameRow : 1) + 1));
        beforeChangeFirstDataRowValue = edFirstDataRow->text();
        NotifyPropertyChanged(ImportProp::FieldNameRow);
        NotifyPropertyChanged(ImportProp::FirstDataRow);
        return;
    }
    NotifyPropertyChanged(ImportProp::FieldNameRow);
}

// To be called once, after the controls exist: a second call would connect every lambda again and
// double each notification.
void TImportWizardFrame::SetupOptionHandlers()
{
    const auto notifyOn = [this](QLineEdit *edit, qint32 property, bool example = false) {
        // textChanged also fires when the program sets the text, so values filled in by code are
        // notified like typed ones.
        connect(edit, &QLineEdit::textChanged, this, [this, property, example] {
            NotifyPropertyChanged(property);
            if (example)
                UpdateDateTimeExample();
        });
    };
    const auto notifyOnChoice = [this](QComboBox *combo, qint32 property, bool example = false) {
        // activated fires only on the user's choice, even if the same item is picked again, and
        // not when code sets the index.
        connect(combo, &QComboBox::activated, this, [this, property, example] {
            NotifyPropertyChanged(property);
            if (example)
                UpdateDateTimeExample();
        });
    };
    // File page.
    notifyOnChoice(cbEncoding, ImportProp::Encoding);
    connect(edImportFromSingle, &QLineEdit::textChanged, this, [this](const QString &text) {
        // An address is edited in a prompt, a file chosen in the open dialog.
        btImportFromBrowseSingle->setText(text.toLower().startsWith(QStringLiteral("http")) ? QStringLiteral(">")
                                                                                            : QStringLiteral("..."));
        NotifyPropertyChanged(ImportProp::SourceFiles);
    });
    // Typing only notifies the change; the path is applied when Enter is pressed.
    connect(edImportFromSingle, &QLineEdit::returnPressed, this,
            [this] { ApplySingleSourcePath(edImportFromSingle->text()); });
    connect(btImportFromBrowseSingle, &QPushButton::clicked, this, [this] { EditSourcePath(); });
    edImportFromSingle->installEventFilter(this);

    // Delimiter page.
    for (QRadioButton *separation : {rbDelimited, rbFixedWidth})
        connect(separation, &QRadioButton::clicked, this,
                [this] { NotifyPropertyChanged(ImportProp::FieldSeparationType); });
    connect(cbFieldDelimiter, &QComboBox::activated, this, [this] {
        {
            // The bracket closes before the notification, so the new delimiter is stored and
            // access released by the time libkor is told of it.
            TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
            FCMImport->writeInt(ImportProp::FieldDelimiter, cbFieldDelimiter->currentData().toInt(), -1);
        }
        NotifyPropertyChanged(ImportProp::FieldDelimiter);
        // Comes before IsSupport() is read, so that the symbol edit's visibility follows the
        // delimiter just chosen.
        CoreFacade->importFormVerifyIsSupportProperty(
            FCSFormHandle, TCMImportWizardFormProperty(FormProp::IsSupportFieldDelimiterSymbol));
        edFieldDelimiter->setVisible(IsSupport(FormProp::IsSupportFieldDelimiterSymbol));
    });
    notifyOn(edFieldDelimiter, ImportProp::FieldDelimiterSymbol);
    notifyOn(edTextQualifier, ImportProp::TextQualifier);
    // clicked, unlike toggled, is not emitted when code sets the box, so showing a stored value
    // notifies nothing.
    connect(ckIncludeTagAttributesAsTableField, &QCheckBox::clicked, this,
            [this] { NotifyPropertyChanged(ImportProp::IncludeTagAttributesAsTableField); });

    // Format page: the two row numbers go together until the first data row
    // is typed apart from the one set for it.
    connect(ckFieldNameRow, &QCheckBox::clicked, this, [this](bool checked) { FieldNameRowBoxClicked(checked); });
    connect(edFieldNameRow, &QLineEdit::textEdited, this, [this] { FieldNameRowEdited(); });
    notifyOn(edFirstDataRow, ImportProp::FirstDataRow);
    // textEdited leaves out changes made by setText(), so only typing can end the coupling of the
    // two rows. If the program set 2 and the user types 25, the flag is set; typing 2 again does
    // not clear it.
    connect(edFirstDataRow, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text != beforeChangeFirstDataRowValue)
            firstDataRowModified = true;
    });
    notifyOn(edLastDataRow, ImportProp::LastDataRow);
    notifyOnChoice(cbDateOrder, ImportProp::DateOrder, true);
    notifyOn(edDateDelimiter, ImportProp::DateDelimiter, true);
    notifyOn(edYearDelimiter, ImportProp::YearDelimiter, true);
    // This setting is announced as a field formatting property through a call of its own, so it
    // cannot use the helpers above and has to refresh the example itself.
    connect(ckYearDelimiter, &QCheckBox::clicked, this, [this] {
        CoreFacade->importFormNotifyFieldPropertyChanged(
            FCSFormHandle, TCMImportFieldDataFormattingProperty(FieldFormattingProp::UseYearDelimiter));
        UpdateDateTimeExample();
    });
    notifyOn(edTimeDelimiter, ImportProp::TimeDelimiter, true);
    notifyOn(edDecimalSymbol, ImportProp::DecimalSymbol);
    notifyOnChoice(cbDateTimeOrder, ImportProp::DateTimeOrder, true);
    notifyOnChoice(cbBinaryDataEncoding, ImportProp::BinaryDataEncoding);

    // Format panel of the data-mapping page.
    connect(cbFormatEncoding, &QComboBox::activated, this, [this] { FormatEncodingChosen(); });
    connect(cbFormatFieldDelimiter, &QComboBox::activated, this, [this] {
        NotifyPropertyChanged(ImportProp::FieldDelimiter);
        // Has to run before the test below, which gives the symbol edit the focus only if it has
        // just been shown or already was.
        ShowFormatFieldDelimiterSymbol();
        if (edFormatFieldDelimiter->isVisible() && edFormatFieldDelimiter->isEnabled())
            edFormatFieldDelimiter->setFocus();
    });
    // textEdited keeps these two quiet when the panel is filled by code.
    for (auto [edit, property] : {std::pair<QLineEdit *, qint32>{edFormatFieldDelimiter, ImportProp::FieldDelimiterSymbol},
                                  {edFormatTextQualifier, ImportProp::TextQualifier}})
        connect(edit, &QLineEdit::textEdited, this, [this, property] { NotifyPropertyChanged(property); });
}

// The count test matters for an empty list: its current index is -1, which equals 0 - 1 and would
// otherwise pass for the last item.
bool TImportWizardFrame::FormatSymbolDelimiterChosen() const
{
    // The list's last item stands for a delimiter of the user's own.
    return cbFormatFieldDelimiter->count() > 0 &&
           cbFormatFieldDelimiter->currentIndex() == cbFormatFieldDelimiter->count() - 1;
}

void TImportWizardFrame::ShowFormatFieldDelimiterSymbol()
{
    // isVisibleTo() tells whether the combo box would show once the panel does, so the result is
    // right even while the panel itself is hidden.
    edFormatFieldDelimiter->setVisible(cbFormatFieldDelimiter->isVisibleTo(plFormat) && FormatSymbolDelimiterChosen());
}

void TImportWizardFrame::FormatEncodingChosen()
{
    // Works on the node whose settings the panel shows, not on the tree's selection. Nodes other
    // than sources are ignored.
    const auto *object = FSettingTreeCurrentNode
                             ? reinterpret_cast<TVTDataMappingItemNodeObject *>(
                                   FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>())
                             : nullptr;
    if (!object || object->NodeType != dntSource)
        return;
    if (cbFormatEncoding->isVisibleTo(plFormat) && cbFormatEncoding->currentIndex() >= 0) {
        const quint32 codePage = cbFormatEncoding->currentData().toUInt();
        {
            // The code page is written twice, to the source's own formatting and to the import.
            // The first bracket is closed before the second opens, and both are closed before the
            // notification.
            TCMImportSourceDataFormatting formatting;
            formatting.FCCHandle = object->formatHandle;
            TCMAccessBracket bracket(formatting, TCMAccessBracket::ReadWrite);
            formatting.writeUInt(SourceFormattingProp::Encoding, codePage, -1);
        }
        // The import reads its text sources with its own encoding, as it
        // takes the panel's delimiters.
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        FCMImport->writeUInt(ImportProp::Encoding, codePage, -1);
    }
    // Sent even if no code page was written above.
    NotifyPropertyChanged(ImportProp::Encoding);
    if (!object->SourceHandle)
        return;
    // The source's file is read again in the chosen encoding; the preview
    // shows it when the source is still the one chosen.
    void *service = FCSFormHandle, *source = object->SourceHandle, *mapping = object->TableMappingHandle;
    auto refreshed = std::make_shared<bool>(false);
    PerformActionAsync([service, source, refreshed] { *refreshed = CoreFacade->importFormRefreshFilePreview(service, source); },
                       [this, source, mapping, refreshed] {
                           // The selection may have changed while the file was read, so the node
                           // is looked up again. The preview is updated only if the refresh
                           // succeeded and exactly one node is selected that is a source with the
                           // same handle.
                           const QList<QTreeWidgetItem *> chosen = vtObjects->selectedItems();
                           if (!*refreshed || chosen.size() != 1)
                               return;
                           const auto *node = reinterpret_cast<TVTDataMappingItemNodeObject *>(
                               chosen.first()->data(0, ImportWizardHandleRole).value<qint64>());
                           if (node && node->NodeType == dntSource && node->SourceHandle == source)
                               UpdateSettingFilePreview(source, mapping);
                       });
}
