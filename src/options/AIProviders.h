// The AI providers as the options window names them: display and short
// names, the default API host a new configuration gets, the help article of
// each provider and the order of the providers in the Add menus.
//
// Pure functions, any thread. Unknown provider values give empty texts.
#pragma once

#include "KorInterface.h"
#include "MakerWebAddress.h"

#include <QList>
#include <QString>

using TAIProvider = libkorInterface::TCMAIAssistantProvider;

QString AIProviderDisplayName(TAIProvider provider);
QString AIProviderShortName(TAIProvider provider);
// Host, or host and port, without scheme and path; empty for the unknown
// provider and for "OpenAI Compatible", whose host the user enters.
QString AIProviderDefaultAPIHost(TAIProvider provider);
// The provider's help article on the maker's site, under the maker's address
// setting: no page, and the reason, while the setting is unusable.
TMakerWebAddress AIProviderHelpPage(TAIProvider provider);
QString AIProviderHelpURL(TAIProvider provider);
// The Add-menu order; the unknown provider stands for the separator.
QList<TAIProvider> AIProviderMenuList();
// The one documentation page the model button opens for ByteDance.
QString AIProviderByteDanceModelDocURL();
