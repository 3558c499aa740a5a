// TZDPContext: the program's wrapper of a data-profiling context of
// libzdataprofiling. The context is a libmeru context that the profiling
// owns: the wrapper adopts its handle (never replaces or frees it) and
// answers the library's requests for default colours and fonts: kinds 0
// and 2 the text colour (240, 240, 240 under the dark theme, else the
// window-text colour), kinds 1 and 3 the options' grid font at FontSize and
// FontSize + 2 points. Main thread only.
#pragma once

#include "VFBase.h"
#include "libzdataprofiling.h"

#include <QByteArray>

using TZDPMessage = std::int32_t;

class TZDPContext : public TVFContext
{
public:
    // AHandle: the profiling's context (obtainZDPContext).
    TZDPContext(QObject *AOwner, void *AHandle);

    std::int32_t FontSize() const { return FFontSize; }
    void SetFontSize(std::int32_t AValue) { FFontSize = AValue; }

    using TVFContext::HandleCallback;
    // zdpMessageObtainDefaults writes the default of kind wParam to lParam;
    // anything else is ignored.
    void HandleCallback(TZDPMessage iMessage, quint64 wParam, qint64 lParam);

    static bool IsLive(const void *AObject);
    ~TZDPContext() override;

private:
    std::int32_t FFontSize = 9;
    QByteArray FFontName; // lives while the library reads a font default
};

// The procedure handed to zdp_contextRegisterZDPCallback with the context as
// user data.
void ZDPContextCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam);
