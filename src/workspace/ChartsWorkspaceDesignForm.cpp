#include "ChartsWorkspaceDesignForm.h"

#include "ProductInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>

namespace {

TWorkspaceStartScreenFactory &startScreenFactory()
{
    static TWorkspaceStartScreenFactory factory;
    return factory;
}

} // namespace

void SetWorkspaceStartScreenFactory(TWorkspaceStartScreenFactory factory)
{
    startScreenFactory() = std::move(factory);
}

TChartsWorkspaceDesignForm::TChartsWorkspaceDesignForm(TCMHolder *parentHolder, QWidget *parent)
    : QMainWindow(parent), FParentHolder(parentHolder)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ChartsWorkspaceDesignForm"));
    setWindowTitle(ProductTitle);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
        move(area.center() - rect().center());
    }
    FPages = new QStackedWidget(this);
    setCentralWidget(FPages);
    if (startScreenFactory())
        FStartScreen = startScreenFactory()(this);
    if (FStartScreen) {
        FPages->addWidget(FStartScreen);
        ShowStartScreen();
    }
}

void TChartsWorkspaceDesignForm::ShowStartScreen()
{
    if (FStartScreen)
        FPages->setCurrentWidget(FStartScreen);
}

TChartsWorkspaceDesignForm::~TChartsWorkspaceDesignForm() = default;

TChartsWorkspaceDesignForm *OpenWorkspaceStartupScreen(TCMHolder *parentHolder)
{
    auto *window = new TChartsWorkspaceDesignForm(parentHolder);
    window->show();
    return window;
}
