// Everything the program and libkor share: the entry list's types, the
// callback routines and the constants of the interface.
#pragma once

#include "KorCallbacks.h"
#include "KorPipelineCallbacks.h"
#include "KorNotifications.h"
#include "ZAbi.h"

#include <cstdint>

// The interface version a context is created for.
constexpr std::int32_t KorInterfaceVersion = 111;

// objectGetType's answer for nil or for a handle that is not an object.
constexpr std::uint32_t KorUnknownObjectType = 0xFFFFFFFFu;
