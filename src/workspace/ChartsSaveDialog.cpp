/*
 * Asks for a workspace's name and the project to save it in, and hands both back to the caller.
 * ShowChartsSaveDialog creates the dialog, puts in the caller's name and handle, then calls
 * PrepareShow, which lays out the controls, lists the projects and makes the first selection. The
 * handle has to be set before PrepareShow, because the selection is made there. After Save the
 * results are read while the dialog still exists; it is freed after an exception too.
 */
#include "ChartsSaveDialog.h"

#include "CCZelmora.h"
#include "CMContext.h"
#include "CMProject.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Pickers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool IsProject(TCMBase *object) { return dynamic_cast<TCMProject *>(object) != nullptr; }

// A project another user shares with us names its owner after its own name.
QString OwnerText(TCMBase *object)
{
    auto *project = dynamic_cast<TCMProject *>(object);
    // An empty owner gives no text rather than an empty pair of brackets, and PrepareShow then
    // leaves the row's text alone.
    if (!project || !project->FCloudProjectIsSharedByOthers_Cache || project->FCloudOwnerUserID_Cache.isEmpty())
        return {};
    return QStringLiteral("(") + project->FCloudOwnerUserID_Cache + QStringLiteral(")");
}

} // namespace

TChartsSaveDialog::TChartsSaveDialog(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    laEnterName = new QLabel(this);
    edWorkspaceName = new QLineEdit(this);
    laSaveLocation = new QLabel(this);
    cbProject = new TZelmoraComboBox(this);
    laChangeProjectRemark = new QLabel(this);
    btSave = new QPushButton(this);
    btSave->setDefault(true);
    btCancel = new QPushButton(this);
    setTabOrder(edWorkspaceName, cbProject);
    setTabOrder(cbProject, btSave);
    setTabOrder(btSave, btCancel);
    connect(btSave, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(cbProject, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateSaveButton(); });
}

QString TChartsSaveDialog::WorkspaceName() const { return edWorkspaceName->text(); }

void TChartsSaveDialog::SetWorkspaceName(const QString &AValue) { edWorkspaceName->setText(AValue); }

void *TChartsSaveDialog::HolderHandle() const
{
    // The selected row's object is asked first; FHolderHandle is the fallback for no selection or
    // a row without an object.
    if (TCMBase *object = cbProject->currentIndex() >= 0 ? cbProject->SelectedObject() : nullptr)
        return object->FCCHandle;
    return FHolderHandle;
}

void TChartsSaveDialog::FormCreate()
{
    // Clears the handle, so SetHolderHandle has to come after this.
    FHolderHandle = nullptr;
    SetLocalization();
}

void TChartsSaveDialog::SetLocalization()
{
    setWindowTitle(Localization::rsDSDSaveAs);
    laEnterName->setText(Localization::rsWorkspaceName + QStringLiteral(":"));
    laSaveLocation->setText(Localization::rsSaveLocation + QStringLiteral(":"));
    laChangeProjectRemark->setText(QStringLiteral("* ") +
                                   Localization::rsDataSourceAlwaysUsesConnectionsInSaveLocatio);
    btSave->setText(Localization::rsSave);
    btCancel->setText(Localization::rsCancel);
}

void TChartsSaveDialog::LayoutControls()
{
    const int clientWidth = ScaleValue(400);
    const int left = ScaleValue(16);
    // The stack below advances by each control's height, so the labels need their texts and final
    // sizes first.
    for (QLabel *label : {laEnterName, laSaveLocation, laChangeProjectRemark})
        label->adjustSize();
    edWorkspaceName->setFixedWidth(clientWidth - ScaleValue(32));
    cbProject->setFixedWidth(edWorkspaceName->width());
    btSave->resize(ScaleValue(75), ScaleValue(25));
    btCancel->resize(ScaleValue(75), ScaleValue(25));
    int y = ScaleValue(16);
    const std::pair<QWidget *, int> stack[] = {{laEnterName, 0},
                                               {edWorkspaceName, ScaleValue(2)},
                                               {laSaveLocation, ScaleValue(8)},
                                               {cbProject, ScaleValue(2)},
                                               {laChangeProjectRemark, ScaleValue(10)},
                                               {btSave, ScaleValue(16)}};
    // y is the bottom edge of the previous control. At 100% scale a first label 15 high sits at 16
    // and moves y to 31, so the name field with its gap of 2 starts at 33.
    for (const auto &[control, gap] : stack) {
        control->move(left, y + gap);
        y += gap + control->height();
    }
    // The loop settled only the vertical place of Save. At 100% it now goes to 200 - 75 - 2 = 123
    // and Cancel to 202, which centres the pair with a gap of 4.
    btSave->move(int(clientWidth / 2.0 - btSave->width() - ScaleValue(2)), btSave->y());
    btCancel->move(int(clientWidth / 2.0 + ScaleValue(2)), btSave->y());
    setFixedSize(clientWidth, btSave->y() + btSave->height() + ScaleValue(16));
}

void TChartsSaveDialog::PrepareShow(TCMContext *AContext)
{
    LayoutControls();
    ZelmoraComboBoxSetupCMProjects(cbProject, AContext, false);
    for (int index = 0; index < cbProject->count(); ++index) {
        TCMBase *object = cbProject->ItemObject(index);
        if (const QString owner = OwnerText(object); !owner.isEmpty())
            cbProject->setItemText(index, cbProject->itemText(index) + QStringLiteral(" ") + owner);
        if (auto *holder = dynamic_cast<TCMHolder *>(object)) {
            // Declared anew for each row, so a holder with a negative image index gets an empty
            // icon and not that of the row before.
            QIcon icon;
            if (const qint32 image = holder->ImageIndex(); image >= 0)
                LoadImageFromImageList(il16x16, this, &icon, image, false);
            cbProject->setItemIcon(index, icon);
        }
    }
    SelectHolder();
}

void TChartsSaveDialog::SelectHolder()
{
    // Both passes end at the first match, and the second looks for a project only when the first
    // found no row with the given handle. A null handle matches nothing, not even an object whose
    // own handle is null. Without any match, -1 leaves the box with no selection.
    int chosen = -1;
    for (int index = 0; index < cbProject->count() && chosen < 0; ++index)
        if (TCMBase *object = cbProject->ItemObject(index); object && FHolderHandle && object->FCCHandle == FHolderHandle)
            chosen = index;
    for (int index = 0; index < cbProject->count() && chosen < 0; ++index)
        if (IsProject(cbProject->ItemObject(index)))
            chosen = index;
    cbProject->setCurrentIndex(chosen);
    btSave->setEnabled(chosen >= 0);
}

void TChartsSaveDialog::UpdateSaveButton()
{
    // The index is tested first, so SelectedObject isn't asked while nothing is selected.
    btSave->setEnabled(cbProject->currentIndex() >= 0 && IsProject(cbProject->SelectedObject()));
}

int ShowChartsSaveDialog(void *&ALocation, QString &AName)
{
    // The clouds and their projects live in the application context, not
    // in the core library's root.
    TCMContext *context = ApplicationContext();
    auto *dialog = TBaseForm::Create<TChartsSaveDialog>(QApplication::activeWindow());
    int result = mrCancel;
    try {
        dialog->SetWorkspaceName(AName);
        dialog->SetHolderHandle(ALocation);
        dialog->PrepareShow(context);
        result = dialog->ShowModal();
        if (result == mrOk) {
            AName = dialog->WorkspaceName();
            ALocation = dialog->HolderHandle();
        }
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
    return result;
}
