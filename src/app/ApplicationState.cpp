#include "ApplicationState.h"

#include <QCoreApplication>

#include <atomic>

namespace {

std::atomic<bool> terminatedFlag{false};

// QCoreApplication::closingDown() only turns true in the application's
// destructor; between the end of the message loop and then, start-up's
// counterpart still serves main-thread requests while it waits for threads.
void watchEndOfMessageLoop()
{
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { terminatedFlag = true; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchEndOfMessageLoop)

bool ApplicationTerminated()
{
    return terminatedFlag || !QCoreApplication::instance() || QCoreApplication::closingDown();
}

void SetApplicationTerminated(bool terminated) { terminatedFlag = terminated; }
