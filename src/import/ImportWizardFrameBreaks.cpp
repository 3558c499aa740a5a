// The fixed-width break editors of the wizard: one on the delimiter page,
// one in the format panel of a source on the data-mapping page. Choosing
// fixed width asks libkor for the sample lines (and for breaks the lines
// suggest when none are set); each change of the breaks is stored at once.
#include "ImportWizardFrame.h"
#include "TabbedPreviewText.h"

#include "CCZelmora.h"
#include "DataEditFrame.h"
#include "ImportWizardTexts.h"
#include "FixedWidthBreakEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {


} // namespace

// The delimiter and data-mapping pages must be built first, because the editors are placed in
// plStepDelimiter_f and plFormat and the handlers attach to the radio buttons of both pages.
void TImportWizardFrame::SetupBreakEditors()
{
    pbBreaks = new TFixedWidthBreakEditor(plStepDelimiter_f);
    pbBreaks->setObjectName(QStringLiteral("pbBreaks"));
    connect(pbBreaks, &TFixedWidthBreakEditor::BreaksChanged, this, [this] { StoreBreakLines(pbBreaks); });
    // The toggled signal also fires when code sets the button. The isVisibleTo test lets a change
    // through only while the button's page is the one shown, so setting it behind another step
    // does not write to libkor. Switching off is ignored in this handler.
    connect(rbFixedWidth, &QRadioButton::toggled, this, [this](bool on) {
        if (on && rbFixedWidth->isVisibleTo(this))
            ChangeSeparation(true, nullptr);
    });

    plFormatBreaks = new QWidget(plFormat);
    plFormatBreaks->setObjectName(QStringLiteral("plFormatBreaks"));
    laFormatBreaks = new QLabel(plFormatBreaks);
    laFormatBreaks->setObjectName(QStringLiteral("laFormatBreaks"));
    laFormatBreaks->setWordWrap(true);
    pbFormatBreaks = new TFixedWidthBreakEditor(plFormatBreaks);
    pbFormatBreaks->setObjectName(QStringLiteral("pbFormatBreaks"));
    plFormatBreaks->hide();
    connect(pbFormatBreaks, &TFixedWidthBreakEditor::BreaksChanged, this,
            [this] { StoreBreakLines(pbFormatBreaks); });
    connect(rbFormatFixedWidth, &QRadioButton::toggled, this, [this](bool fixed) {
        // A toggle while FLoadingFormatSetting is set, or with no current node, writes nothing.
        if (FLoadingFormatSetting || !FSettingTreeCurrentNode)
            return;
        // The tree item carries the address of its node object as a qint64. An item without that
        // data yields 0, hence a null pointer, which the next test catches.
        const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
            FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>());
        if (object && object->NodeType == dntSource)
            ChangeSeparation(fixed, object);
    });
}

void TImportWizardFrame::UpdateFormatSettingLayout()
{
    const FormatPanelOffer &offer = FFormatPanelOffer;
    // Both conditions count: a button still checked from an earlier source does not switch the
    // panel to breaks when the present source offers no fixed width.
    const bool fixed = offer.fixedWidth && rbFormatFixedWidth->isChecked();
    const bool separation = offer.delimited || offer.fixedWidth;
    const auto show = [](bool shown, std::initializer_list<QWidget *> controls) {
        for (QWidget *control : controls)
            control->setVisible(shown);
    };
    show(offer.encoding, {laFormatEncoding, cbFormatEncoding});
    show(offer.recordDelimiter, {laFormatRecordDelimiter, cbFormatRecordDelimiter});
    show(separation, {rbFormatDelimited});
    show(offer.fixedWidth, {rbFormatFixedWidth});
    show(offer.fieldDelimiter && !fixed, {laFormatFieldDelimiter, cbFormatFieldDelimiter});
    ShowFormatFieldDelimiterSymbol();
    show(offer.textQualifier && !fixed, {laFormatTextQualifier, edFormatTextQualifier});
    plFormatBreaks->setVisible(fixed);
    LayoutDataMappingPage();
    // The lower panel shows the file as it is, named after the item.
    const QString name = FSettingTreeCurrentNode ? FSettingTreeCurrentNode->text(0) : QString();
    // For an item named orders.csv in delimited mode the caption is the file preview text followed
    // by " (orders.csv):". With no current item the brackets are dropped and only the colon
    // follows.
    laResultPreview->setText((fixed ? Localization::rsIWFixedWidthCaption : Localization::rsIWFilePreview) +
                             (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')')) +
                             QLatin1Char(':'));
}

void TImportWizardFrame::UpdateSettingFilePreview(void *sourceHandle, void *tableMapping)
{
    QString preview;
    {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = tableMapping;
        TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
        preview = mapping.readString(TableMappingProp::FilePreview, -1);
    }
    // The preview of the table mapping comes first; the one of the source is read only when the
    // mapping has none. If both are empty the memo is shown empty.
    if (preview.isEmpty()) {
        TCMImportSource source;
        source.FCCHandle = sourceHandle;
        TCMAccessBracket bracket(source, TCMAccessBracket::Read);
        preview = source.readString(SourceProp::FilePreview, -1);
    }
    if (FSettingPreviewDataFrame)
        FSettingPreviewDataFrame->hide();
    SetTabbedPreviewText(FSettingFilePreviewMemo, preview);
    FSettingFilePreviewMemo->show();
}

void TImportWizardFrame::LoadFormatBreakLines(void *formatting)
{
    TCMImportSourceDataFormatting wrapper;
    wrapper.FCCHandle = formatting;
    QList<qint32> breaks;
    QStringList lines;
    {
        // Breaks and sample lines are copied under one read bracket, so they belong together, and
        // the editor is filled from the copies after the bracket has closed.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        const qint32 count = wrapper.readListCount(SourceFormattingProp::BreakLines);
        for (qint32 i = 0; i < count; ++i)
            breaks.append(wrapper.GetBreakLine(i));
        const qint32 samples = wrapper.readListCount(SourceFormattingProp::SampleTextData);
        for (qint32 i = 0; i < samples; ++i)
            lines.append(wrapper.GetSampleTextData(i));
    }
    pbFormatBreaks->Reset(breaks, lines);
}

void TImportWizardFrame::StoreBreakLines(TFixedWidthBreakEditor *editor)
{
    // The reader cuts each line at the breaks in the order given, so they
    // are stored sorted, each once, and never at column 0.
    const QList<qint32> breaks = editor->StoredBreakLines();
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        // The list is replaced as a whole within one bracket. An editor without breaks therefore
        // leaves the import with an empty list, not with the former one.
        FCMImport->removeAllBreakLines();
        for (const qint32 b : breaks)
            FCMImport->addBreakLine(b);
    }
    FFixedWidthBreakLines = breaks;
    // The delimiter page is done once the import holds the breaks. The format panel goes on to
    // write the same list into the formatting of the current source, and its notification names
    // the table mapping instead of the import alone.
    if (editor == pbBreaks) {
        CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(ImportProp::BreakLines));
        return;
    }
    if (!FSettingTreeCurrentNode)
        return;
    const auto *object =
        reinterpret_cast<TVTDataMappingItemNodeObject *>(FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>());
    if (!object || object->NodeType != dntSource)
        return;
    TCMImportSourceDataFormatting formatting;
    formatting.FCCHandle = object->formatHandle;
    {
        TCMAccessBracket bracket(formatting, TCMAccessBracket::ReadWrite);
        formatting.removeAllBreakLines();
        for (const qint32 b : breaks)
            formatting.addBreakLine(b);
    }
    CoreFacade->importFormNotifyTableMappingPropertyChanged(FCSFormHandle, object->TableMappingHandle,
                                                            TCMImportProperty(ImportProp::BreakLines));
}

// A null sourceNode means the call comes from the delimiter page and concerns the import only.
// With a node, the import and the formatting of that source both get the new separation, so the
// two agree before anyone is notified.
void TImportWizardFrame::ChangeSeparation(bool fixed, const TVTDataMappingItemNodeObject *sourceNode)
{
    const qint32 separation = fixed ? SeparationFixedWidth : SeparationDelimited;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        FCMImport->writeInt(ImportProp::FieldSeparationType, separation, -1);
        // The later prepare call takes nothing but the service handle, so the source has to be
        // named on the import beforehand.
        if (sourceNode)
            FCMImport->writeObject(ImportProp::CurrentSource, sourceNode->SourceHandle, -1);
    }
    if (sourceNode) {
        TCMImportSourceDataFormatting formatting;
        formatting.FCCHandle = sourceNode->formatHandle;
        TCMAccessBracket bracket(formatting, TCMAccessBracket::ReadWrite);
        formatting.writeInt(SourceFormattingProp::FieldSeparation, separation, -1);
    }
    CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(ImportProp::FieldSeparationType));
    if (sourceNode)
        UpdateFormatSettingLayout();
    if (!fixed)
        return;
    // libkor reads the sample lines of the source and, when no breaks are
    // set yet, suggests the ones the lines show.
    void *service = FCSFormHandle;
    // Only this flag is kept for the completion step, not the node pointer, so that step does not
    // need the node object to exist still.
    const bool formatPanel = sourceNode != nullptr;
    // The first lambda does the libkor work and touches no widget; editors are filled only in the
    // second one, which runs when the work is done.
    PerformActionAsync([service] { CoreFacade->importFormPrepareFixedWidth(service); },
                       [this, formatPanel] {
                           QList<qint32> breaks;
                           QStringList lines;
                           {
                               TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
                               const qint32 count = FCMImport->readListCount(ImportProp::BreakLines);
                               for (qint32 i = 0; i < count; ++i)
                                   breaks.append(FCMImport->GetBreakLine(i));
                               const qint32 samples = FCMImport->readListCount(ImportProp::SampleTextData);
                               for (qint32 i = 0; i < samples; ++i)
                                   lines.append(FCMImport->GetSampleTextData(i));
                           }
                           TFixedWidthBreakEditor *editor = formatPanel ? pbFormatBreaks : pbBreaks;
                           editor->Reset(breaks, lines);
                           // The breaks were read from the import. Storing them here also puts
                           // them into the formatting of the source, a second copy that the
                           // delimiter page does not have.
                           if (formatPanel)
                               StoreBreakLines(editor);
                       });
}
