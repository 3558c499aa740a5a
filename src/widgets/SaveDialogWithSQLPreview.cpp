#include "SaveDialogWithSQLPreview.h"

#include "DarkTheme.h"
#include "Localization.h"
#include "SettingsStore.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The plain read-only view, used until the code editor takes its place.
class TPlainSQLPreviewView : public ISQLPreviewView
{
public:
    TPlainSQLPreviewView(QWidget *panel, TColor background) : FEdit(new QPlainTextEdit(panel))
    {
        FEdit->setReadOnly(true);
        FEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
        FEdit->setFocusPolicy(Qt::ClickFocus);
        QPalette palette = FEdit->palette();
        palette.setColor(QPalette::Base, ColorToQColor(background));
        FEdit->setPalette(palette);
    }
    QWidget *Control() override { return FEdit; }
    void SetText(const QByteArray &AUtf8Text) override { FEdit->setPlainText(QString::fromUtf8(AUtf8Text)); }
    QString Text() const override { return FEdit->toPlainText(); }

private:
    QPlainTextEdit *FEdit;
};

TSQLPreviewViewFactory &previewFactory()
{
    static TSQLPreviewViewFactory factory;
    return factory;
}

TColor panelColour()
{
    return CurrentTheme() == themeDark ? 0x303030 : 0xF9F9F9;
}

QWidget *newPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ColorToQColor(panelColour()));
    panel->setPalette(palette);
    return panel;
}

} // namespace

void SetSQLPreviewViewFactory(TSQLPreviewViewFactory AFactory)
{
    previewFactory() = std::move(AFactory);
}

TSaveDialogWithSQLPreviewForm::TSaveDialogWithSQLPreviewForm(QWidget *AOwner) : TBaseForm(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont dialogFont(QStringLiteral("Segoe UI"));
    dialogFont.setPixelSize(12);
    setFont(dialogFont);
    resize(600, 500);
    setMinimumSize(600, 500);
    FOriginalClientHeight = height();

    plClient = newPanel(this);
    plClientSQLPreView = newPanel(plClient);
    plClientTop = newPanel(plClient);
    plClientBottom = newPanel(plClient);
    plClientSQLPreViewTop = newPanel(plClientSQLPreView);
    plClientSQLPreViewTopRight = newPanel(plClientSQLPreViewTop);
    plClientSQLPreViewClient = newPanel(plClientSQLPreView);
    laObjectName = new TLabel(plClientTop);
    edObjectName = new TEdit(plClientTop);
    connect(edObjectName, &QLineEdit::textChanged, this, [this] { UpdateSQLPreview(); });
    laSQLPreview = new TLabel(plClientSQLPreViewTop);
    ckPreviewOption = new TCheckBox(plClientBottom);
    btCancel = new TButton(plClientBottom);
    btOK = new TButton(plClientBottom);
    btOK->setDefault(true);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });

    auto *client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(plClient);
    auto *parts = new QVBoxLayout(plClient);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    plClientTop->setFixedHeight(84);
    plClientBottom->setFixedHeight(70);
    parts->addWidget(plClientTop);
    parts->addWidget(plClientSQLPreView, 1);
    parts->addWidget(plClientBottom);
    auto *preview = new QVBoxLayout(plClientSQLPreView);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(0);
    plClientSQLPreViewTop->setFixedHeight(32);
    preview->addWidget(plClientSQLPreViewTop);
    preview->addWidget(plClientSQLPreViewClient, 1);
    auto *previewClient = new QVBoxLayout(plClientSQLPreViewClient);
    previewClient->setContentsMargins(16, 0, 16, 0);

    setTabOrder(edObjectName, ckPreviewOption);
    setTabOrder(ckPreviewOption, btOK);
    setTabOrder(btOK, btCancel);
    edObjectName->setFocus();
    PlaceControls();
}

TSaveDialogWithSQLPreviewForm::~TSaveDialogWithSQLPreviewForm()
{
    delete FEESQLPreview;
}

void TSaveDialogWithSQLPreviewForm::PlaceControls()
{
    const int halfScreen = screen() ? screen()->geometry().width() / 2 : 400;
    laObjectName->setGeometry(16, 8, halfScreen, 24);
    edObjectName->setGeometry(16, laObjectName->geometry().bottom() + 1 + 4, plClientTop->width() - 32,
                              edObjectName->sizeHint().height());
    laSQLPreview->setGeometry(16, 8, halfScreen, 24);
    plClientSQLPreViewTopRight->setGeometry(plClientSQLPreViewTop->width() - 40, 6, 40,
                                            plClientSQLPreViewTop->height() - 6);
    ckPreviewOption->setGeometry(16, 10, 600, 24);
    const int buttonTop = ckPreviewOption->geometry().bottom() + 1 + 4;
    btCancel->setGeometry(plClientBottom->width() - 4 - 75, buttonTop, 75, 25);
    btOK->setGeometry(btCancel->x() - 8 - 75, buttonTop, 75, 25);
}

void TSaveDialogWithSQLPreviewForm::resizeEvent(QResizeEvent *AEvent)
{
    TBaseForm::resizeEvent(AEvent);
    if (layout())
        layout()->activate();
    PlaceControls();
}

void TSaveDialogWithSQLPreviewForm::DoShow()
{
    TBaseForm::DoShow();
    if (layout())
        layout()->activate();
    PlaceControls();
}

void TSaveDialogWithSQLPreviewForm::SetupControls()
{
    setWindowTitle(FAsNew ? FAskNameTitle : Localization::rsSave);
    laObjectName->setText(FAskNameMessage);
    laSQLPreview->setText(Localization::rsSQLPreview + QStringLiteral(":"));
    btCancel->setText(Localization::rsCancel);
    btOK->setText(Localization::rsSave);

    const libkorInterface::TCCConnType connType =
        FParentBaseForm ? FParentBaseForm->CCConnType() : libkorInterface::ccUnknown;
    delete FEESQLPreview;
    FEESQLPreview = previewFactory() ? previewFactory()(plClientSQLPreViewClient, connType, panelColour())
                                     : new TPlainSQLPreviewView(plClientSQLPreViewClient, panelColour());
    plClientSQLPreViewClient->layout()->addWidget(FEESQLPreview->Control());
    UpdateSQLPreview();

    ckPreviewOption->setText(connType == libkorInterface::ccMONGODB ? Localization::rsDontShowScriptPreviewAgain
                                                                    : Localization::rsDontShowSQLPreviewAgain);
    plClientTop->setVisible(FAsNew);
    if (FAsNew)
        edObjectName->setFocus();
    else
        btOK->setFocus();
}

void TSaveDialogWithSQLPreviewForm::UpdateSQLPreview()
{
    const QString name = edObjectName->text();
    if (FEESQLPreview && FParentBaseForm && CoreFacade) {
        void *service = FParentBaseForm->CSFormHandle();
        if (FAsNew && !name.isEmpty())
            FEESQLPreview->SetText(CoreFacade->designFormObtainSQL(service, true, name));
        else
            FEESQLPreview->SetText(CoreFacade->designFormObtainSQLForPreviewType(service, FAsNew ? 2 : 0));
    }
    btOK->setEnabled(!(FAsNew && name.isEmpty()));
}

void TSaveDialogWithSQLPreviewForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        if (btOK->isEnabled())
            btOK->click();
        return;
    }
    if (AEvent->key() == Qt::Key_Escape) {
        SetModalResult(mrCancel);
        return;
    }
    TBaseForm::keyPressEvent(AEvent);
}

void TSaveDialogWithSQLPreviewForm::btOKClick()
{
    FEnteredObjectName = edObjectName->text();
    ZelmoraOptions.ShowSQLPreviewOnSave = !ckPreviewOption->isChecked();
    zplatform::SettingsKey key;
    if (key.open(zplatform::SettingsRoot::CurrentUser, QString::fromLatin1(OptionsKeyPath), true)) {
        if (ZelmoraOptions.ShowSQLPreviewOnSave == ZelmoraDefaultOptions.ShowSQLPreviewOnSave)
            key.deleteValue(QStringLiteral("ShowSQLPreviewOnSave"));
        else
            key.writeDWord(QStringLiteral("ShowSQLPreviewOnSave"), ZelmoraOptions.ShowSQLPreviewOnSave ? 1 : 0);
    }
    SetModalResult(mrOk);
}

void InstallSaveDialogWithSQLPreview()
{
    TDesignFormDialogs dialogs = DesignFormDialogs();
    dialogs.CreateSaveDialog = [](TLibkorBaseForm *owner) -> std::unique_ptr<ISaveDialogWithSQLPreview> {
        return std::unique_ptr<ISaveDialogWithSQLPreview>(TBaseForm::Create<TSaveDialogWithSQLPreviewForm>(owner));
    };
    SetDesignFormDialogs(std::move(dialogs));
}
