/*
 * Fills a combo box with the data sources of a workspace and runs a dialog that adds a chart using
 * the chosen one. PrepareShow stores the service handle and loads the proposed name and the combo
 * box; btOKClick hands copies of these to a worker, and a queued step brings the result back to
 * the dialog. FormCreate clears the service handle, so PrepareShow has to come after it. Data
 * sources travel as untyped pointers in the item data, where null belongs to the empty entry.
 */
#include "ChartsNewChart.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// With APending, "Sales (Live)" loses its last character and becomes "Sales (Live, Pending)" when
// rsPending reads "Pending". Without it the name is returned unchanged.
QString ChartsDataSourceEntryText(const QString &ADisplayName, bool APending)
{
    if (!APending)
        return ADisplayName;
    // The display name ends in one closing character, which the mark replaces.
    return ADisplayName.left(ADisplayName.size() - 1) + QStringLiteral(", ") + Localization::rsPending +
           QStringLiteral(")");
}

void FillChartsDataSourceCombo(QComboBox *ACombo, void *AFormService, void *ASelected, bool AWithEmptyEntry)
{
    struct Entry {
        QString text;
        void *handle;
    };
    // Texts are built before sorting, so the pending mark takes part in the order. Without a
    // facade the list stays empty, and the combo box is still cleared and given its empty entry if
    // requested.
    QList<Entry> entries;
    TCCZelmora *facade = CoreFacade;
    if (facade) {
        const qint32 count = facade->chartsWorkspaceFormObtainNumberOfDataSources(AFormService, false);
        for (qint32 index = 0; index < count; ++index) {
            void *handle = facade->chartsWorkspaceFormObtainDataSource(AFormService, index, false);
            if (!handle)
                continue;
            entries.append({ChartsDataSourceEntryText(ObtainObjectDisplayName(handle),
                                                      facade->chartsWorkspaceFormHasPendingChangesToApply(
                                                          AFormService, handle)),
                            handle});
        }
    }
    // A sorted list: the empty entry comes first, the rest by text.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.text < b.text; });
    // Blocks the combo box's signals until the function returns, including the final selection.
    // Slots connected to it do not hear of the refill, so a caller that depends on the selection
    // must read it afterwards.
    const QSignalBlocker blocker(ACombo);
    ACombo->clear();
    if (AWithEmptyEntry)
        ACombo->addItem(QString(), QVariant::fromValue<void *>(nullptr));
    for (const Entry &entry : std::as_const(entries))
        ACombo->addItem(entry.text, QVariant::fromValue<void *>(entry.handle));
    // The handle is compared, not the text, so two sources with equal names stay distinct. With
    // the empty entry and two sources, selecting the second gives index 2; a null or unlisted
    // ASelected gives index 0, and an empty list gives -1.
    int selected = -1;
    if (ASelected)
        for (int i = 0; i < ACombo->count(); ++i)
            if (ACombo->itemData(i).value<void *>() == ASelected)
                selected = i;
    ACombo->setCurrentIndex(selected >= 0 ? selected : (ACombo->count() > 0 ? 0 : -1));
}

TChartsNewChartForm::TChartsNewChartForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    // The children have fixed positions instead of a layout, so moving one means recalculating the
    // others. The buttons are centred: 102 + 75 + 6 + 75 = 258 leaves 102 of the 360 on the right.
    setFixedSize(ScaleValue(360), ScaleValue(176));
    laChartName = new QLabel(this);
    laChartName->move(ScaleValue(16), ScaleValue(17));
    edChartName = new QLineEdit(this);
    edChartName->setGeometry(ScaleValue(16), ScaleValue(36), ScaleValue(313), ScaleValue(23));
    laDataSource = new QLabel(this);
    laDataSource->move(ScaleValue(16), ScaleValue(68));
    cbDataSource = new QComboBox(this);
    cbDataSource->setGeometry(ScaleValue(16), ScaleValue(87), ScaleValue(313), ScaleValue(23));
    btOK = new QPushButton(this);
    btOK->setGeometry(ScaleValue(102), ScaleValue(135), ScaleValue(75), ScaleValue(25));
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setGeometry(ScaleValue(183), ScaleValue(135), ScaleValue(75), ScaleValue(25));
    setTabOrder(edChartName, cbDataSource);
    setTabOrder(cbDataSource, btOK);
    setTabOrder(btOK, btCancel);
    connect(btOK, &QPushButton::clicked, this, &TChartsNewChartForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsNewChartForm::FormCreate()
{
    FWorkspaceDesignFormHandle = nullptr;
    SetLocalization();
}

void TChartsNewChartForm::SetLocalization()
{
    setWindowTitle(Localization::rsNewChartCaption);
    laChartName->setText(Localization::rsNewChartName + QStringLiteral(":"));
    // No layout sizes the labels, so each must be fitted to its text after every change of
    // caption.
    laChartName->adjustSize();
    laDataSource->setText(Localization::rsChartsDataSource + QStringLiteral(":"));
    laDataSource->adjustSize();
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TChartsNewChartForm::PrepareShow(void *designFormService, void *selectedDataSource)
{
    FWorkspaceDesignFormHandle = designFormService;
    if (TCCZelmora *facade = CoreFacade)
        edChartName->setText(facade->chartsWorkspaceFormObtainNewChartName(designFormService));
    FillChartsDataSourceCombo(cbDataSource, designFormService, selectedDataSource, true);
}

void TChartsNewChartForm::btOKClick()
{
    // Everything the worker needs is taken now: the dialog may be gone when
    // the core library answers, and the handles are stored only once the
    // queued step has found it alive.
    const quint32 formID = FormID();
    void *service = FWorkspaceDesignFormHandle;
    const QString name = edChartName->text();
    // An empty combo box has index -1 and yields null, the same value as the empty entry.
    void *dataSource = cbDataSource->currentIndex() >= 0 ? cbDataSource->currentData().value<void *>() : nullptr;
    QPointer<TChartsNewChartForm> self = this;
    ThreadCenter->StartThread([formID, service, name, dataSource, self] {
        void *chart = nullptr;
        void *diagram = nullptr;
        const bool added =
            CoreFacade && CoreFacade->chartsWorkspaceFormAddChart(service, name, dataSource, chart, diagram);
        // Widgets may be touched only on the GUI thread, so the worker passes its result on and
        // leaves the dialog alone.
        ThreadCenter->Queue([formID, self, added, chart, diagram] {
            if (!IsFormAlive(formID) || !self)
                return;
            if (added) {
                // The handles are set before the modal result, so that whoever sees mrOk can
                // already read Chart and DVDiagram.
                self->FChart = chart;
                self->FDVDiagram = diagram;
                self->SetModalResult(mrOk);
                return;
            }
            self->edChartName->selectAll();
            if (self->edChartName->isVisible() && self->edChartName->isEnabled())
                self->edChartName->setFocus();
        });
    });
}
