#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QString>
#include <QUrl>

// The addresses of the product's legal and help pages and the functions that open addresses. Each lookup reads
// the link table through appUrlRepositoryProvider of the process-wide container and ends in a built-in page of the
// product web site when the container is not set yet or the table has no usable address.

// The built-in page for `key` ("privacy", "terms", "impressum", "faq", "contact"): the web site's German path when
// the locale's language is German, else its English path.
QString fallbackAppURL(const QString &key, const QLocale &locale);
// The table's address for `key` and `locale`, else fallbackAppURL. Never fails.
QCoro::Task<QString> getAppURL(QString key, QLocale locale);

// getAppURL of one key, parsed; an address that does not parse fails with ZFormatException.
QCoro::Task<QUrl> getPrivacyPolicyURL(QLocale locale);
QCoro::Task<QUrl> getTermsAndConditionsURL(QLocale locale);
QCoro::Task<QUrl> getImpressumURL(QLocale locale);
QCoro::Task<QUrl> getFaqURL(QLocale locale);
QCoro::Task<QUrl> getContactURL(QLocale locale);

// Opens `url` in the system's browser; true when it was handed over. Anything but an http or https address with a
// host is refused (false).
QCoro::Task<bool> launchExternalURL(QUrl url);
// Opens the web portal (ZBuildSettings::webPortalUrl) in the browser view; true when it was handed over.
QCoro::Task<bool> launchPortalURL();
