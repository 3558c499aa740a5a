// The record tag of a JSON or XML source on the data-mapping page: the tags
// that hold records are offered, and the one chosen (or typed) decides what
// a row of the target table is.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {


} // namespace

void TImportWizardFrame::SetupFormatTagIdentifier()
{
    laFormatTagIdentifier = new QLabel(plFormat);
    laFormatTagIdentifier->setObjectName(QStringLiteral("laFormatTagIdentifier"));
    cbFormatTagIdentifier = new QComboBox(plFormat);
    cbFormatTagIdentifier->setObjectName(QStringLiteral("cbFormatTagIdentifier"));
    cbFormatTagIdentifier->setEditable(true);
    cbFormatTagIdentifier->setInsertPolicy(QComboBox::NoInsert);
    laFormatTagIdentifier->hide();
    cbFormatTagIdentifier->hide();
    connect(cbFormatTagIdentifier, &QComboBox::activated, this, [this] { cbFormatTagIdentifierChange(); });
    connect(cbFormatTagIdentifier->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A tag typed rather than chosen.
        if (cbFormatTagIdentifier->findText(cbFormatTagIdentifier->currentText()) < 0)
            cbFormatTagIdentifierChange();
    });
}

void TImportWizardFrame::LoadFormatTagIdentifier(TCMImportType type)
{
    const bool tagged = type == ImportTypeJSON || type == ImportTypeXML;
    laFormatTagIdentifier->setVisible(tagged);
    cbFormatTagIdentifier->setVisible(tagged);
    if (!tagged)
        return;
    const QSignalBlocker blocker(cbFormatTagIdentifier);
    cbFormatTagIdentifier->clear();
    TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
    QString current;
    if (type == ImportTypeXML) {
        for (qint32 i = 0; i < FCMImport->readListCount(ImportProp::PossibleXMLTags); ++i)
            cbFormatTagIdentifier->addItem(FCMImport->readString(ImportProp::PossibleXMLTags, i));
        current = FCMImport->readString(ImportProp::XMLTagIdentifier, -1);
    } else {
        for (qint32 i = 0; i < FCMImport->readListCount(ImportProp::PossibleJsonTags); ++i) {
            TCMImportJsonTagIdentifier tag;
            tag.FCCHandle = FCMImport->readObject(ImportProp::PossibleJsonTags, i);
            TCMAccessBracket inner(tag, TCMAccessBracket::Read);
            cbFormatTagIdentifier->addItem(tag.readString(JsonTagProp::Tag, -1),
                                           QVariant::fromValue(qint64(reinterpret_cast<quintptr>(tag.FCCHandle))));
        }
        TCMImportJsonTagIdentifier chosen;
        chosen.FCCHandle = FCMImport->readObject(ImportProp::JsonTagIdentifierObj, -1);
        TCMAccessBracket inner(chosen, TCMAccessBracket::Read);
        current = chosen.readString(JsonTagProp::Tag, -1);
    }
    const int at = cbFormatTagIdentifier->findText(current);
    if (at >= 0)
        cbFormatTagIdentifier->setCurrentIndex(at);
    else
        cbFormatTagIdentifier->setEditText(current);
}

void TImportWizardFrame::cbFormatTagIdentifierChange()
{
    const auto *object = FSettingTreeCurrentNode ? reinterpret_cast<TVTDataMappingItemNodeObject *>(
                                                       FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>())
                                                 : nullptr;
    if (!object)
        return;
    const QString text = cbFormatTagIdentifier->currentText();
    if (object->sourceType == ImportTypeXML) {
        {
            TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
            FCMImport->writeString(ImportProp::XMLTagIdentifier, text, -1);
        }
        NotifyPropertyChanged(ImportProp::XMLTagIdentifier);
        return;
    }
    if (object->sourceType != ImportTypeJSON)
        return;
    TCMImportJsonTagIdentifier chosen;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        chosen.FCCHandle = FCMImport->readObject(ImportProp::JsonTagIdentifierObj, -1);
    }
    if (!chosen.FCCHandle)
        return;
    const int index = cbFormatTagIdentifier->findText(text);
    TCMImportJsonTagIdentifier candidate;
    candidate.FCCHandle =
        index >= 0 ? reinterpret_cast<void *>(cbFormatTagIdentifier->itemData(index).toLongLong()) : nullptr;
    QString parent;
    quint32 level = 0;
    qint32 kind = 1;
    if (candidate.FCCHandle) {
        TCMAccessBracket bracket(candidate, TCMAccessBracket::Read);
        parent = candidate.readString(JsonTagProp::Text, -1);
        level = candidate.readUInt(JsonTagProp::Third, -1);
        kind = candidate.readInt(JsonTagProp::Fourth, -1);
    }
    {
        // A typed tag is a tag of its own: no parent, level 0.
        TCMAccessBracket bracket(chosen, TCMAccessBracket::ReadWrite);
        chosen.writeString(JsonTagProp::Tag, text, -1);
        chosen.writeString(JsonTagProp::Text, parent, -1);
        chosen.writeUInt(JsonTagProp::Third, level, -1);
        chosen.writeInt(JsonTagProp::Fourth, kind, -1);
    }
    NotifyPropertyChanged(ImportProp::JsonTagIdentifierObj);
}
