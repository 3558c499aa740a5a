// TURIDialogForm: the dialog in which the user pastes a program link and
// hands it to the core library. It closes by itself once the core library
// has handled the link, and stays open with the link for correction when
// it has not (the core library says why). The core library asks before it
// opens anything a link describes.
#pragma once

#include "BaseForm.h"

#include <QSet>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

enum TURIFeature { ufNewPrivateCloud };
using TURIFeatures = QSet<TURIFeature>;

// The name of a feature for the core library.
QString URIFeatureName(TURIFeature AFeature);
// The names of the features of a set, in declaration order.
QStringList URIFeatureNames(const TURIFeatures &AFeatures);

class TURIDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TURIDialogForm(QWidget *AOwner = nullptr);

    QString URI() const { return FURI; }
    void SetURI(const QString &AValue);
    TURIFeatures URIFilterFeatures() const { return FFilterFeatures; }
    void SetURIFilterFeatures(const TURIFeatures &AValue) { FFilterFeatures = AValue; }
    void PrepareShow();

    // How the link is handed over (the core library's call on a worker
    // thread); tests replace it.
    static std::function<bool(const QString &AURI, const QStringList &AFeatures, void *AUserInfo)> HandleURI;

    QLabel *laDescription = nullptr;
    QPlainTextEdit *meURI = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

    void btOKClick();

protected:
    void FormCreate() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void SetLocalization();

    QString FURI;
    TURIFeatures FFilterFeatures;
    void *FUserInfo = nullptr;
};

void ShowURIDialog(QWidget *AOwner, const QString &ACaption, const QString &ADescription,
                   const TURIFeatures &AFeatures, const QString &AURI);
