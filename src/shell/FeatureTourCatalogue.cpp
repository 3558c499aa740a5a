/*
 * Supplies the cards of the tour types, builds tours from them and offers both to the rest of the
 * program. ObtainFeatureCardTypes fixes which cards a tour has and in what order,
 * CreateFeatureCard turns a type into its texts and pictures, and CreateFeatureTour joins the two.
 * ShowWhatsNewTour builds, prepares and shows a tour in one go, while RegisterFeatureTourServices
 * hands out the same functions as callbacks.
 */
#include "FeatureTourCatalogue.h"

#include "Localization.h"
#include "MakerWebAddress.h"

#include <QPointer>

// A card's position in these lists is the index kept as progress, so adding or moving cards shifts
// what a saved number means.
QList<TFeatureCardType> ObtainFeatureCardTypes(TFeatureTourType ATourType)
{
    const QList<TFeatureCardType> dashboard = {
        FeatureCardTypeBIDashboard_1_Tile, FeatureCardTypeBIDashboard_2_AutoRefresh,
        FeatureCardTypeBIDashboard_3_MaximizeChart, FeatureCardTypeBIDashboard_4_PageNavigation,
        FeatureCardTypeBIDashboard_5_CanvasGuidelines};
    const QList<TFeatureCardType> workspace = {FeatureCardTypeBIWorkspace_1_Parameters};
    switch (ATourType) {
    case FeatureTourTypeBIAll: return workspace + dashboard;
    case FeatureTourTypeBIDashboard: return dashboard;
    case FeatureTourTypeBIWorkspace: return workspace;
    // The tours of the maker's other programs have no cards here.
    default: return {};
    }
}

// A type without a case below gives a card with only its type set, not null, and that card still
// counts as visible.
std::unique_ptr<TFeatureCard> CreateFeatureCard(TFeatureCardType ACardType)
{
    auto card = std::make_unique<TFeatureCard>();
    card->CardType = ACardType;
    const QColor white(255, 255, 255);
    const QColor dashboardHeader(184, 82, 243);
    auto fill = [&](const char *picture, bool gif, const char *titleIcon, int titleImage, const QColor &arrow,
                    const QColor &header, const QString &title, const QString &description, bool link) {
        card->ResourceName = QString::fromLatin1(picture);
        card->ResourceIsGIF = gif;
        card->TitleResourceName = titleIcon ? QString::fromLatin1(titleIcon) : QString();
        card->TitleImageIndex = titleImage;
        card->ArrowColor = arrow;
        card->HeaderColor = header;
        card->Title = title;
        card->Description = description;
        // Without the maker's address the card offers no link.
        card->LearnMoreLink = link ? ObtainProductWebPath() : QString();
    };
    switch (ACardType) {
    case FeatureCardTypeBIDashboard_1_Tile:
        fill("TOUR_GIF_BI_DASHBOARD_1_TILE", true, "ADD_TILE_LAYER", -1, white, dashboardHeader,
             Localization::rsTourTile, Localization::rsTourTileText, true);
        break;
    case FeatureCardTypeBIDashboard_2_AutoRefresh:
        fill("TOUR_IMAGE_BI_DASHBOARD_2_AUTO_REFRESH", false, "REFRESH_GREY", -1, white, dashboardHeader,
             Localization::rsTourAutoRefresh, Localization::rsTourAutoRefreshText, true);
        break;
    case FeatureCardTypeBIDashboard_3_MaximizeChart:
        fill("TOUR_GIF_BI_DASHBOARD_3_MAXIMIZE", true, nullptr, 575, white, dashboardHeader,
             Localization::rsTourMaximize, Localization::rsTourMaximizeText, false);
        break;
    case FeatureCardTypeBIDashboard_4_PageNavigation:
        fill("TOUR_IMAGE_BI_DASHBOARD_4_PAGE", false, nullptr, 367, white, dashboardHeader,
             Localization::rsTourPageNavigation, Localization::rsTourPageNavigationText, true);
        break;
    case FeatureCardTypeBIDashboard_5_CanvasGuidelines:
        // With no icon name and no image index, the title stands at the left margin.
        fill("TOUR_GIF_BI_DASHBOARD_5_GUIDELINES", true, nullptr, -1, white, dashboardHeader,
             Localization::rsTourGuidelines, Localization::rsTourGuidelinesText, true);
        break;
    case FeatureCardTypeBIWorkspace_1_Parameters:
        fill("TOUR_IMAGE_BI_WORKSPACE_PARAMETER", false, nullptr, 669, QColor(188, 95, 245), QColor(93, 14, 192),
             Localization::rsTourParameters, Localization::rsTourParametersText, true);
        break;
    default: break;
    }
    return card;
}

// The tour still needs PrepareShow before Popup. Without an owner it has no parent, and deleting
// it is up to the caller.
TFeatureTour *CreateFeatureTour(QWidget *AOwner, TFeatureTourType ATourType)
{
    auto *tour = new TFeatureTour(AOwner, ATourType);
    for (TFeatureCardType type : ObtainFeatureCardTypes(ATourType))
        tour->AddCard(CreateFeatureCard(type));
    return tour;
}

bool HasVisibleFeatureCard(TFeatureTourType ATourType)
{
    // Visible is true by default and CreateFeatureCard leaves it so, which means the first type
    // ends the search. The card made for the test is gone right after it.
    for (TFeatureCardType type : ObtainFeatureCardTypes(ATourType))
        if (CreateFeatureCard(type)->Visible)
            return true;
    return false;
}

bool TFeatureTour::AlreadyFinish(TFeatureTourType ATourType)
{
    const qint32 progress = ReadFeatureTourProgress(ATourType);
    // The five dashboard cards count as done at 4 or at -2. A type without cards gives 0 - 1 = -1,
    // which the -1 for nothing stored already meets, so such a tour is finished from the start.
    return progress == -2 || progress >= qint32(ObtainFeatureCardTypes(ATourType).size()) - 1;
}

void ShowWhatsNewTour(QWidget *AWindow)
{
    if (!AWindow)
        return;
    QWidget *window = AWindow->window();
    TFeatureTour *tour = CreateFeatureTour(window, FeatureTourTypeBIAll);
    // Passes over the stored progress and restarts at the first card. That also replaces a closed
    // marker from earlier in this run; with the marker still there, Popup would close the tour at
    // once.
    tour->PrepareShow(true, true);
    // A window that hosts tours shows it in place of its own.
    if (TFeatureTourHost *host = TFeatureTourHost::Of(window)) {
        host->Adopt(tour);
        host->Popup(false);
        return;
    }
    // One tour per window: a new one replaces the one it showed.
    for (auto *shown : window->findChildren<TFeatureTour *>(QStringLiteral("FeatureTour"), Qt::FindDirectChildrenOnly))
        if (shown != tour)
            shown->deleteLater();
    // Finish only closes the window, so without this attribute a finished tour would stay behind
    // as a hidden child of its owner.
    tour->setAttribute(Qt::WA_DeleteOnClose);
    tour->Popup();
}

void RegisterFeatureTourServices()
{
    TFeatureTourServices services;
    services.CreateFeatureTour = [](QWidget *AOwner, TFeatureTourType ATourType) -> TFeatureTourWindow * {
        return CreateFeatureTour(AOwner, ATourType);
    };
    services.AlreadyFinish = [](TFeatureTourType ATourType) { return TFeatureTour::AlreadyFinish(ATourType); };
    services.HasVisibleFeatureCard = [](TFeatureTourType ATourType) { return HasVisibleFeatureCard(ATourType); };
    SetFeatureTourServices(std::move(services));
}
