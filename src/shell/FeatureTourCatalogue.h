// Which cards make up each tour type and what every card shows, and the
// routines that build a tour from them.
#pragma once

#include "FeatureTour.h"

#include <QList>

#include <memory>

QList<TFeatureCardType> ObtainFeatureCardTypes(TFeatureTourType ATourType);
std::unique_ptr<TFeatureCard> CreateFeatureCard(TFeatureCardType ACardType);
// A tour of the type with all its cards, owned by AOwner; neither prepared
// nor shown.
TFeatureTour *CreateFeatureTour(QWidget *AOwner, TFeatureTourType ATourType);
bool HasVisibleFeatureCard(TFeatureTourType ATourType);
// The workspace window's What's New command: the combined tour from its
// first card, replacing any tour the window showed.
void ShowWhatsNewTour(QWidget *AWindow);
// Hands the tours to the base windows (start-up).
void RegisterFeatureTourServices();
