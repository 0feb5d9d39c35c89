// Feed paging on the local backend: every page of a restaurant's feed, each continuing after the last feedback of
// the page before, through the feedback repository as the feed does. Beside it, in the same run, the floor: the
// same procedure calls sent with nothing but QNetworkAccessManager and parsed with nlohmann-json. Counters:
// "ms_per_page", "floor_ms_per_page", "vs_floor", "pages". It needs a running backend, which bench/run starts:
//
//     QUENLAR_BACKEND_URL, QUENLAR_BACKEND_ANON_KEY   the backend
//     QUENLAR_BENCH_SESSION                           a file with the owner's token answer
//     QUENLAR_BENCH_RESTAURANT_ID                     the restaurant whose feed is paged
//
// Without them the benchmark is skipped.
#include "data/supabase/supabase_data_source.h"
#include "features/feedback/data/feedback_repository.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/config/build_settings.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <optional>

namespace {

struct FeedSetting {
    QString baseUrl;
    QString anonKey;
    QByteArray session;
    QString restaurantId;
};

std::optional<FeedSetting> feedSetting()
{
    FeedSetting setting{ZBuildSettings::backendUrl(),
                        ZBuildSettings::backendAnonKey(),
                        {},
                        qEnvironmentVariable("QUENLAR_BENCH_RESTAURANT_ID")};
    QFile session(qEnvironmentVariable("QUENLAR_BENCH_SESSION"));
    if (setting.restaurantId.isEmpty() || setting.anonKey.isEmpty() || !session.open(QIODevice::ReadOnly))
        return std::nullopt;
    setting.session = session.readAll();
    return setting;
}

// Pages through the whole feed with the repository; returns the number of pages that held feedbacks.
int pageWithRepository(const ZFeedbackRepository &repository, const QString &restaurantId)
{
    ZFeedbackRepository::PageRequest request;
    request.restaurantId = restaurantId;
    int pages = 0;
    for (;;) {
        const QList<FeedbackModel> page = test_support::runTask(repository.getFeedbacks(request)).rows;
        if (page.isEmpty())
            return pages;
        ++pages;
        request.offset += int(page.size());
        request.cursor = FeedbackPageCursor::after(page.last());
    }
}

// The floor: the same procedure calls, each answer parsed and its last row taken as the cursor.
int pageWithPlainRequests(QNetworkAccessManager &network, const FeedSetting &setting, const QByteArray &accessToken)
{
    QNetworkRequest request(QUrl(setting.baseUrl + QStringLiteral("/rest/v1/rpc/feedback_feed_page")));
    request.setRawHeader("apikey", setting.anonKey.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + accessToken);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    nlohmann::json params = {{"p_restaurant_id", setting.restaurantId.toStdString()},
                             {"p_category", nullptr},
                             {"p_polarity_scope", "all"},
                             {"p_rating", nullptr},
                             {"p_table_id", nullptr},
                             {"p_since", nullptr},
                             {"p_cursor_created_at", nullptr},
                             {"p_cursor_id", nullptr},
                             {"p_limit", ZFeedbackRepository::pageSize}};
    int pages = 0;
    for (;;) {
        QNetworkReply *reply = network.post(request, QByteArray::fromStdString(params.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const nlohmann::json rows = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        if (!rows.is_array() || rows.empty())
            return pages;
        ++pages;
        params["p_cursor_created_at"] = rows.back().at("created_at");
        params["p_cursor_id"] = rows.back().at("id");
    }
}

void feedPaging(benchmark::State &state)
{
    const std::optional<FeedSetting> setting = feedSetting();
    if (!setting) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }
    auto logger = std::make_shared<QuenlarLogger>();
    auto secrets = std::make_shared<ZMemorySecretStore>();
    secrets->setValue(ZBackendClient::defaultStorageKey(setting->baseUrl), setting->session);
    auto dataSource = std::make_shared<ZSupabaseDataSource>(
        std::chrono::seconds(12), ZSupabaseDataSourceOptions{setting->baseUrl, setting->anonKey, secrets});
    test_support::runTask(dataSource->initialize(logger));
    const ZFeedbackRepository repository(dataSource, logger);
    const QByteArray accessToken =
        QByteArray::fromStdString(nlohmann::json::parse(setting->session.toStdString()).at("access_token"));
    QNetworkAccessManager network;

    double own = 0;
    double floor = 0;
    int pages = 0;
    int floorPages = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        pages += pageWithRepository(repository, setting->restaurantId);
        own += timer.nsecsElapsed() / 1e6;
        timer.restart();
        floorPages += pageWithPlainRequests(network, *setting, accessToken);
        floor += timer.nsecsElapsed() / 1e6;
    }
    test_support::runTask(dataSource->dispose());
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["ms_per_page"] = pages ? own / pages : 0;
    state.counters["floor_ms_per_page"] = floorPages ? floor / floorPages : 0;
    state.counters["vs_floor"] = pages && floorPages && floor > 0 ? (own / pages) / (floor / floorPages) : 0;
}

} // namespace

BENCHMARK(feedPaging)->Unit(benchmark::kMillisecond)->Iterations(3);
