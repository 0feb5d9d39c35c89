#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QString>

#include <memory>

class QuenlarLogger;
class ZSupabaseDataSource;

// Reads the addresses of the product's legal and help pages from the backend's link table `app_urls` (one active
// row per key: "privacy", "terms", "impressum", "faq", "contact", with an English and a German address).
class ZAppUrlRepository {
public:
    ZAppUrlRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger);

    // The address for `key` in the language of `locale`: the row's "url_<language>" when it is not empty (only
    // "url_en" and "url_de" are read), else its "url_en", else `fallback`. Only web addresses (http or https with
    // a host) are taken from the table: any other address gives `fallback`. Never fails: a failed or ambiguous
    // lookup is logged and gives `fallback`.
    QCoro::Task<QString> getUrl(QString key, QLocale locale, QString fallback) const;

private:
    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
};
