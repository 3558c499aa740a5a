/*
 * Rounds scaled lengths, translates Qt keys and events into virtual key codes and shift states,
 * and remembers which keys are held. An application-wide event filter, built once on first use,
 * fills a set of virtual keys from the key events that pass; IsKeyDown only reads that set.
 * Tracking therefore has to start after the application object exists and before the presses that
 * matter.
 */
#include "CollectionTypes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>

#include <cmath>

int MulDiv(int ANumber, int ANumerator, int ADenominator)
{
    if (ADenominator == 0)
        return -1;
    // The product is formed in 64 bits, so two large ints cannot overflow it before the division.
    const qint64 product = qint64(ANumber) * ANumerator;
    // Rounded half away from zero.
    const double q = double(product) / ADenominator;
    // 7.5 becomes floor(8.0) = 8 and -7.5 becomes ceil(-8.0) = -8; using floor for both would turn
    // -7.5 into -7.
    return int(q < 0 ? std::ceil(q - 0.5) : std::floor(q + 0.5));
}

quint16 VirtualKeyOfQtKey(int AQtKey)
{
    switch (AQtKey) {
    // Qt reports Shift+Tab as Backtab; both give one code, and the shift state tells them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Menu:
        return VK_APPS;
    default:
        // Qt numbers these keys by their ASCII values, 65 to 90 and 48 to 57, so Key_A is already
        // VK_A.
        if (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z)
            return quint16(AQtKey);
        if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9)
            return quint16(AQtKey);
        return 0;
    }
}

static TShiftState ModifierState(Qt::KeyboardModifiers AModifiers)
{
    TShiftState shift = 0;
    if (AModifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (AModifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (AModifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    return shift;
}

TShiftState ShiftStateOf(const QKeyEvent *AEvent)
{
    return ModifierState(AEvent->modifiers());
}

TShiftState ShiftStateOf(const QMouseEvent *AEvent)
{
    TShiftState shift = ModifierState(AEvent->modifiers());
    Qt::MouseButtons buttons = AEvent->buttons();
    // A press reports its own button among the held ones.
    if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick)
        buttons |= AEvent->button();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    if (AEvent->type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

namespace {

// Follows the key presses and releases that reach the application.
class TKeyStateTracker : public QObject
{
public:
    TKeyStateTracker()
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }

    QSet<quint16> Down;

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(AEvent);
            const quint16 vk = VirtualKeyOfQtKey(key->key());
            if (vk != 0) {
                // Auto-repeat can send release and press pairs while a key stays down; skipping
                // those releases keeps the key in the set.
                if (AEvent->type() == QEvent::KeyPress)
                    Down.insert(vk);
                else if (!key->isAutoRepeat())
                    Down.remove(vk);
            }
            // The modifiers of each key event correct Shift and Control if their own event was
            // missed. A press of the modifier itself is kept even when the flags do not show it
            // yet.
            const auto mods = key->modifiers();
            if (mods & Qt::ShiftModifier)
                Down.insert(VK_SHIFT);
            else if (vk != VK_SHIFT || AEvent->type() == QEvent::KeyRelease)
                Down.remove(VK_SHIFT);
            if (mods & Qt::ControlModifier)
                Down.insert(VK_CONTROL);
            else if (vk != VK_CONTROL || AEvent->type() == QEvent::KeyRelease)
                Down.remove(VK_CONTROL);
        } else if (AEvent->type() == QEvent::ApplicationDeactivate) {
            // Releases that happen while another program is active never arrive here, so held keys
            // would stay in the set.
            Down.clear();
        }
        return false;
    }
};

TKeyStateTracker &Tracker()
{
    static TKeyStateTracker *tracker = new TKeyStateTracker();
    return *tracker;
}

} // namespace

bool IsKeyDown(quint16 AVirtualKey)
{
    return Tracker().Down.contains(AVirtualKey);
}

// The tracker must see the presses that happen before the first question.
void StartKeyStateTracking()
{
    (void)Tracker();
}
