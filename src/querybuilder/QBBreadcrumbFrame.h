// The strip of the query builder that shows the path from the top-level query
// down to the subquery being edited: one flat button per layer with an arrow
// picture between neighbours. A click reports the button's index. When the
// buttons are wider than the strip, two arrow buttons scroll it, one step per
// click and continuously while held.
#pragma once

#include <QDateTime>
#include <QFrame>
#include <QList>

#include <functional>

class QLabel;
class QTimer;
class QToolButton;
class TScrollBox;

using TBreadcrumbClickEvent = std::function<void(qint32 index)>;

class TQBBreadcrumbFrame : public QFrame {
    Q_OBJECT
public:
    explicit TQBBreadcrumbFrame(QWidget *owner);
    ~TQBBreadcrumbFrame() override;

    // The index of the new button, 0 for the first.
    qint32 AddBreadcrumb(const QString &caption);
    void RemoveAllBreadcrumbs();
    qint32 BreadcrumbCount() const { return static_cast<qint32>(FBreadcrumbButtonList.size()); }
    QToolButton *Breadcrumb(qint32 index) const { return FBreadcrumbButtonList.value(index); }
    qint32 ArrowCount() const { return static_cast<qint32>(FBreadcrumbArrowList.size()); }

    TBreadcrumbClickEvent OnBreadcrumbButtonClick;

    QToolButton *btBreadcrumbLeft = nullptr;
    QToolButton *btBreadcrumbRight = nullptr;
    QTimer *tmBreadcrumbLeft = nullptr;
    QTimer *tmBreadcrumbRight = nullptr;
    QFrame *plBreadcrumb = nullptr;
    TScrollBox *sbBreadcrumb = nullptr;

    // Settles the arrow buttons' visibility, as a resize of the strip does.
    void FrameResize();
    int ScrollPosition() const;
    int ScrollRange() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int scaled(int value) const;
    void scrollLine(int direction);
    void btBreadcrumbLeftMouseDown();
    void btBreadcrumbRightMouseDown();
    void tmBreadcrumbLeftTimer();
    void tmBreadcrumbRightTimer();

    QWidget *FContent = nullptr;
    QList<QLabel *> FBreadcrumbArrowList;
    QList<QToolButton *> FBreadcrumbButtonList;
    QDateTime FBreadcrumbLeftMouseDownTime;
    QDateTime FBreadcrumbRightMouseDownTime;
};
