// Operations, SQL splitter, parser cache and identifier cache.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

void TCCZelmora::startCollectingIdentifiers() { ccmarshal::call(kor::startCollectingIdentifiers, FCCHandle); }

void TCCZelmora::stopCollectingIdentifiers() { ccmarshal::call(kor::stopCollectingIdentifiers, FCCHandle); }
