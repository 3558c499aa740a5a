// The tool of a panel's edit or memo shown as a small picture inside the
// field's right end instead of a "..." button beside it. An outer panel
// on the field's container holds an inner panel with the picture; the
// field shows the tool only while the mouse is over the field or the tool,
// the field has the focus, or a tour hint points at it. The placement
// rules size and place the panels. Main thread only.
#pragma once

#include "KorInterface.h"

#include <QFrame>

#include <functional>

class QLabel;

class TInsideToolPanel : public QFrame {
public:
    // An edit's tool sits on the container's colour with its picture filling
    // the outer panel; a memo's (framed) shows a coloured rim around an
    // inner panel that the placement rules place.
    TInsideToolPanel(QWidget *container, QWidget *field, bool framed);

    // Shows the picture of imageType at the field's scale; the same type
    // again keeps the picture.
    void setImageType(libkorInterface::TCMControlImageType imageType);
    libkorInterface::TCMControlImageType ImageType() const { return FImageType; }
    void setToolHint(const QString &hint);
    // Clips both panels to a rectangle with rounded corners of radius.
    void roundCorners(int radius);

    // Whether the mouse is over the field itself or over this tool, which
    // lies on top of the field's right end.
    static bool MouseOverField(const QWidget *field);

    QFrame *FInner;
    QLabel *FImage;
    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *FField;
    bool FFramed;
    libkorInterface::TCMControlImageType FImageType = libkorInterface::ControlImageTypeNone;
};

// What an edit or a memo keeps of its inside tool: the panel, made on
// first need and kept, and the states that decide whether it shows.
class TInsideTool {
public:
    // From a refresh: wanted when the description asks for an inside tool
    // with a picture. The panel stays hidden until update shows it.
    void refresh(QWidget *field, bool framed, bool wanted, libkorInterface::TCMControlImageType imageType,
                 const QString &hint, const std::function<void()> &onClick);
    // Shows the panel exactly while it is in use and the mouse is over the
    // field or its tool, the field has the focus or a tour hint shows.
    void update();
    // The field's own events; leaving counts only once the mouse is off the
    // field, so moving onto the tool keeps it shown.
    void mouseEntered();
    void mouseLeft(const QWidget *field);
    void focusChanged(bool focused);

    // Whether a tour hint points at the field now.
    std::function<bool()> ShowingTourHint;
    bool Use = false;
    bool MouseEntered = false;
    bool Focused = false;
    TInsideToolPanel *Panel = nullptr;
};
