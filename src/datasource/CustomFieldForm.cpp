/*
 * Carries the working copy of a custom field from its load to its commit or discard, for the
 * dialogs derived from this form. BeginLoad stores the handles and disables the controls, so it
 * must come before StartLoad, which reads those handles and fetches the copy on a worker thread.
 * The derived dialog's step then calls FinishLoad to take the copy over. FNewCustomFieldHandle is
 * null whenever the form has no copy to discard, and FLoading and FCommitting keep the stages from
 * overlapping.
 */
#include "CustomFieldForm.h"

#include "CCZelmora.h"
#include "CMChartsChartField.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "CustomFieldCopy.h"
#include "DarkTheme.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

TChartsDataSourceCustomFieldForm::TChartsDataSourceCustomFieldForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

TChartsDataSourceCustomFieldForm::~TChartsDataSourceCustomFieldForm()
{
    // A plain delete skips FormDestroy: the copy is still discarded.
    DiscardEditCopy();
}

void TChartsDataSourceCustomFieldForm::CommitEditCopy(std::function<void()> write)
{
    // While loading there is no copy to commit yet, and a second commit would have two threads
    // writing the same copy.
    if (FLoading || FCommitting)
        return;
    void *const copy = FNewCustomFieldHandle;
    FCommitting = true;
    DisableControls();
    CommitCustomFieldCopy(FormID(), FWorkspaceDesignFormHandle, FDataSourceHandle, copy, std::move(write),
                          [this](bool committed) {
                              // The callback may use the form, since CommitCustomFieldCopy runs it
                              // only while the form is alive. The flag is cleared before the modal
                              // result is set, because FormCloseQuery refuses to close while it
                              // stands.
                              FCommitting = false;
                              EnableControls();
                              // After a failed commit the form keeps its copy and stays open, so
                              // the user can change the settings and press OK again, or cancel and
                              // have the copy discarded.
                              if (committed) {
                                  // A committed copy is no longer the form's to discard; without
                                  // this, FormDestroy would cancel it.
                                  FNewCustomFieldHandle = nullptr;
                                  SetModalResult(mrOk);
                              }
                          });
}

void TChartsDataSourceCustomFieldForm::DiscardEditCopy()
{
    // The handle is cleared as it is passed on, so FormDestroy followed by the destructor discards
    // the copy once.
    DiscardCustomFieldCopy(FWorkspaceDesignFormHandle, FDataSourceHandle, std::exchange(FNewCustomFieldHandle, nullptr));
}

void TChartsDataSourceCustomFieldForm::StartLoad(std::function<void *()> load, std::function<void(void *copy)> step)
{
    // The worker may outlive the form, so it gets the handles by value; a late copy can then still
    // be discarded without touching the form.
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    void *const dataSource = FDataSourceHandle;
    ThreadCenter->StartThread([formID, service, dataSource, load = std::move(load), step = std::move(step)] {
        void *const copy = load();
        ThreadCenter->Synchronize([formID, service, dataSource, copy, step] {
            if (!IsFormAlive(formID)) {
                DiscardCustomFieldCopy(service, dataSource, copy);
                return;
            }
            step(copy);
        });
    });
}

void TChartsDataSourceCustomFieldForm::ObtainSourceFields(void *service, void *dataSource, void *copy, void *edited,
                                                          QStringList &names, QList<qint32> &types)
{
    TCCZelmora *core = CoreFacade;
    QList<void *> fields;
    if (!core || !copy ||
        !core->chartsWorkspaceFormObtainAllDataSourceFields(service, dataSource, edited ? edited : copy,
                                                            libkorInterface::ChartsFieldSortTypeDefault, fields))
        return;
    // Names and types grow together, one entry each per field, because FillFieldCombo pairs them
    // by index.
    for (void *handle : std::as_const(fields)) {
        names << core->chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, handle);
        TCMChartsChartField wrapper;
        wrapper.FCCHandle = handle;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        // A custom field keeps its type elsewhere than a column does.
        types << qint32(ObtainListedFieldType(wrapper));
    }
}

void TChartsDataSourceCustomFieldForm::ShowPreviewResult(QLabel *title, QLabel *value, QLabel *errorImage,
                                                         const QString &preview, const QString &error)
{
    // The error text alone decides: an empty preview without an error is shown as an empty value,
    // not as a failure.
    const bool failed = !error.isEmpty();
    title->setVisible(!failed);
    errorImage->setVisible(failed);
    const QString shown = failed ? error : preview;
    value->setText(shown);
    value->setToolTip(shown);
    errorImage->setToolTip(shown);
}

void TChartsDataSourceCustomFieldForm::FillFieldCombo(QComboBox *combo, const QStringList &names,
                                                      const QString &current, bool broken, const QString &error,
                                                      QLabel *errorImage, const QList<qint32> &types)
{
    // Clearing and refilling would otherwise send index changes to whoever listens to the picker.
    combo->blockSignals(true);
    combo->clear();
    for (qsizetype i = 0; i < names.size(); ++i)
        combo->addItem(names.at(i), i < types.size() ? QVariant(types.at(i)) : QVariant());
    // Stays -1, no selection, when no name matches and the field is not broken.
    int selected = -1;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(current, Qt::CaseInsensitive) == 0) {
            selected = int(i);
            break;
        }
    if (broken) {
        // The name the copy still holds, drawn red as the last entry.
        combo->addItem(current);
        // After three names the broken one gets index 3. BrokenFieldChosen knows it only by its
        // last place, so nothing may be added behind it.
        selected = combo->count() - 1;
        combo->setItemData(selected, QColor(237, 28, 36), Qt::ForegroundRole);
        errorImage->setToolTip(error);
    }
    combo->setCurrentIndex(selected);
    combo->blockSignals(false);
}

bool TChartsDataSourceCustomFieldForm::BrokenFieldChosen(QComboBox *combo, bool broken)
{
    // The count is tested because an empty picker has the current index -1, which equals its count
    // minus one.
    return broken && combo->count() > 0 && combo->currentIndex() == combo->count() - 1;
}

QString TChartsDataSourceCustomFieldForm::ChosenFieldName(QComboBox *combo, bool broken, const QString &original)
{
    return BrokenFieldChosen(combo, broken) ? original : combo->currentText();
}

QLabel *TChartsDataSourceCustomFieldForm::MakeErrorImage(QWidget *parent)
{
    auto *image = new QLabel(parent);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(ScaleValue(20)));
    image->hide();
    return image;
}

QVBoxLayout *TChartsDataSourceCustomFieldForm::CreateRows()
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    return rows;
}

void TChartsDataSourceCustomFieldForm::BeginLoad(void *service, void *dataSource, void *field)
{
    FWorkspaceDesignFormHandle = service;
    FDataSourceHandle = dataSource;
    FCustomFieldHandle = field;
    FLoading = true;
    DisableControls();
    // The manager has to be assigned before this call, or the saved size is not restored.
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->LoadRect(this);
}

void TChartsDataSourceCustomFieldForm::FinishLoad(void *copy)
{
    FLoading = false;
    EnableControls();
    // copy is null when the load failed. The controls are enabled all the same, and OK then
    // commits nothing, as CommitCustomFieldCopy skips a null copy.
    FNewCustomFieldHandle = copy;
}

void TChartsDataSourceCustomFieldForm::AddButtonBar(QVBoxLayout *rows, int height)
{
    plSeparator = new QWidget(this);
    plSeparator->setObjectName(QStringLiteral("plSeparator"));
    plSeparator->setFixedHeight(1);
    plSeparator->setAutoFillBackground(true);
    plSeparator->setBackgroundRole(QPalette::Mid);
    rows->addWidget(plSeparator);
    plBottom = new QWidget(this);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    plBottom->setFixedHeight(ScaleValue(height));
    // Two 75 x 25 buttons at the right, 8 px from the top, apart and from
    // the edge, wherever the dialog's width puts that edge.
    auto *bottom = new QHBoxLayout(plBottom);
    bottom->setContentsMargins(0, ScaleValue(8), ScaleValue(8), 0);
    bottom->setSpacing(ScaleValue(8));
    bottom->addStretch(1);
    btOK = new QPushButton(plBottom);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(plBottom);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *button : {btOK, btCancel}) {
        button->setFixedSize(ScaleValue(75), ScaleValue(25));
        bottom->addWidget(button, 0, Qt::AlignTop);
    }
    rows->addWidget(plBottom);
}

void TChartsDataSourceCustomFieldForm::ApplyButtonBarTheme()
{
    if (!IsDarkThemeActive())
        return;
    PaintWindowBackground(plBottom, QColor(64, 64, 64));
    plSeparator->setBackgroundRole(QPalette::Window);
    PaintWindowBackground(plSeparator, QColor(80, 80, 80));
}

void TChartsDataSourceCustomFieldForm::FormShow()
{
    // During the load the name box is normally disabled and gets no focus here; a derived dialog
    // can set it once the copy has arrived, as the mapped-field dialog does.
    if (edName->isEnabled()) {
        edName->setFocus();
        edName->selectAll();
    }
}

void TChartsDataSourceCustomFieldForm::FormCloseQuery(bool &CanClose)
{
    // The commit owns the copy until it answers.
    if (FCommitting)
        CanClose = false;
}

void TChartsDataSourceCustomFieldForm::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->SaveRect(this);
}

void TChartsDataSourceCustomFieldForm::FormDestroy()
{
    DiscardEditCopy();
}
