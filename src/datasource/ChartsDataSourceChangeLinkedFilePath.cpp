/*
 * Lets the user type or browse for a new path and passes it to the core library together with
 * three handles. PrepareShow stores those handles and fills the edit box, so it has to run before
 * the browse and OK handlers, which read them. Browsing only changes the text of the edit box; the
 * connection itself is touched when OK is clicked. That call runs on a worker thread, and its
 * result comes back through a queued step that alone touches the widgets.
 */
#include "ChartsDataSourceChangeLinkedFilePath.h"

#include "CCZelmora.h"
#include "CMChartsFileServer.h"
#include "CMImport.h"
#include "DialogServices.h"
#include "ImportWizardFrame.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <memory>

using namespace Localization;

TChartsDataSourceChangeLinkedFilePathForm::TChartsDataSourceChangeLinkedFilePathForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog)
{
    setFixedSize(ScaleValue(450), ScaleValue(88));
    laFilePath = new QLabel(this);
    laFilePath->move(ScaleValue(8), ScaleValue(12));
    edFilePath = new QLineEdit(this);
    edFilePath->setObjectName(QStringLiteral("edFilePath"));
    edFilePath->setGeometry(ScaleValue(80), ScaleValue(8), ScaleValue(336), ScaleValue(21));
    btBrowse = new QToolButton(this);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    btBrowse->setGeometry(ScaleValue(421), ScaleValue(8), ScaleValue(21), ScaleValue(21));
    // The button row under a one-pixel line.
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    // The row fills the bottom 41 units: at 100 % it starts at 88 - 41 = 47. Each term is scaled
    // by itself, so the row's top plus its height gives exactly the scaled dialog height at other
    // scales too.
    PanelBottom->setGeometry(0, ScaleValue(88) - ScaleValue(41), ScaleValue(450), ScaleValue(41));
    PanelSeparator = new QWidget(PanelBottom);
    PanelSeparator->setObjectName(QStringLiteral("PanelSeparator"));
    PanelSeparator->setGeometry(0, 0, ScaleValue(450), 1);
    SetControlColor(PanelSeparator, ColorToRGB(clBtnShadow));
    PanelButton = new QWidget(PanelBottom);
    PanelButton->setObjectName(QStringLiteral("PanelButton"));
    // At 100 % the button panel ends at 288 + 156 = 444, six pixels short of the dialog's right
    // edge. Inside it the two buttons of 75 leave a gap of 6, hence 81 for the second.
    PanelButton->setGeometry(ScaleValue(288), ScaleValue(8), ScaleValue(156), ScaleValue(25));
    btOK = new QPushButton(PanelButton);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setGeometry(0, 0, ScaleValue(75), ScaleValue(25));
    btOK->setDefault(true);
    btCancel = new QPushButton(PanelButton);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(ScaleValue(81), 0, ScaleValue(75), ScaleValue(25));
    connect(btOK, &QPushButton::clicked, this, &TChartsDataSourceChangeLinkedFilePathForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btBrowse, &QToolButton::clicked, this, &TChartsDataSourceChangeLinkedFilePathForm::btBrowseClick);
}

void TChartsDataSourceChangeLinkedFilePathForm::FormCreate()
{
    FWorkspaceDesignFormHandle = nullptr;
    FDataSourceHandle = nullptr;
    FFileServerHandle = nullptr;
    SetLocalization();
}

void TChartsDataSourceChangeLinkedFilePathForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // The light theme keeps the colours set in the constructor; only the dark theme replaces them.
    if (!IsDarkThemeActive())
        return;
    SetControlColor(PanelSeparator, QColorToColor(QColor(80, 80, 80)));
    SetControlColor(PanelBottom, QColorToColor(QColor(64, 64, 64)));
    SetControlColor(PanelButton, QColorToColor(QColor(64, 64, 64)));
}

void TChartsDataSourceChangeLinkedFilePathForm::SetLocalization()
{
    setWindowTitle(rsDSDChangeFilePath);
    laFilePath->setText(rsDSDFilePath + QStringLiteral(":"));
    laFilePath->adjustSize();
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
    btBrowse->setText(rsDSDEllipsis);
}

void TChartsDataSourceChangeLinkedFilePathForm::PrepareShow(void *AFormHandle, void *ADatasource,
                                                            void *AFileServerHandle)
{
    FWorkspaceDesignFormHandle = AFormHandle;
    FDataSourceHandle = ADatasource;
    FFileServerHandle = AFileServerHandle;
    // The wrapper is owned here and goes at the end of the method. A handle of another kind fails
    // the cast, and the edit box then keeps its text.
    std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(AFileServerHandle));
    if (auto *server = dynamic_cast<TCMChartsFileServer *>(wrapper.get())) {
        server->beginReadAccess();
        edFilePath->setText(server->SourceFile());
        server->endAccess();
    }
}

QString TChartsDataSourceChangeLinkedFilePathForm::BrowseFileName(const QString &path)
{
    // Takes the last of the three separators, whichever it is: in "C:\data\sales.csv" the cut is 7
    // and "sales.csv" remains. With no separator all three searches give -1, so mid(0) returns the
    // whole text.
    const qsizetype cut = std::max({path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')),
                                    path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

QString TChartsDataSourceChangeLinkedFilePathForm::BrowseNameFilter(const QString &path)
{
    const QString suffix = QFileInfo(BrowseFileName(path)).suffix();
    // "sales.csv" gives "*.csv;;*", two filters for the file dialog with the file's own kind
    // first. Only the part after the last dot counts, so "a.tar.gz" gives "*.gz;;*"; a name
    // without a suffix gets "*" alone.
    return suffix.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.%1;;*").arg(suffix);
}

void TChartsDataSourceChangeLinkedFilePathForm::btBrowseClick()
{
    const QString current = edFilePath->text();
    QFileDialog dialog(this);
    // AnyFile also accepts a name that does not exist, in keeping with OK, which does not check
    // the path either.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The file kind the connection was imported from; a connection that
    // keeps no import description goes by the typed file's own suffix.
    QString extension, filter;
    std::unique_ptr<TCMBase> serverWrapper(CreateCMObjectForHandle(FFileServerHandle));
    if (auto *server = dynamic_cast<TCMChartsFileServer *>(serverWrapper.get())) {
        server->beginReadAccess();
        // Only the import's handle is read under the server's read access, which ends before the
        // import opens a read access of its own.
        void *importHandle = server->Import();
        server->endAccess();
        std::unique_ptr<TCMBase> importWrapper(importHandle ? CreateCMObjectForHandle(importHandle) : nullptr);
        if (auto *import = dynamic_cast<TCMImport *>(importWrapper.get())) {
            import->beginReadAccess();
            extension = import->Extension();
            filter = import->Filter();
            import->endAccess();
        }
    }
    // Without an import, or with one that has an empty filter text, the list is decided from an
    // empty string; an empty list selects the fallback below.
    const QStringList filters = TImportWizardFrame::OpenDialogFilters(filter);
    if (filters.isEmpty()) {
        dialog.setNameFilter(BrowseNameFilter(current));
        // Replaces an extension the import may have given, so that the default suffix and the
        // fallback filter both come from the typed path.
        extension = QFileInfo(BrowseFileName(current)).suffix();
    } else {
        dialog.setNameFilters(filters);
    }
    if (!extension.isEmpty())
        dialog.setDefaultSuffix(extension);
    // Only the name is preselected, so the folder of the typed path does not decide where the
    // dialog opens.
    dialog.selectFile(BrowseFileName(current));
    // A cancelled dialog leaves the typed path as it was.
    if (ExecKeepingKeyboard(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edFilePath->setText(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

void TChartsDataSourceChangeLinkedFilePathForm::SetControlsEnabled(bool enabled)
{
    for (QWidget *control : {static_cast<QWidget *>(laFilePath), static_cast<QWidget *>(edFilePath),
                             static_cast<QWidget *>(btBrowse), static_cast<QWidget *>(btOK),
                             static_cast<QWidget *>(btCancel)})
        control->setEnabled(enabled);
}

void TChartsDataSourceChangeLinkedFilePathForm::btOKClick()
{
    // The path goes as typed: only the core library judges it.
    const quint32 formID = FormID();
    // The handles and the text are copied before the thread starts, so the worker reads neither
    // members nor widgets of a dialog that may close meanwhile.
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    void *fileServer = FFileServerHandle;
    const QString path = edFilePath->text();
    const QPointer<TChartsDataSourceChangeLinkedFilePathForm> self = this;
    // Disabling btOK also keeps a second click from starting another change while this one runs.
    SetControlsEnabled(false);
    ThreadCenter->StartThread([formID, service, dataSource, fileServer, path, self] {
        TCCZelmora *core = CoreFacade;
        // Without a core library the result is false, which enables the controls again and leaves
        // the dialog open.
        const bool changed = core && core->chartsWorkspaceFormChangeLinkedFilePath(service, dataSource, fileServer, path);
        ThreadCenter->Queue([formID, self, changed] {
            if (!IsFormAlive(formID) || !self)
                return;
            // Enabled on both outcomes, since after a refusal the user has to be able to correct
            // the path and try again.
            self->SetControlsEnabled(true);
            if (changed)
                self->SetModalResult(mrOk);
        });
    });
}
