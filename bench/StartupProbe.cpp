// Preloaded (LD_PRELOAD) into a program that the start-up benchmark starts:
// once the application object exists it watches for the first paint in a
// main window (a QMainWindow, or any widget in one: a window covered by its
// children gets no paint of its own), lets that paint finish, writes one
// line to the descriptor that ZELMORA_PROBE_FD names and ends the process at
// once. The program itself is not changed, so the program and a bare window
// are measured alike.
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace {

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(int fd) : m_fd(fd) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        if (!qobject_cast<QMainWindow *>(static_cast<QWidget *>(watched)->window()))
            return false;
        m_seen = true;
        // The rest of the window paints in the same pass: report once the
        // event loop has finished it.
        QMetaObject::invokeMethod(
            this,
            [fd = m_fd] {
                static const char line[] = "shown\n";
                [[maybe_unused]] const ssize_t written = ::write(fd, line, sizeof line - 1);
                ::_exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    int m_fd;
    bool m_seen = false;
};

void installProbe()
{
    const char *fd = std::getenv("ZELMORA_PROBE_FD");
    if (!fd || !*fd)
        return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(std::atoi(fd)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
