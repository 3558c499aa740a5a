#include "AIAssistantControlPool.h"

#include "AIAssistantChatRichEdit.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "EEMemo.h"
#include "ImageLoadFunctions.h"
#include "ZelmoraOptions.h"

#include <QCoreApplication>

namespace {

template <class T> T *TakeLast(QList<T *> &AList)
{
    return AList.isEmpty() ? nullptr : AList.takeLast();
}

template <class T> void FreeAll(QList<T *> &AList)
{
    for (T *control : std::as_const(AList))
        delete control;
    AList.clear();
}

} // namespace

TAIAssistantControlPool::~TAIAssistantControlPool()
{
    FreeAll(FEEMemoList);
    FreeAll(FLabelList);
    FreeAll(FMemoList);
    FreeAll(FPngSpeedButtonList);
    FreeAll(FRichEditList);
}

TEEMemo *TAIAssistantControlPool::AcquireEEMemo()
{
    if (TEEMemo *memo = TakeLast(FEEMemoList))
        return memo;
    return new TEEMemo();
}

TLabel *TAIAssistantControlPool::AcquireLabel()
{
    if (TLabel *label = TakeLast(FLabelList))
        return label;
    return new TLabel();
}

TMemo *TAIAssistantControlPool::AcquireMemo()
{
    if (TMemo *memo = TakeLast(FMemoList))
        return memo;
    return new TMemo();
}

TPngSpeedButton *TAIAssistantControlPool::AcquirePngSpeedButton()
{
    if (TPngSpeedButton *button = TakeLast(FPngSpeedButtonList))
        return button;
    auto *button = new TPngSpeedButton();
    if (ZelmoraOptions.ZelmoraTheme == themeDark)
        ApplyDarkThemeToControl(button);
    return button;
}

TAIAssistantChatRichEdit *TAIAssistantControlPool::AcquireRichEdit()
{
    if (TAIAssistantChatRichEdit *edit = TakeLast(FRichEditList))
        return edit;
    return new TAIAssistantChatRichEdit();
}

void TAIAssistantControlPool::ReleaseControl(QWidget *AControl)
{
    if (!AControl)
        return;
    if (auto *memo = qobject_cast<TEEMemo *>(AControl))
        FEEMemoList << memo;
    else if (auto *label = qobject_cast<TLabel *>(AControl))
        FLabelList << label;
    else if (auto *plain = qobject_cast<TMemo *>(AControl))
        FMemoList << plain;
    else if (auto *button = qobject_cast<TPngSpeedButton *>(AControl))
        FPngSpeedButtonList << button;
    else if (auto *edit = qobject_cast<TAIAssistantChatRichEdit *>(AControl))
        FRichEditList << edit;
}

int TAIAssistantControlPool::FreeCount() const
{
    return int(FEEMemoList.size() + FLabelList.size() + FMemoList.size() + FPngSpeedButtonList.size() +
               FRichEditList.size());
}

TAIAssistantControlPool &AIAssistantControlPool()
{
    // Free controls have no parent, so the pool frees them while the
    // application object still stands: when its event loop ends. Without a
    // loop (a test, a command-line job) they go with the process.
    static TAIAssistantControlPool *pool = nullptr;
    if (!pool) {
        pool = new TAIAssistantControlPool();
        if (QCoreApplication *application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
                delete pool;
                pool = nullptr;
            });
        }
    }
    return *pool;
}

TPngSpeedButton *AcquireChatButton(QWidget *AParent, const QString &AHint, const QString &APicture,
                                   const QString &AFallback)
{
    TPngSpeedButton *button = AIAssistantControlPool().AcquirePngSpeedButton();
    button->hide();
    button->setParent(AParent);
    // A button may come back disabled (a retry without its configuration).
    button->setEnabled(true);
    button->setAutoRaise(true);
    button->setToolTip(AHint);
    const double scale = AParent ? ControlScaleFactor(AParent) : 1.0;
    button->setFixedSize(qRound(23 * scale), qRound(22 * scale));
    button->setIcon(QIcon());
    if (!APicture.isEmpty())
        LoadImageFromResourceName(AParent, button, APicture, false, false);
    button->setText(button->icon().isNull() ? AFallback : QString());
    return button;
}

void ReleaseChatButton(QPointer<TPngSpeedButton> &AButton, QObject *AOwner)
{
    if (!AButton || QCoreApplication::closingDown())
        return;
    // Hiding a button under the mouse sends the widgets beneath an enter
    // event at once, and their handler may release this same button again:
    // the owner lets go of it first, so that a nested call finds nothing.
    TPngSpeedButton *button = AButton;
    AButton = nullptr;
    button->disconnect(AOwner);
    button->hide();
    button->setParent(nullptr);
    AIAssistantControlPool().ReleaseControl(button);
}
