/*
 * Looks up a page address for a key in a backend table and settles on a caller-given fallback
 * whenever the table has no usable answer. getUrl queries the row, picks a column by language
 * through columnText, then checks the address before returning it. Failed requests and rejected
 * addresses are logged; a missing row or empty columns lead to the fallback silently.
 */
#include "features/app/data/app_url_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "platform/errors/z_exception.h"
#include "platform/http/http_request.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

const ZProvider<std::shared_ptr<ZAppUrlRepository>> appUrlRepositoryProvider{
    QStringLiteral("appUrlRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZAppUrlRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

namespace {

// The text of a column when it holds a non-empty string.
std::optional<QString> columnText(const nlohmann::json &row, const std::string &column)
{
    // A missing column, a null and a number all count as no text; a column that was not selected
    // is simply missing.
    const auto it = row.find(column);
    if (it == row.end() || !it->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

ZAppUrlRepository::ZAppUrlRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                     std::shared_ptr<QuenlarLogger> logger)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger))
{}

// The parameters are taken by value because the coroutine still reads them after it suspends, when
// references could dangle.
QCoro::Task<QString> ZAppUrlRepository::getUrl(QString key, QLocale locale, QString fallback) const
{
    // Copies: the repository may be gone when the request returns.
    const auto dataSource = _dataSource;
    const auto logger = _logger;
    std::optional<nlohmann::json> row;
    try {
        row = co_await dataSource->client()
                  .from(QStringLiteral("app_urls"))
                  .select(QStringLiteral("url_en, url_de"))
                  .eq(QStringLiteral("key"), key)
                  .eq(QStringLiteral("is_active"), true)
                  .maybeSingle();
    } catch (...) {
        logger->w(QStringLiteral("ZAppUrlRepository.getUrl failed for key=") + key);
        logger->d(QStringLiteral("ZAppUrlRepository.getUrl error: ") + errorText(std::current_exception())
                  + QStringLiteral("\n"));
        co_return fallback;
    }
    if (!row || !row->is_object())
        co_return fallback;

    const std::string language = QLocale::languageToCode(locale.language()).toStdString();
    // German asks for url_de; French asks for url_fr, which the query does not select, and so
    // moves on to url_en.
    std::optional<QString> address = columnText(*row, "url_" + language);
    if (!address)
        address = columnText(*row, "url_en");
    if (!address)
        co_return fallback;
    // The table is outside data: a file path, a custom scheme or a hostless address is never handed to the
    // system's URL handler.
    if (!isHttpOrHttpsUrl(QUrl(*address, QUrl::StrictMode))) {
        // A rejected address ends the lookup: a bad url_de is not replaced by the row's url_en.
        logger->w(QStringLiteral("ZAppUrlRepository.getUrl ignored a non-web address for key=") + key);
        co_return fallback;
    }
    co_return *address;
}
