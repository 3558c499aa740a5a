// A value's copy button follows the pointer, and a host may free the
// buttons before the values they belong to.
#include "CopyToClipboardButton.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Passes its values' pointer events on, as the info panes do.
class Host : public QWidget {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        FollowPointerForCopyButton(watched, event->type());
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

TEST(CopyToClipboardButton, AValueFreedUnderThePointerAfterItsButtonReachesNoFreedButton)
{
    Host host;
    host.resize(300, 80);
    auto *value = new QLineEdit(QStringLiteral("42"), &host);
    value->setGeometry(10, 10, 200, 24);
    QPointer<TCopyToClipboardButton> button = AttachCopyButton(&host, value, &host, clWindow);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::mouseMove(value, value->rect().center());
    QCursor::setPos(value->mapToGlobal(value->rect().center()));
    QEnterEvent enter(value->rect().center(), value->mapTo(&host, value->rect().center()),
                      value->mapToGlobal(value->rect().center()));
    QApplication::sendEvent(value, &enter);
    ASSERT_TRUE(button && button->isVisible()) << "the pointer over the value shows its button";

    // The host's reload: buttons first, then the values, the pointer still
    // over one of them.
    delete button.data();
    EXPECT_EQ(AttachedCopyButton(value), nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(value, &leave);
    delete value;
    QApplication::processEvents();
}
