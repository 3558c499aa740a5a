// The bare panels and bar buttons the data editor's frame is built of,
// shared by the files of the frame.
#pragma once

#include <QBoxLayout>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace dataeditframe {

inline QWidget *makePanel(QWidget *parent, QBoxLayout::Direction direction = QBoxLayout::TopToBottom)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QBoxLayout(direction, panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return panel;
}

inline QToolButton *barButton(QWidget *panel, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(panel);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    panel->layout()->addWidget(button);
    return button;
}

} // namespace dataeditframe
