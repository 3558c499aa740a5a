// TFetchingOverlay: the tinted layer with a small card that the data viewer
// lays over a window while data is fetched, analysed or a stop is pending.
// The card shows an animated picture (20 frames, one per 50 ms tick), the
// message, the elapsed time with one decimal ("(3.4s)"), the fetched-record
// count and a Stop button; the analysing card is smaller and shows only
// the message. Created on first use, reused afterwards. Main thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class TOverlayPanel;

enum TFetchingOverlayType { otFetching, otAnalyzing, otStopping };

class TFetchingOverlay : public QObject {
    Q_OBJECT
public:
    // home: the widget the layer belongs to when it is not shown.
    explicit TFetchingOverlay(QWidget *home);
    ~TFetchingOverlay() override;

    void Show(TFetchingOverlayType type, QWidget *parent);
    void Hide();
    bool IsShowing() const;
    void SetFetchedValue(const QString &value);
    void ApplyTheme(bool dark);
    // The label text of an elapsed time: whole seconds and the tenths,
    // the rest dropped ("(3.4s)" after 3.456 s).
    static QString ElapsedText(qint64 milliseconds);
    std::function<void()> OnStop;

    // The card's parts, for the owner's tests.
    TOverlayPanel *Layer() const { return FLayer; }
    QWidget *Card() const;
    QLabel *laFetchingMsg = nullptr, *laFetchingTime = nullptr, *laFetchedTitle = nullptr, *laFetchedValue = nullptr,
           *imFetching = nullptr;
    QPushButton *btFetchingStop = nullptr;
    int AnimationFrame() const { return FFrame; }
    void Tick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void create();
    void fit();
    void layoutCard();

    QPointer<QWidget> FHome;
    TOverlayPanel *FLayer = nullptr;
    TOverlayPanel *FContainer = nullptr;
    QWidget *PanelFetching = nullptr;
    QTimer *tiFetching = nullptr;
    QElapsedTimer FStart;
    int FFrame = 1;
    bool FDark = false;
};
