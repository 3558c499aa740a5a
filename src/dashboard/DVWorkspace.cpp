/*
 * Receives the diagram library's workspace events through a plain C callback and hands them to the
 * handlers assigned on the wrapper object. The constructor registers the callback with the wrapper
 * as its user data, Dispatch turns the two 64-bit arguments back into what each event kind
 * carries, and the destructor registers null in their place.
 */
#include "DVWorkspace.h"

#include "libtarn.h"

#include <cstring>

namespace {

void dispatchWorkspaceEvent(void *userData, std::int32_t eventKind, std::uint64_t data, std::uint64_t extra)
{
    if (auto *workspace = static_cast<TDVWorkspace *>(userData))
        workspace->Dispatch(eventKind, data, extra);
}

} // namespace

TDVWorkspace::TDVWorkspace(QObject *AOwner, void *ADVContextHandle) : TVFContext(AOwner, ADVContextHandle)
{
    // FCallbackHandle is set only when a registration took place, so the destructor undoes exactly
    // what was done here.
    if (ADVContextHandle && tarn::dv_workspaceRegisterCallback) {
        tarn::dv_workspaceRegisterCallback(ADVContextHandle, this, &dispatchWorkspaceEvent);
        FCallbackHandle = ADVContextHandle;
    }
}

TDVWorkspace::~TDVWorkspace()
{
    // The context outlives this wrapper: its events must not reach a freed one.
    if (FCallbackHandle && tarn::dv_workspaceRegisterCallback)
        tarn::dv_workspaceRegisterCallback(FCallbackHandle, nullptr, nullptr);
}

void TDVWorkspace::Dispatch(std::int32_t eventKind, std::uint64_t data, std::uint64_t extra)
{
    switch (eventKind) {
    case dvWorkspaceEventEditObjectProperty:
        if (OnEditDiagramObjectProperty && data) {
            // A copy: the library's record lives only during the call.
            TDVEditObjectPropertyInfo info;
            std::memcpy(&info, reinterpret_cast<const void *>(std::uintptr_t(data)), sizeof info);
            OnEditDiagramObjectProperty(info);
        }
        break;
    case dvWorkspaceEventEndEditObjectProperty:
        if (OnEndEditDiagramObjectProperty)
            OnEndEditDiagramObjectProperty();
        break;
    case dvWorkspaceEventDiagramModeEnd:
        // The low 32 bits of data are the mode as a signed number, so 0xFFFFFFFF arrives as -1.
        // The point may be null; the handler has to allow for that.
        if (OnDiagramModeEnd)
            OnDiagramModeEnd(qint32(std::uint32_t(data)),
                             reinterpret_cast<const TVFControlPoint *>(std::uintptr_t(extra)));
        break;
    case dvWorkspaceEventOpenURL:
        if (OnOpenURL && data)
            OnOpenURL(reinterpret_cast<const char *>(std::uintptr_t(data)));
        break;
    default: break;
    }
}
