#include "MakerWebAddress.h"

#include "Localization.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

QString pathOf(TMakerPage page)
{
    switch (page) {
    case TMakerPage::CustomerCenter: return QStringLiteral("/customer-center");
    case TMakerPage::Feedback: return QStringLiteral("/feedback-survey");
    case TMakerPage::UsageDataTerms: return QStringLiteral("/zelmorastat/ZelmoraStatLearnMore.rtf");
    case TMakerPage::WebService: return QStringLiteral("/api/v1/instance");
    case TMakerPage::ProductPage: return QStringLiteral("/products/zelmora-bi");
    case TMakerPage::Facebook: return QStringLiteral("/follow/facebook");
    case TMakerPage::Twitter: return QStringLiteral("/follow/twitter");
    case TMakerPage::LinkedIn: return QStringLiteral("/follow/linkedin");
    case TMakerPage::YouTube: return QStringLiteral("/follow/youtube");
    case TMakerPage::Instagram: return QStringLiteral("/follow/instagram");
    case TMakerPage::Website: break;
    }
    return {};
}

} // namespace

QString MakerWebAddressSetting()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath)))
        return {};
    return key.readString(QLatin1String(MakerWebAddressValue)).value_or(QString()).trimmed();
}

namespace {

TMakerWebAddress pageAt(const QString &ASetting, const QString &APath)
{
    TMakerWebAddress result;
    if (ASetting.isEmpty()) {
        result.Problem = Localization::rsMakerAddressNotConfigured.arg(QLatin1String(MakerWebAddressValue));
        return result;
    }
    // Only a plain web address: no file, script or other scheme reaches the
    // desktop's opener or the downloader from a setting.
    QUrl base(ASetting, QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        base.host().isEmpty() || base.hasQuery() || base.hasFragment()) {
        result.Problem = Localization::rsMakerAddressMalformed.arg(ASetting, QLatin1String(MakerWebAddressValue));
        return result;
    }
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    base.setPath(path + APath);
    result.Page = base;
    return result;
}

} // namespace

TMakerWebAddress MakerWebPageOf(const QString &ASetting, TMakerPage APage) { return pageAt(ASetting, pathOf(APage)); }

TMakerWebAddress MakerWebPage(TMakerPage APage) { return MakerWebPageOf(MakerWebAddressSetting(), APage); }

TMakerWebAddress MakerWebPath(const QString &APath) { return pageAt(MakerWebAddressSetting(), APath); }

QString ObtainProductWebPath() { return MakerWebPage(TMakerPage::ProductPage).Page.toString(); }
