#include "UsageDataForm.h"

#include "RuntimeLibrary.h"
#include "libpell.h"
#include "Localization.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString fromLibrary(const char *text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace

TUsageTextView AddUsageTextView(TBaseForm *form, QVBoxLayout *layout, const char *frameName, const char *textName,
                                int closeWidth)
{
    TUsageTextView view;
    view.Frame = new QFrame(form);
    view.Frame->setObjectName(QLatin1String(frameName));
    auto *frameLayout = new QVBoxLayout(view.Frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    view.Text = new QPlainTextEdit(view.Frame);
    view.Text->setObjectName(QLatin1String(textName));
    view.Text->setFrameShape(QFrame::NoFrame);
    view.Text->setReadOnly(true);
    view.Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frameLayout->addWidget(view.Text);
    layout->addWidget(view.Frame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    view.Close = new QPushButton(Localization::rsAIChatClose, form);
    view.Close->setFixedSize(closeWidth, 25);
    buttons->addWidget(view.Close);
    layout->addLayout(buttons);
    QObject::connect(view.Close, &QPushButton::clicked, form, [form] { form->SetModalResult(mrClose); });
    return view;
}

TUsageDataForm::TUsageDataForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    setObjectName(QStringLiteral("UsageDataForm"));
    resize(624, 441);
}

void TUsageDataForm::FormCreate()
{
    setWindowTitle(Localization::rsUsageData);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *sessionRow = new QHBoxLayout;
    sessionRow->addWidget(new QLabel(Localization::rsUsageSession + QLatin1Char(':'), this));
    cbUsageSession = new QComboBox(this);
    cbUsageSession->setObjectName(QStringLiteral("cbUsageSession"));
    cbUsageSession->setFixedWidth(175);
    sessionRow->addWidget(cbUsageSession);
    sessionRow->addStretch(1);
    layout->addLayout(sessionRow);
    const TUsageTextView view = AddUsageTextView(this, layout, "plUsageData", "meUsageData", 75);
    meUsageData = view.Text;
    btClose = view.Close;
    btClose->setFocus();

    LoadUsageSessions();
    connect(cbUsageSession, &QComboBox::currentIndexChanged, this, [this] { cbUsageSessionChange(); });
    cbUsageSession->setCurrentIndex(cbUsageSession->count() > 0 ? 0 : -1);
    cbUsageSessionChange();
}

void TUsageDataForm::LoadUsageSessions()
{
    // Without the library there are no sessions to show; the memo says so.
    if (LibpellLoadStatus() != zplatform::LoadStatusLoaded) {
        meUsageData->setPlaceholderText(Localization::rsTheUsageStatisticsLibraryIsNotLoaded);
        return;
    }
    // The current session is always first; the library's own label for it
    // is not shown.
    if (void *current = pell::statObtainCurrentData()) {
        const char *label = nullptr;
        const char *data = nullptr;
        pell::statDataItem(current, 0, &label, &data);
        FHistoryList.append({Localization::rsUsageDataCurrent, fromLibrary(data)});
        pell::statFreeData(current);
    }
    if (void *history = pell::statObtainHistory()) {
        const qint32 count = pell::statDataCount(history);
        for (qint32 i = 0; i < count; ++i) {
            const char *label = nullptr;
            const char *data = nullptr;
            pell::statDataItem(history, i, &label, &data);
            FHistoryList.append({fromLibrary(label), fromLibrary(data)});
        }
        pell::statFreeData(history);
    }
    for (const TUsageJson &entry : std::as_const(FHistoryList))
        cbUsageSession->addItem(entry.Name);
}

void TUsageDataForm::cbUsageSessionChange()
{
    meUsageData->clear();
    const int index = cbUsageSession->currentIndex();
    if (index >= 0 && index < FHistoryList.size())
        meUsageData->setPlainText(FHistoryList.at(index).Json);
}

void TUsageDataForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        SetModalResult(mrClose);
        return;
    }
    TBaseForm::keyPressEvent(AEvent);
}

void TUsageDataForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    if (QWidget *frame = findChild<QWidget *>(QStringLiteral("plUsageData")))
        frame->setStyleSheet(IsDarkThemeActive() ? QStringLiteral("#plUsageData { background-color: #707070; }")
                                                 : QStringLiteral("#plUsageData { background-color: palette(mid); }"));
}
