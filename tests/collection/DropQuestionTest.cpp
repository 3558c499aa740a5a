// A drop that asks the user something (copy or move? into which project?)
// is answered with the pointer or the keyboard: the drag's loop lets the
// question have them.
#include "DropSourceZelmora.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Ways to answer a message box that a drop handler opens while the drag is still running. The
// tests here queue the pointer's path on a timer and then call Execute, which returns only when
// the drop and its handler are done, so results can be checked straight after it. Windows have to
// be exposed first, because the scripted pointer goes through their window handles.
enum class Answer { Click, ReturnKey, EscapeKey };

} // namespace

TEST(CollectionDropQuestion, AQuestionOfTheDropTakesTheClickOrKeyThatAnswersIt)
{
    struct Case {
        Answer By;
        int Expected;
    };
    const Case cases[] = {
        {Answer::Click, QMessageBox::Ok},
        {Answer::ReturnKey, QMessageBox::Ok},
        {Answer::EscapeKey, QMessageBox::Cancel},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        // The target covers the right half, x 150 to 299. The pointer starts at (50, 100) outside
        // it and is released at (200, 100) inside it.
        auto *place = new QWidget(&window);
        place->setGeometry(150, 0, 150, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        TCustomDropTarget target;
        target.Register(place);
        // No button has the value -1, so it tells a question that was never asked from one that
        // was answered.
        int answer = -1;
        bool asked = false;
        target.OnDrop = [&](QObject *, TShiftState, QPoint, qint32 &) {
            asked = true;
            QMessageBox question(QMessageBox::Question, QStringLiteral("Copy"), QStringLiteral("Copy it here?"),
                                 QMessageBox::Ok | QMessageBox::Cancel, &window);
            question.setDefaultButton(QMessageBox::Ok);
            QPushButton *ok = static_cast<QPushButton *>(question.button(QMessageBox::Ok));
            // Set before exec, which blocks until the box is closed; the short wait lets the box
            // open first. With the question as context object, a timer still pending when the box
            // is destroyed does not fire.
            QTimer::singleShot(50, &question, [&] {
                if (c.By == Answer::Click)
                    QTest::mouseClick(ok, Qt::LeftButton);
                else
                    QTest::keyClick(&question, c.By == Answer::ReturnKey ? Qt::Key_Return : Qt::Key_Escape);
            });
            // Should the answer be swallowed, the question still ends.
            QTimer::singleShot(3000, &question, [&] { question.done(-2); });
            // This loop runs inside the drop handler, and so inside Execute. A swallowed answer
            // comes back as -2 from the timer above, which matches no expected value: the case
            // fails instead of hanging.
            answer = question.exec();
        };

        TCustomDropSource source;
        source.Items = {TDragObject::FromObject(&window)};
        QWindow *handle = window.windowHandle();
        QTest::mouseMove(handle, QPoint(50, 100));
        // Has to be queued before Execute, whose loop is what runs it. The release ends the drag
        // at the place the pointer was moved to.
        QTimer::singleShot(0, [&] {
            QTest::mouseMove(handle, QPoint(200, 100));
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
        });
        source.Execute();
        EXPECT_TRUE(asked) << int(c.By);
        EXPECT_EQ(answer, c.Expected) << int(c.By);
        // The drag's state must be cleared even though another event loop ran inside its drop.
        EXPECT_FALSE(TCustomDropSource::IsDragging());
    }
}

// A window over another takes the drop on the part of it that covers the
// other, however deep the other's target lies inside it.
TEST(CollectionDropQuestion, TheWindowOnTopTakesTheDrop)
{
    QWidget below;
    below.setGeometry(100, 100, 400, 300);
    auto *frame = new QWidget(&below);
    frame->setGeometry(0, 0, 400, 300);
    auto *inner = new QWidget(frame);
    inner->setGeometry(0, 0, 400, 300);
    auto *deepest = new QWidget(inner);
    deepest->setGeometry(0, 0, 400, 300);
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    QWidget above;
    above.setGeometry(150, 150, 200, 150);
    above.show();
    // Stacking decides this test, so the second window is raised explicitly and not left to the
    // order of showing.
    above.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&above));

    TCustomDropTarget belowTarget, aboveTarget;
    belowTarget.Register(deepest);
    aboveTarget.Register(&above);
    QString droppedOn;
    belowTarget.OnDrop = [&](QObject *, TShiftState, QPoint, qint32 &) { droppedOn = QStringLiteral("below"); };
    aboveTarget.OnDrop = [&](QObject *, TShiftState, QPoint, qint32 &) { droppedOn = QStringLiteral("above"); };

    TCustomDropSource source;
    source.Items = {TDragObject::FromObject(&below)};
    QWindow *handle = above.windowHandle();
    QTest::mouseMove(handle, QPoint(20, 20));
    QTimer::singleShot(0, [&] {
        // The point (100, 75) is the middle of the upper window, (250, 225) on screen. In the
        // lower window that is (150, 125), so both targets lie under the pointer and only the
        // stacking can choose between them.
        QTest::mouseMove(handle, QPoint(100, 75));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
    });
    source.Execute();
    EXPECT_EQ(droppedOn, QStringLiteral("above"));
}
