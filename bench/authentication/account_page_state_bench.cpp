// The account pages that e-mail links open, signed out, in a router view of 1280 x 800 with their own routes, after
// the backend has answered them: from the moment its answer is in (the network layer has the whole reply:
// common/reply_probe.h) to the end of the page's next paint once it shows the outcome. These pages wait for their
// backend calls in coroutines, not on state holders. Three changes, each on a page of its own in every round:
//
//     /password-reset, an address typed and sent: the sent view ("reset_sent_ms"; POST /auth/v1/recover, for an
//     address without an account, which the backend answers as any other)
//     /password-reset/update with a recovery token the backend refuses: the link-expired view ("reset_expired_ms";
//     POST /auth/v1/verify, HTTP 403)
//     /complete-email-change with a token the backend refuses: the failed outcome ("link_failed_ms"; the edge
//     function account-complete-email-change)
//
// Counters: milliseconds, medians of the rounds. It needs the backend that bench/run starts
// (common/served_console.h); without it the benchmark is skipped.
#include "features/authentication/ui/pages/account_link_routes.h"
#include "features/authentication/ui/pages/password_reset_page.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text_field.h"

#include "common/paint_clock.h"
#include "common/reply_probe.h"
#include "common/served_console.h"

#include <benchmark/benchmark.h>

#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 8;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The shown widget of that type and name on the page the view shows.
template <typename T>
T *shownOnPage(const ZRouterView &view, const QString &name)
{
    QWidget *page = view.currentPage();
    T *found = page ? page->findChild<T *>(name) : nullptr;
    return found && found->isVisible() ? found : nullptr;
}

QString freshToken() { return QUuid::createUuid().toString(QUuid::Id128); }

// One change: `act` makes it; the clock starts when the answer to `path` is in and stops once the page shows
// `outcome` painted.
std::optional<double> timed(ZRouterView &view, PaintClock &clock, const QString &path, const QString &outcome,
                            const std::function<void()> &act)
{
    clock.arm([&view, outcome] { return shownOnPage<QWidget>(view, outcome) != nullptr; });
    ReplyProbe probe(path, [&clock] { clock.start(); });
    act();
    const std::optional<PaintClock::Reading> reading = clock.wait();
    if (!reading || !reading->painted)
        return std::nullopt;
    return reading->ms;
}

void accountPageStateChange(benchmark::State &state)
{
    const std::unique_ptr<ServedConsole> console = ServedConsole::open(ServedConsole::Session::none);
    if (!console) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }
    std::vector<double> sent;
    std::vector<double> expired;
    std::vector<double> failedLinks;
    for (auto _ : state) {
        ZProviderContainer container(console->overrides());
        ZRouterEngine *engine = nullptr;
        ZRouterConfig config;
        for (ZRoute &route : accountLinkRoutes(container, [&engine] { return engine; }))
            config.routes.emplace_back(std::move(route));
        ZRouterEngine router(std::move(config));
        engine = &router;
        bool failed = false;
        {
            ZRouterView view(&router);
            view.resize(1280, 800);
            view.show();
            PaintClock clock(&view);
            const auto record = [&](std::vector<double> &into, std::optional<double> ms) {
                if (ms)
                    into.push_back(*ms);
                else
                    failed = true;
            };
            for (int round = 0; round < kRounds && !failed; ++round) {
                router.go(QStringLiteral("/password-reset"));
                ZTextField *address = nullptr;
                ZButton *send = nullptr;
                if (!runUntil(
                        [&] {
                            address = shownOnPage<ZTextField>(view, QStringLiteral("passwordResetEmailField"));
                            send = shownOnPage<ZButton>(view, QStringLiteral("passwordResetSendButton"));
                            return address && send;
                        },
                        std::chrono::seconds(60))) {
                    failed = true;
                    break;
                }
                address->setText(QStringLiteral("guest.%1@example.com").arg(round));
                record(sent, timed(view, clock, QStringLiteral("/auth/v1/recover"),
                                   QStringLiteral("passwordResetSentView"), [send] { send->click(); }));
                record(expired, timed(view, clock, QStringLiteral("/auth/v1/verify"),
                                      QStringLiteral("passwordResetLinkButtons"), [&router] {
                                          router.go(QStringLiteral("/password-reset/update?token_hash=%1&type=recovery")
                                                        .arg(freshToken()));
                                      }));
                record(failedLinks,
                       timed(view, clock, QStringLiteral("/functions/v1/account-complete-email-change"),
                             QStringLiteral("completeEmailChangeBackToSignInButton"), [&router] {
                                 router.go(QStringLiteral("/complete-email-change?token=%1").arg(freshToken()));
                             }));
            }
        }
        if (failed) {
            state.SkipWithError("an account page did not show its outcome");
            break;
        }
        container.dispose();
    }
    state.counters["reset_sent_ms"] = median(sent);
    state.counters["reset_expired_ms"] = median(expired);
    state.counters["link_failed_ms"] = median(failedLinks);
}

} // namespace

BENCHMARK(accountPageStateChange)->Unit(benchmark::kMillisecond)->Iterations(1);
