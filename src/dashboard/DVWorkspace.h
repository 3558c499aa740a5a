// The charts library's workspace context as a diagram-view context: the
// handle is the diagram library's context that holds every diagram of one
// open workspace. The charts library made it and frees it; the wrapper only
// adopts it, so that views can be placed on it, and hears the library's
// workspace events: an in-place text edit asked for and ended, a drawing
// tool's mode ended, a link to open.
#pragma once

#include "TarnAbi.h"
#include "VFBase.h"

#include <functional>

class TDVWorkspace : public TVFContext
{
public:
    TDVWorkspace(QObject *AOwner, void *ADVContextHandle);
    ~TDVWorkspace() override;

    std::function<void(const TDVEditObjectPropertyInfo &info)> OnEditDiagramObjectProperty;
    std::function<void()> OnEndEditDiagramObjectProperty;
    std::function<void(qint32 mode, const TVFControlPoint *point)> OnDiagramModeEnd;
    std::function<void(const char *url)> OnOpenURL;

    // What the library's callback does with one event; other kinds are
    // ignored, and so is an event whose handler is not assigned.
    void Dispatch(std::int32_t eventKind, std::uint64_t data, std::uint64_t extra);

private:
    void *FCallbackHandle = nullptr;
};
