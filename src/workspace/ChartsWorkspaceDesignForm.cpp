#include "ChartsWorkspaceDesignForm.h"

#include "ProductInfo.h"

#include <QGuiApplication>
#include <QScreen>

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
}

TChartsWorkspaceDesignForm::~TChartsWorkspaceDesignForm() = default;

TChartsWorkspaceDesignForm *OpenWorkspaceStartupScreen(TCMHolder *parentHolder)
{
    auto *window = new TChartsWorkspaceDesignForm(parentHolder);
    window->show();
    return window;
}
