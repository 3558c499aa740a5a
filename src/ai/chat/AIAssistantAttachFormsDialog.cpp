/*
 * Lists open windows that can go to a chat as rows with check boxes. ObtainAttachableForms gathers
 * the tab strips, AttachableFormsOf picks the forms from them, Fill turns these into rows that
 * carry the form's pointer, and NewAttachForms reads the checked rows back. AttachedForms must be
 * set before Fill runs, since it decides which rows start checked and locked. Each change to a row
 * or to the filter text refreshes the Attach button or the hidden rows.
 */
#include "AIAssistantAttachFormsDialog.h"

#include "AIAssistantChatRoutines.h"
#include "BaseForm.h"
#include "Localization.h"
#include "RkSmartTabs.h"
#include "WindowList.h"
#include "ZelmoraRkSmartTabs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int FormRole = Qt::UserRole + 1;

TBaseForm *FormOf(const QTreeWidgetItem *AItem)
{
    // The pointer travels through the item data as a quintptr, so this cast must mirror the one in
    // Fill. The row does not own the form.
    return reinterpret_cast<TBaseForm *>(AItem->data(0, FormRole).value<quintptr>());
}

} // namespace

TAIAssistantAttachFormsDialog::TAIAssistantAttachFormsDialog(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(Localization::rsAIChatAttachTabs);
    resize(600, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    edFilter = new QLineEdit(this);
    edFilter->setPlaceholderText(Localization::rsAIChatSearch);
    edFilter->setClearButtonEnabled(true);
    layout->addWidget(edFilter);
    vtForm = new QTreeWidget(this);
    vtForm->setHeaderHidden(true);
    vtForm->setRootIsDecorated(false);
    vtForm->setIndentation(14);
    layout->addWidget(vtForm, 1);
    AddAttachDialogFoot(this, layout, btAttach, btCancel);
    connect(btAttach, &QPushButton::clicked, this, &QDialog::accept);
    connect(vtForm, &QTreeWidget::itemChanged, this, [this] { UpdateControls(); });
    connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    UpdateControls();
}

QList<TBaseForm *> TAIAssistantAttachFormsDialog::AttachableFormsOf(const QList<TrkSmartTabs *> &AStrips)
{
    QList<TBaseForm *> forms;
    for (qsizetype strip = 0; strip < AStrips.size(); ++strip) {
        // A null strip still uses up its index, so the object list exception applies to position 0
        // of the list alone.
        if (!AStrips.at(strip))
            continue;
        for (int tab = 0; tab < AStrips.at(strip)->TabCount(); ++tab) {
            // The first strip's first tab is the object list.
            if (strip == 0 && tab == 0)
                continue;
            auto *form = qobject_cast<TBaseForm *>(AStrips.at(strip)->TabObject(tab));
            // A tab whose object is no TBaseForm, or whose form gives no service handle, is left
            // out.
            if (form && form->ObtainAIChatAttachmentInfo(true).FormServiceHandle)
                forms << form;
        }
    }
    return forms;
}

QList<TBaseForm *> TAIAssistantAttachFormsDialog::ObtainAttachableForms()
{
    QList<TrkSmartTabs *> strips;
    for (TWindowBaseForm *window : std::as_const(WindowCycleList()))
        if (TZelmoraRkSmartTabs *strip = ObtainDockTabStrip(window))
            strips << strip;
    return AttachableFormsOf(strips);
}

void TAIAssistantAttachFormsDialog::PrepareShow() { Fill(ObtainAttachableForms()); }

void TAIAssistantAttachFormsDialog::Fill(const QList<TBaseForm *> &AForms)
{
    // Each text, data and check state set below would send itemChanged and run UpdateControls on a
    // half-built list. The blocker stops that, so UpdateControls is called by hand at the end.
    const QSignalBlocker blocker(vtForm);
    vtForm->clear();
    for (TBaseForm *form : AForms) {
        auto *row = new QTreeWidgetItem(vtForm);
        row->setText(0, form->windowTitle());
        row->setData(0, FormRole, QVariant::fromValue(reinterpret_cast<quintptr>(form)));
        const bool attached = AttachedForms.contains(form);
        row->setCheckState(0, attached ? Qt::Checked : Qt::Unchecked);
        // An attached window is detached from its bubble, not here.
        if (attached)
            row->setFlags(row->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
    }
    ApplyFilter();
    UpdateControls();
}

QList<TBaseForm *> TAIAssistantAttachFormsDialog::NewAttachForms() const
{
    QList<TBaseForm *> forms;
    for (int i = 0; i < vtForm->topLevelItemCount(); ++i)
        if (vtForm->topLevelItem(i)->checkState(0) == Qt::Checked)
            forms << FormOf(vtForm->topLevelItem(i));
    return forms;
}

void TAIAssistantAttachFormsDialog::ApplyFilter()
{
    const QString text = edFilter->text();
    for (int i = 0; i < vtForm->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = vtForm->topLevelItem(i);
        // Hiding leaves the check state alone: a checked row that the filter hides is still
        // returned by NewAttachForms and keeps Attach enabled.
        row->setHidden(!text.isEmpty() && !row->text(0).contains(text, Qt::CaseInsensitive));
    }
}

void TAIAssistantAttachFormsDialog::UpdateControls() { btAttach->setEnabled(!NewAttachForms().isEmpty()); }

void TAIAssistantAttachFormsDialog::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_F && AEvent->modifiers() == Qt::ControlModifier) {
        edFilter->setFocus();
        return;
    }
    // Escape in the filter box leaves the dialog open.
    if (AEvent->key() == Qt::Key_Escape && edFilter->hasFocus())
        return;
    QDialog::keyPressEvent(AEvent);
}
