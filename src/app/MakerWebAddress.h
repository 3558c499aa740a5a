// The maker's web address: the one setting behind every page of the maker
// that the program opens or tests (the customer center, the feedback
// survey, the terms of the usage data, the product's page that the feature
// tour's "Learn More" links lead to, and the maker's website and web
// service in the connectivity test and the about box). It is the string value
// "MakerWebAddress" of the program's settings key; none is configured by
// default, and then those commands are disabled and the test skips the two
// groups.
#pragma once

#include <QString>
#include <QUrl>

// The pages of the maker, each a path under the address.
enum class TMakerPage {
    CustomerCenter,
    Feedback,
    UsageDataTerms,
    Website,
    WebService,
    ProductPage,
    // The maker's accounts on the social sites, reached through its own site.
    Facebook,
    Twitter,
    LinkedIn,
    YouTube,
    Instagram,
};

inline constexpr char MakerWebAddressValue[] = "MakerWebAddress";

struct TMakerWebAddress {
    // The page's address; empty when none is configured or the setting is
    // not an absolute http or https address.
    QUrl Page;
    // Why there is no page, as a message for a disabled command's hint;
    // empty when there is one.
    QString Problem;
};

// The setting as the user left it, trimmed; empty when unset.
QString MakerWebAddressSetting();
// The page for a setting's value (as MakerWebAddressSetting gives it).
TMakerWebAddress MakerWebPageOf(const QString &ASetting, TMakerPage APage);
// The page for the current setting.
TMakerWebAddress MakerWebPage(TMakerPage APage);
// A page at a path of the maker's site (a leading slash), for the current
// setting.
TMakerWebAddress MakerWebPath(const QString &APath);
// The product's page on the maker's site; empty when no usable address is
// configured.
QString ObtainProductWebPath();
