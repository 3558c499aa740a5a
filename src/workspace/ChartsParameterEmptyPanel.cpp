/*
 * Builds and positions the panel shown in place of an empty parameter list. The constructor
 * creates the picture, two labels and button without positions; resizeEvent hands over to
 * Relayout, which stacks and centres them by hand for the current size. A click on the button goes
 * to ShowParameterDialog with the form and service handle given at construction. Owners normally
 * come in through ToggleParameterEmptyPanel, which creates the panel the first time the list is
 * empty and afterwards just swaps visibility between panel and tree.
 */
#include "ChartsParameterEmptyPanel.h"

#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "Localization.h"
#include "WindowlessPictures.h"
#include "WorkspaceDialogCommands.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QLabel>
#include <QLayout>

namespace {

constexpr int Gap = 8;
constexpr int Side = 16;
constexpr int PictureSize = 64;
constexpr int TitleHeight = 24;
constexpr int TitleLeft = 22;

QFont panelFont(bool bold)
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(11);
    font.setBold(bold);
    return font;
}

} // namespace

// parentPanel becomes the Qt parent and so deletes this panel; parentForm and the service handle
// are merely remembered and must still be valid when the button is clicked.
TChartsParameterEmptyPanel::TChartsParameterEmptyPanel(QWidget *parentPanel, QWidget *parentForm,
                                                       void *hCMFormService)
    : QWidget(parentPanel), FParentForm(parentForm), FCSWorkspaceDesignFormHandle(hCMFormService)
{
    setObjectName(QStringLiteral("ParameterEmptyPanel"));
    setContentsMargins(1, 1, 1, 1);
    // Without auto-fill a child widget lets its parent's background through, and the Window colour
    // set below would not show.
    setAutoFillBackground(true);
    const bool dark = CurrentTheme() == themeDark;
    QPalette own = palette();
    own.setColor(QPalette::Window, dark ? QColor(0x28, 0x28, 0x28) : QGuiApplication::palette().color(QPalette::Window));
    setPalette(own);
    const QColor textColor = dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x70, 0x70, 0x70);

    FParameterImage = new QLabel(this);
    FParameterImage->setObjectName(QStringLiteral("FParameterImage"));
    FParameterImage->resize(PictureSize, PictureSize);
    FParameterImage->setAlignment(Qt::AlignCenter);

    auto label = [&](const QString &name, const QString &text, bool bold) {
        auto *made = new TLabel(this);
        made->setObjectName(name);
        made->setText(text);
        made->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        made->setFont(panelFont(bold));
        QPalette colours = made->palette();
        colours.setColor(QPalette::WindowText, textColor);
        made->setPalette(colours);
        return made;
    };
    FParameterLabel = label(QStringLiteral("FParameterLabel"), Localization::rsCCParameters, true);
    FParameterMsgLabel = label(QStringLiteral("FParameterMsgLabel"), Localization::rsParametersExplained, false);
    FParameterMsgLabel->setWordWrap(true);

    FNewParameterButton = new TButton(this);
    FNewParameterButton->setObjectName(QStringLiteral("FNewParameterButton"));
    FNewParameterButton->setText(Localization::rsNewParameterCaption);
    // Needs the caption set first: the width is the caption's advance plus 20, so a caption 90
    // pixels wide gives a button of 110.
    FNewParameterButton->resize(FNewParameterButton->fontMetrics().horizontalAdvance(FNewParameterButton->text()) + 20,
                                FNewParameterButton->sizeHint().height());
    if (dark)
        ApplyThemeToControl(FNewParameterButton, true);
    connect(FNewParameterButton, &QPushButton::clicked, this, [this] { NewParameterButtonClick(); });
}

void TChartsParameterEmptyPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

// The message height depends on its width, so the labels are sized before the block is measured.
// With a 40-pixel message and a 25-pixel button the block is 64+24+24+40+25 = 177; in a panel 377
// high the picture starts at 100, and the button ends with 108 left below. In a panel lower than
// the block, top goes negative and both ends are cut off.
void TChartsParameterEmptyPanel::Relayout()
{
    const int w = width();
    FParameterLabel->setGeometry(TitleLeft, FParameterLabel->y(), std::max(0, w - 2 * TitleLeft - 2), TitleHeight);
    const int textWidth = std::max(0, w - 2 * Side);
    const int textHeight = FParameterMsgLabel->heightForWidth(textWidth);
    FParameterMsgLabel->resize(textWidth, std::max(0, textHeight));
    // The block counts three gaps although two are placed, which keeps it
    // a little above the middle.
    const int block = FParameterImage->height() + TitleHeight + 3 * Gap + FParameterMsgLabel->height() +
                      FNewParameterButton->height();
    const int top = (height() - block) / 2;
    FParameterImage->move((w - FParameterImage->width()) / 2, top);
    // QRect::bottom() is the last row inside the rectangle, hence the +1 before the gap.
    FParameterLabel->move(TitleLeft, FParameterImage->geometry().bottom() + 1 + Gap);
    FParameterMsgLabel->move(Side, FParameterLabel->geometry().bottom() + 1);
    FNewParameterButton->move((w - FNewParameterButton->width()) / 2, FParameterMsgLabel->geometry().bottom() + 1 + Gap);
}

void TChartsParameterEmptyPanel::NewParameterButtonClick()
{
    ShowParameterDialog(FParentForm, FCSWorkspaceDesignFormHandle, nullptr, false);
}

TChartsParameterEmptyPanel *CreateParameterEmptyPanel(QWidget *form, QWidget *parentPanel, void *hCMFormService)
{
    auto *panel = new TChartsParameterEmptyPanel(parentPanel, form, hCMFormService);
    LoadPictureByName(form, panel->ParameterImage(), QStringLiteral("PARAMETERS_64"), false);
    // Without a layout on parentPanel the new panel keeps its default size, and the caller has to
    // size it.
    if (parentPanel->layout())
        parentPanel->layout()->addWidget(panel);
    return panel;
}

// emptyPanel is the caller's own pointer, filled in here on first need. While it is null and there
// are parameters, just the tree is touched. The explicit setVisible(true) matters, because a child
// made inside an already visible parent stays hidden until it is shown.
void ToggleParameterEmptyPanel(QWidget *&emptyPanel, QWidget *form, QWidget *parentPanel, void *hCMFormService,
                               QWidget *tree, bool empty)
{
    if (empty && !emptyPanel) {
        emptyPanel = CreateParameterEmptyPanel(form, parentPanel, hCMFormService);
        emptyPanel->setObjectName(QStringLiteral("FParameterEmptyPanel"));
    }
    tree->setVisible(!empty);
    if (emptyPanel)
        emptyPanel->setVisible(empty);
}
