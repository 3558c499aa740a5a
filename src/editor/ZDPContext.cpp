/*
 * Supplies the profiling library with default text colours and fonts taken from the application's
 * theme and options. The constructor registers ZDPContextCallback with the object as its user
 * data, and the destructor unregisters it. Callbacks pass through a set of live objects before
 * they reach HandleCallback, so one that names a destroyed context is ignored.
 */
#include "ZDPContext.h"

#include "DarkTheme.h"
#include "ScaledFont.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QPalette>
#include <QSet>

namespace {

QSet<const void *> &liveZDPContexts()
{
    static QSet<const void *> contexts;
    return contexts;
}

} // namespace

void ZDPContextCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    if (TZDPContext::IsLive(userData))
        static_cast<TZDPContext *>(userData)->HandleCallback(TZDPMessage(message), wParam, lParam);
}

TZDPContext::TZDPContext(QObject *AOwner, void *AHandle) : TVFContext(AOwner, AHandle)
{
    const int uiSize = UIFont().pointSize();
    // Qt gives a point size of -1 for a font that was sized in pixels; 9 is used then.
    FFontSize = uiSize > 0 ? uiSize : 9;
    // Entered before registering, so that a callback made during registration already finds the
    // object. The destructor works the other way round and leaves the set before it unregisters.
    liveZDPContexts().insert(this);
    if (AHandle && zdataprofiling::zdp_contextRegisterZDPCallback)
        zdataprofiling::zdp_contextRegisterZDPCallback(AHandle, this, &ZDPContextCallback);
}

TZDPContext::~TZDPContext()
{
    liveZDPContexts().remove(this);
    if (FVFContextHandle && zdataprofiling::zdp_contextRegisterZDPCallback)
        zdataprofiling::zdp_contextRegisterZDPCallback(FVFContextHandle, nullptr, nullptr);
}

bool TZDPContext::IsLive(const void *AObject) { return AObject && liveZDPContexts().contains(AObject); }

void TZDPContext::HandleCallback(TZDPMessage iMessage, quint64 wParam, qint64 lParam)
{
    // For this message lParam is the address of the structure to fill, and wParam selects which
    // default is wanted.
    if (iMessage != zdpMessageObtainDefaults || !lParam)
        return;
    switch (std::int32_t(wParam)) {
    case ZDPDefaultTextColor:
    case ZDPDefaultTitleColor: {
        auto *color = reinterpret_cast<TVFColor *>(lParam);
        const QColor text = CurrentTheme() == themeDark ? QColor(240, 240, 240)
                                                        : QApplication::palette().color(QPalette::WindowText);
        *color = TVFColor{text.red(), text.green(), text.blue(), 1.0};
        break;
    }
    case ZDPDefaultTextFont:
    case ZDPDefaultTitleFont: {
        auto *font = reinterpret_cast<ZDPFont *>(lParam);
        const QFont &ui = UIFont();
        // The name is kept in a member because the library receives a pointer to its bytes. That
        // pointer holds until the next font request replaces the array or the context is
        // destroyed.
        FFontName = (ZelmoraOptions.GridFontName.isEmpty() ? ui.family() : ZelmoraOptions.GridFontName).toUtf8();
        font->name = FFontName.constData();
        // Titles are two points larger than text, for example 11 against 9.
        font->size = std::int32_t(wParam) == ZDPDefaultTitleFont ? FFontSize + 2 : FFontSize;
        font->bold = 0;
        font->italic = 0;
        break;
    }
    default: break;
    }
}
