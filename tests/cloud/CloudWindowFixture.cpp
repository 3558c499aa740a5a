#include "CloudWindowFixture.h"

#include "BaseForm.h"
#include "CMCloud.h"
#include "CONotificationCenter.h"
#include "ZelmoraThreadCenter.h"
#include "libolm.h"

#include <QApplication>
#include <QElapsedTimer>

void CloudWindowTest::SetUp()
{
    CloudClientTest::SetUp();
    CoreFacade = &facade;
    NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
    if (!ThreadCenter)
        ThreadCenter = new TZelmoraThreadCenter;
    signInPlainUser();
    cloudObject = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(cloud, true));
    ASSERT_NE(cloudObject, nullptr);
    refetchCloud();
    host = TBaseForm::Create<TBaseForm>();
}

void CloudWindowTest::TearDown()
{
    if (host)
        host->Free();
    waitUntil([] { return false; }, 200); // lets queued steps run out
    delete NotificationCenter;
    NotificationCenter = nullptr;
    CoreFacade = nullptr;
    CloudClientTest::TearDown();
}

bool CloudWindowTest::waitUntil(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void CloudWindowTest::refetchCloud()
{
    TCMAccessBracket bracket(*cloudObject, TCMAccessBracket::Read);
    cloudObject->fetchProperties();
}

void CloudEditorWindowTest::SetUpTestSuite()
{
    CloudWindowTest::SetUpTestSuite();
    LoadLibolm();
    RegisterLibolmCallbacks();
}

void CloudEditorWindowTest::TearDownTestSuite()
{
    UnloadLibolm();
    CloudWindowTest::TearDownTestSuite();
}
