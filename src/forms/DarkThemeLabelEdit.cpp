/*
 * Darkens the line edits that a list or tree opens for renaming. SetLabelEditTheme attaches a hook
 * object to the view as a named child; the hook watches the viewport, where item views create
 * their editors, and gives a QLineEdit that turns up there the dark palette and a shared proxy
 * style. The hook's presence is the on-off state, so HasLabelEditTheme merely looks for it.
 */
#include "DarkThemeLabelEdit.h"

#include "DarkPalette.h"
#include "DarkTheme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

const char LabelEditHookName[] = "LabelEditThemeHook";

QColor qc(TColor color) { return ColorToQColor(color); }

// The editor's frame and caret.
class TLabelEditStyle : public QProxyStyle
{
public:
    // The base style is made anew from the application style's name, because a QProxyStyle takes
    // ownership of a style object passed to it.
    TLabelEditStyle() : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()) {}

    int pixelMetric(PixelMetric AMetric, const QStyleOption *AOption, const QWidget *AWidget) const override
    {
        // A base style with a wider caret keeps it: 1 becomes 2, while 3 stays 3.
        if (AMetric == PM_TextCursorWidth)
            return std::max(DarkLabelEditCaretWidth, QProxyStyle::pixelMetric(AMetric, AOption, AWidget));
        return QProxyStyle::pixelMetric(AMetric, AOption, AWidget);
    }
    void drawPrimitive(PrimitiveElement AElement, const QStyleOption *AOption, QPainter *APainter,
                       const QWidget *AWidget) const override
    {
        if (AElement == PE_PanelLineEdit || AElement == PE_FrameLineEdit) {
            // The frame element may be drawn over finished contents, so the background is filled
            // for the panel element alone.
            if (AElement == PE_PanelLineEdit)
                APainter->fillRect(AOption->rect, qc(DarkEditColor));
            APainter->setPen(qc(DarkBorderColor));
            APainter->setBrush(Qt::NoBrush);
            APainter->drawRect(AOption->rect.adjusted(0, 0, -1, -1));
            return;
        }
        QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
    }
};

TLabelEditStyle *labelEditStyle()
{
    // QWidget::setStyle does not take ownership, so the shared style belongs to qApp. Should it be
    // destroyed, the QPointer turns null and the next call builds another.
    static QPointer<TLabelEditStyle> style;
    if (!style) {
        style = new TLabelEditStyle;
        style->setParent(qApp);
    }
    return style;
}

void darkenEditor(QLineEdit *editor)
{
    QPalette palette = editor->palette();
    SetPaletteRoles(palette, {QPalette::Base, QPalette::Window}, DarkEditColor);
    SetPaletteRoles(palette, {QPalette::Text, QPalette::WindowText}, DarkTextColor);
    editor->setPalette(palette);
    editor->setStyle(labelEditStyle());
}

// Watches the viewport of a list or tree for the editors it opens.
class TLabelEditThemeHook : public QObject
{
public:
    explicit TLabelEditThemeHook(QAbstractItemView *ATarget) : QObject(ATarget)
    {
        setObjectName(QString::fromLatin1(LabelEditHookName));
        ATarget->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        // At ChildAdded the child may still be under construction, and the cast to QLineEdit then
        // fails; ChildPolished comes later, when the full type is known. The style comparison
        // keeps the second event from darkening the same editor again.
        if (AEvent->type() == QEvent::ChildAdded || AEvent->type() == QEvent::ChildPolished)
            if (auto *editor = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(AEvent)->child()))
                if (editor->style() != labelEditStyle())
                    darkenEditor(editor);
        return false;
    }
};

} // namespace

void SetLabelEditTheme(QAbstractItemView *ATarget, bool ADark)
{
    if (!ATarget)
        return;
    QObject *hook = ATarget->findChild<QObject *>(QString::fromLatin1(LabelEditHookName), Qt::FindDirectChildrenOnly);
    if (ADark && !hook)
        new TLabelEditThemeHook(ATarget);
    else if (!ADark)
        delete hook;
}

bool HasLabelEditTheme(const QAbstractItemView *ATarget)
{
    return ATarget
           && ATarget->findChild<QObject *>(QString::fromLatin1(LabelEditHookName), Qt::FindDirectChildrenOnly) != nullptr;
}
