// The fixture of the wizard's tests: a wizard frame in a host form over a
// real import form service of libkor with a SQLite target.
#pragma once

#include "../korimport/ImportFormTestSupport.h"

#include "BaseForm.h"
#include "CCDataset.h"
#include "CONotificationCenter.h"
#include "DataEditFrame.h"
#include "ImportExcel.h"
#include "ImportWizardFrame.h"
#include "MessageDialog.h"
#include "ControlFrame.h"
#include "PanelControls.h"
#include "ZelmoraThreadCenter.h"
#include "libolm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace importwizardtest {

using namespace importtest;

// Serves events until done answers true or the time is up.
inline bool serveEventsUntil(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The control of a property panel whose description reads caption; nil
// while the panel shows none.
template <class T> T *panelControl(QWidget *panel, const QString &caption)
{
    if (!panel)
        return nullptr;
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        auto *control = dynamic_cast<T *>(widget);
        if (!control)
            continue;
        TCMControlBase *view = static_cast<TPanelControl *>(control)->view();
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        if (view->Description() == caption)
            return control;
    }
    return nullptr;
}

// Chooses the item of value in a panel's combo box once libkor's list has
// come, as the user does.
inline bool choosePanelValue(TControlComboBox *control, qint64 value)
{
    // A panel described anew meanwhile takes its controls with it.
    QPointer<TControlComboBox> combo(control);
    if (!combo || !serveEventsUntil([combo] { return !combo || combo->count() > 0; }, 5000) || !combo)
        return false;
    const int at = combo->findData(QVariant::fromValue(value));
    if (at < 0)
        return false;
    combo->setCurrentIndex(at);
    combo->controlToObject();
    return true;
}

class ImportWizardFrameTest : public ImportFormTest {
protected:
    static void SetUpTestSuite()
    {
        ImportFormTest::SetUpTestSuite();
        LoadLibolm();
        if (!ThreadCenter)
            ThreadCenter = new TZelmoraThreadCenter;
    }
    void SetUp() override
    {
        ImportFormTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(settings.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
        savedFacade = CoreFacade;
        CoreFacade = &facade;
        ownCenter = !NotificationCenter;
        if (ownCenter)
            NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
        savedHook = zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            boxes.append(text);
            return 1;
        });
        ASSERT_TRUE(startImport(Sqlite)) << errorsText();
        host = TBaseForm::Create<TBaseForm>(nullptr);
        host->resize(900, 640);
        frame = new TImportWizardFrame(host);
        frame->FParentFormID = host->FormID();
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
    }
    void TearDown() override
    {
        if (frame)
            waitIdle();
        if (host)
            host->Free();
        zplatform::SetMessageDialogHook(savedHook);
        if (ownCenter) {
            delete NotificationCenter;
            NotificationCenter = nullptr;
        }
        CoreFacade = savedFacade;
        qunsetenv("ZELMORA_SETTINGS_DIR");
        ImportFormTest::TearDown();
    }

    void attach(bool embedded = true)
    {
        frame->AttachFormService(service, schema, ccSQLITE, embedded);
        host->show();
    }
    // Waits until no background action of the wizard runs.
    bool waitIdle()
    {
        return serveEventsUntil([this] { return !frame->IsBusy(); }, 20000);
    }
    void next()
    {
        frame->NextStep();
        ASSERT_TRUE(waitIdle());
    }
    // The sheet and table chooser over sources, answered as a user would:
    // the tables for which ticked answers true are checked, the others not,
    // then OK (or Cancel); true when the chooser was saved.
    bool answerTableChooser(const QList<void *> &chosenSources, const std::function<bool(const QString &)> &ticked,
                            bool ok)
    {
        auto *chooser = TBaseForm::Create<TImportExcel>(frame);
        chooser->FImportFormHandle = service;
        chooser->FCMImport = frame->FCMImport.get();
        chooser->FExcelSourceHandles = chosenSources;
        chooser->prepareShow();
        for (QTreeWidgetItemIterator it(chooser->vtSheets); *it; ++it)
            if ((*it)->parent())
                (*it)->setCheckState(0, ticked((*it)->text(0)) ? Qt::Checked : Qt::Unchecked);
        if (ok)
            chooser->btOKClick();
        const bool saved = chooser->FSaved;
        chooser->Free();
        return saved;
    }
    // The rows the data-mapping page's preview shows.
    std::vector<std::vector<std::string>> settingPreviewRows()
    {
        TDataEditFrame *preview = frame->FSettingPreviewDataFrame;
        if (!preview || !preview->isVisibleTo(frame) || !preview->CCDatasetForDisplay())
            return {};
        return rows(preview->CCDatasetForDisplay()->CCHandle());
    }

    QTemporaryDir settings;
    TCCZelmora *savedFacade = nullptr;
    bool ownCenter = false;
    zplatform::MessageDialogHook savedHook;
    QStringList boxes;
    TBaseForm *host = nullptr;
    TImportWizardFrame *frame = nullptr;
};

} // namespace importwizardtest
