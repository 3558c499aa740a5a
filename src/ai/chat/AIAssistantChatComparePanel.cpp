/*
 * Stacks a title, a chip for each remaining configuration and a "More" chip from top to bottom.
 * SetupControls redoes everything on each call: it refills the configuration list, recreates the
 * chips, places them and fits the panel's height. The public request fields must therefore be set
 * before it runs. A click goes through ConfigPanelClick to SendRequest, which can be replaced and
 * by default leaves the calling thread at once.
 */
#include "AIAssistantChatComparePanel.h"

#include "Localization.h"
#include "AIAssistantChatRoutines.h"
#include "CCZelmora.h"
#include "CMOptions.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QMouseEvent>

#include <cmath>

namespace {


// With exactly three configurations there is no "More"; with five, chips 0 to 2 show and "More"
// stands below them.
constexpr int CollapsedChips = 3;

} // namespace

TAIAssistantChatComparePanel::TAIAssistantChatComparePanel(QWidget *AOwner) : QWidget(AOwner)
{
    setAutoFillBackground(true);
    laTitle = new TLabel(this);
    plMore = new TAIAssistantChatOptionPanel(this);
    plMore->OptionType = otMore;
    plMore->Text = Localization::rsAIChatMore;
    plMore->setCursor(Qt::PointingHandCursor);
    // Expanding goes one way: nothing here resets FExpanded, so later rebuilds show the full list
    // too.
    plMore->OnClick = [this](QObject *) {
        FExpanded = true;
        SetupControls();
    };
    // The thread gets its own copy of the request text but plain pointers for the session and the
    // configuration, so both handles must stay valid until the call has run.
    SendRequest = [](void *session, const QString &request, void *config) {
        TCCZelmora *facade = CoreFacade;
        if (!facade || !ThreadCenter)
            return;
        ThreadCenter->StartThread([facade, session, request, config] {
            facade->aiAssistantSendRequest(session, request, config);
        });
    };
}

void TAIAssistantChatComparePanel::SetupControls()
{
    const bool dark = DarkThemeChosen();
    const TColor color = dark ? 0x282828 : clWindow;
    SetControlColor(this, color);
    QFont titleFont = ZelmoraOptions.InterfaceFont;
    // A font sized in pixels reports a point size of -1, hence the fallback to 9. At a zoom of
    // 150, 9 points become 13.5 and round to 14.
    titleFont.setPointSizeF(std::round((titleFont.pointSizeF() > 0 ? titleFont.pointSizeF() : 9) *
                                       ZelmoraOptions.AIAssistantChatZoom / 100.0));
    laTitle->setFont(titleFont);
    SetControlFontColor(laTitle, dark ? 0xF0F0F0 : clWindowText);

    FConfigList.clear();
    for (TCMAIAssistantConfig *config : std::as_const(VisibleAIAssistantConfigs)) {
        if (!config || ExistingConfigUUIDList.contains(config->FUUID_Cache, Qt::CaseInsensitive))
            continue;
        if (!ZelmoraOptions.AIAssistantDefaultConfig.isEmpty() &&
            config->FUUID_Cache.compare(ZelmoraOptions.AIAssistantDefaultConfig, Qt::CaseInsensitive) == 0)
            FConfigList.prepend(config);
        else
            FConfigList.append(config);
    }
    // The old chips are deleted here, so pointers taken earlier from ConfigPanels() must not be
    // used after a rebuild.
    qDeleteAll(FConfigPanelList);
    FConfigPanelList.clear();
    for (TCMAIAssistantConfig *config : std::as_const(FConfigList)) {
        auto *chip = new TAIAssistantChatOptionPanel(this);
        // Chips start hidden and the layout loop shows those within the limit; the rest exist but
        // stay out of sight.
        chip->hide();
        SetControlColor(chip, color);
        chip->setCursor(Qt::PointingHandCursor);
        chip->Tag = config->FCCHandle;
        chip->OptionType = otConfig;
        chip->ResourceName = ObtainAIProviderLargeIconName(config->FProvider_Cache);
        chip->Text = config->FName_Cache;
        chip->TextColor = dark ? 0xF0F0F0 : clWindowText;
        chip->Text2 = config->FModel_Cache.isEmpty() ? QString() : u'(' + config->FModel_Cache + u')';
        chip->Text2Color = dark ? 0x7C7C7C : 0xA2A2A2;
        chip->OnClick = [this, chip](QObject *) { ConfigPanelClick(chip); };
        FConfigPanelList << chip;
    }
    if (FConfigPanelList.isEmpty()) {
        hide();
        return;
    }
    show();
    const auto S = [this](int n) { return qRound(n * ControlScaleFactor(this)); };
    laTitle->setText(Localization::rsAIChatCompareWith);
    laTitle->adjustSize();
    laTitle->move(S(16), S(4));
    int bottom = laTitle->geometry().bottom() + 1;
    for (int i = 0; i < FConfigPanelList.size(); ++i) {
        if (!FExpanded && i >= CollapsedChips)
            break;
        TAIAssistantChatOptionPanel *chip = FConfigPanelList.at(i);
        chip->show();
        chip->setGeometry(S(16), bottom + S(6), qMax(S(40), width() - S(16) - S(16)), chip->height());
        chip->SetupControls();
        // The bottom edge is read after the chip's SetupControls, so a height changed there moves
        // the chips below.
        bottom = chip->geometry().bottom() + 1;
    }
    const bool more = !FExpanded && FConfigPanelList.size() > CollapsedChips;
    plMore->setVisible(more);
    if (more) {
        SetControlColor(plMore, color);
        plMore->resize(qMax(S(40), width() - 2 * S(16)), plMore->height());
        plMore->SetupControls();
        plMore->move((width() - plMore->width()) / 2, bottom + S(6));
        bottom = plMore->geometry().bottom() + 1;
    }
    resize(width(), bottom + S(12));
    if (OnHeightChange)
        OnHeightChange(this);
}

void TAIAssistantChatComparePanel::ConfigPanelClick(TAIAssistantChatOptionPanel *APanel)
{
    // Without a session the click does nothing.
    if (SendRequest && SessionHandle)
        SendRequest(SessionHandle, RequestText, APanel->Tag);
}

void TAIAssistantChatComparePanel::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    if (parentWidget() && parentWidget()->focusPolicy() != Qt::NoFocus)
        parentWidget()->setFocus();
}
