#include "platform/backend/paged_read.h"

ZFormatException ZPagedRead::notAList()
{
    return ZFormatException(QStringLiteral("The table interface answered a list read without a list"));
}

QCoro::Task<nlohmann::json> ZPagedRead::rows(ZPostgrestQueryBuilder query)
{
    nlohmann::json list = nlohmann::json::array();
    // The rows are read where they are folded: a list the console needs whole is small beside a feedback read.
    const auto decode = [](const ZHttpResponse &) { return Unread(); };
    const auto fold = [&list](const ZHttpResponse &response, Unread) {
        return ZPostgrestQueryBuilder::readRows(response, [&list](const nlohmann::json &row) { list.push_back(row); });
    };
    QCoro::Task<void> reading = fetch(std::move(query), decode, fold);
    co_await std::move(reading);
    co_return list;
}
