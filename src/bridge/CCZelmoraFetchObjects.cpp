#include "CCZelmoraFetchObjects.h"

TCCZelmoraFetchObjects *CoreObjectFetcher = nullptr;
