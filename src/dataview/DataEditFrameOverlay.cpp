// The fetching overlay of the viewer: shown by hosts (analysing a profile)
// or by the viewer itself when a query thread runs for longer than a moment.
#include "DataEditFrame.h"

#include "DataEditOptions.h"
#include "OverlayPanel.h"

#include <QPushButton>
#include <QTimer>

void TDataEditFrame::ShowFetchingOverlay(TFetchingOverlayType type, QWidget *parent)
{
    if (!FFetchingOverlay) {
        FFetchingOverlay = std::make_unique<TFetchingOverlay>(this);
        FFetchingOverlay->ApplyTheme(DataEditOptionDarkTheme());
        FFetchingOverlay->OnStop = [this] {
            if (OnNavigatorStop)
                OnNavigatorStop();
            ShowFetchingOverlay(otStopping, FFetchingOverlay->Layer()->parentWidget());
        };
    }
    FFetchingOverlay->Show(type, parent ? parent : this);
    // Stop asks the host; a host that cannot stop gets no Stop to press.
    FFetchingOverlay->btFetchingStop->setEnabled(bool(OnNavigatorStop) && type == otFetching);
}

void TDataEditFrame::HideFetchingOverlay()
{
    FOverlayShownByFetch = false;
    if (FFetchingOverlay)
        FFetchingOverlay->Hide();
}

bool TDataEditFrame::IsShowingFetchingOverlay() const { return FFetchingOverlay && FFetchingOverlay->IsShowing(); }

void TDataEditFrame::UpdateFetchingOverlayFetchedValue(const QString &value)
{
    if (FFetchingOverlay)
        FFetchingOverlay->SetFetchedValue(value);
}

void TDataEditFrame::fetchProgressTick()
{
    if (!FFetchProgressStart.isValid())
        FFetchProgressStart.start();
    if (IsShowingFetchingOverlay() || FFetchProgressStart.elapsed() < FetchingOverlayDelay)
        return;
    ShowFetchingOverlay(otFetching, this);
    FOverlayShownByFetch = true;
}

void TDataEditFrame::fetchProgressEnded()
{
    FFetchProgressStart.invalidate();
    if (FOverlayShownByFetch)
        HideFetchingOverlay();
}
