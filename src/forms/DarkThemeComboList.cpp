/*
 * Switches a combo box's drop-down list between dark colours with one-item wheel steps and the
 * light look. The state lives on the list view itself: the wheel filter is a named direct child of
 * the view and doubles as the mark that ComboListDarkScroll looks up. A repeated dark call reuses
 * that child and writes the colours again; a light call deletes it.
 */
#include "DarkThemeComboList.h"

#include "DarkPalette.h"
#include "DarkTheme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

const char HookName[] = "ComboListDarkScroll";

// One item per wheel step on the list's viewport.
class TComboListWheel : public QObject
{
public:
    explicit TComboListWheel(QAbstractItemView *AView) : QObject(AView), FView(AView)
    {
        setObjectName(QString::fromLatin1(HookName));
        AView->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::Wheel)
            return false;
        const int delta = static_cast<QWheelEvent *>(AEvent)->angleDelta().y();
        if (delta == 0)
            return false;
        QScrollBar *bar = FView->verticalScrollBar();
        // Just the sign of the delta counts, so 120 and 30 both move the bar by 1, which is one
        // item under ScrollPerItem. The scroll bar clamps the value at both ends.
        bar->setValue(bar->value() + (delta > 0 ? -1 : 1));
        return true;
    }

private:
    QAbstractItemView *FView;
};

} // namespace

void SetComboListDarkScroll(QComboBox *ACombo, bool ADark)
{
    if (!ACombo || !ACombo->view())
        return;
    QAbstractItemView *view = ACombo->view();
    QWidget *list = view->window();
    QObject *wheel = view->findChild<QObject *>(QString::fromLatin1(HookName), Qt::FindDirectChildrenOnly);
    if (ADark) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        if (!wheel)
            new TComboListWheel(view);
        // If the view has no window of its own, window() gives the form, whose flag must not
        // change here.
        if (list != ACombo->window())
            list->setProperty("ScrollBarDarkTheme", true);
        QPalette palette = view->palette();
        SetPaletteRoles(palette, {QPalette::Base, QPalette::Window}, DarkEditColor);
        SetPaletteRoles(palette, {QPalette::Text, QPalette::HighlightedText}, DarkTextColor);
        SetPaletteRoles(palette, {QPalette::Highlight}, DarkHotColor);
        view->setPalette(palette);
    } else {
        // Deleting the filter also takes it off the viewport; for a list that was never dark the
        // pointer is null and nothing happens.
        delete wheel;
        if (list != ACombo->window())
            list->setProperty("ScrollBarDarkTheme", QVariant());
        view->setPalette(QPalette());
        view->setAttribute(Qt::WA_SetPalette, false);
    }
    view->verticalScrollBar()->update();
}

bool ComboListDarkScroll(const QComboBox *ACombo)
{
    return ACombo && ACombo->view()
           && ACombo->view()->findChild<QObject *>(QString::fromLatin1(HookName), Qt::FindDirectChildrenOnly);
}
