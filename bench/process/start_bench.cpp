// quenlar_start_bench: starts the console's real root window the way the program does, waits until a named page
// has painted with its data, prints the time since main() began and exits at once.
//
//     quenlar_start_bench --page loginPage
//     quenlar_start_bench --page dashboardPage --text 10000 --token-file token.json
//     quenlar_start_bench --page feedbackFeedPage --widget feedbackCard --token-file token.json --go /feedback
//
// --page     the object name of the router page to wait for
// --text     a text that a visible label of that page must show (the data has arrived)
// --widget   the object name of a widget that must be visible on that page (the data has arrived)
//            without --text and --widget, the page must merely show no spinner
// --token-file  a file with the backend's token answer: the session the credential store hands over at start
//            (not "--session": the toolkit takes that option for itself)
// --go       a location to start at: the console is started with the link to it, as an owner starts it from a
//            link (quenlar://feedback for /feedback)
// --period   the dashboard period selected from the start ("daily", "weekly", "monthly", "allTime"), as if the
//            owner had picked it before the dashboard first loaded
// The backend is the one of the build settings (QUENLAR_BACKEND_URL, QUENLAR_BACKEND_ANON_KEY). Prints
// "painted_ms=<ms>" and exits 0; exits 1 when start-up failed or the page did not paint within --timeout-ms.
#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "features/app/domain/app_link_notifier.h"
#include "features/app/ui/pages/quenlar_app.h"
#include "features/app/ui/router/router.h"
#include "features/dashboard/domain/dashboard_period_notifier.h"
#include "platform/app/application.h"
#include "platform/async/fire_and_forget.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/config/build_settings.h"
#include "platform/crash/crash_reporter.h"
#include "platform/links/local_app_link_source.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "startup/startup.h"
#include "ui/widgets/spinner.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

struct Target {
    QString page;
    QString text;
    QString widget;
    QString go;
};

// Watches every paint of the process. A paint that starts while the target page stands with its data paints that
// state (the toolkit paints all that is dirty in one go), so the program ends right after it.
class PaintWatch : public QObject {
public:
    PaintWatch(Target target, QElapsedTimer clock, QTemporaryDir *folder)
        : _target(std::move(target)), _clock(clock), _folder(folder)
    {}

    void setRoot(QWidget *root)
    {
        _root = qobject_cast<QuenlarApp *>(root);
        if (!_root)
            fail(QStringLiteral("start-up failed: the start-up error screen is shown"));
        if (!_target.go.isEmpty() && !_root->container().read(routerProvider)->router().hasRoute(_target.go))
            fail(QStringLiteral("the console has no page at ") + _target.go);
    }

    [[noreturn]] void timedOut()
    {
        QWidget *page = _root && _root->routerView() ? _root->routerView()->currentPage() : nullptr;
        const QString location =
            _root ? _root->container().read(routerProvider)->router().currentLocation() : QStringLiteral("none");
        fail(QStringLiteral("the page %1 did not paint with its data in time (at %2, page %3)")
                 .arg(_target.page, location, page ? page->objectName() : QStringLiteral("none")));
    }

    [[noreturn]] void fail(const QString &why)
    {
        std::fprintf(stderr, "quenlar_start_bench: %s\n", qPrintable(why));
        finish(1);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !_painted && watched->isWidgetType() && ready()) {
            _painted = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("painted_ms=%.1f painted_at_ns=%lld\n", _clock.nsecsElapsed() / 1e6,
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                       std::chrono::steady_clock::now().time_since_epoch())
                                                       .count()));
                finish(0);
            });
        }
        return false;
    }

private:
    bool ready() const
    {
        if (!_root || !_root->routerView())
            return false;
        QWidget *page = _root->routerView()->currentPage();
        if (!page || page->objectName() != _target.page || !page->isVisible())
            return false;
        if (!_target.widget.isEmpty()) {
            const auto widgets = page->findChildren<QWidget *>(_target.widget);
            if (std::none_of(widgets.begin(), widgets.end(), [](const QWidget *w) { return w->isVisible(); }))
                return false;
        }
        if (!_target.text.isEmpty()) {
            const auto labels = page->findChildren<QLabel *>();
            return std::any_of(labels.begin(), labels.end(), [this](const QLabel *label) {
                return label->isVisible() && label->text().trimmed() == _target.text;
            });
        }
        if (!_target.widget.isEmpty())
            return true;
        const auto spinners = page->findChildren<ZSpinner *>();
        return std::none_of(spinners.begin(), spinners.end(), [](const ZSpinner *s) { return s->isVisible(); });
    }

    // Ends without tearing anything down: the figure is the start, not the shutdown.
    [[noreturn]] void finish(int code)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        _folder->remove();
        std::_Exit(code);
    }

    Target _target;
    QElapsedTimer _clock;
    QTemporaryDir *_folder;
    QPointer<QuenlarApp> _root;
    bool _painted = false;
};

// The dashboard period a run starts with.
class ChosenPeriod : public DashboardPeriodNotifier {
public:
    explicit ChosenPeriod(DashboardPeriod period) : _period(period) {}
    DashboardPeriod build() override { return _period; }

private:
    DashboardPeriod _period;
};

QCoro::Task<void> startConsole(ZStartupOptions options, PaintWatch *watch)
{
    QWidget *root = co_await _runApp(std::move(options));
    watch->setRoot(root);
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenlar"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenlar"));
    QCoreApplication::setApplicationVersion(ZBuildSettings::appVersion());

    QCommandLineParser parser;
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("Page object name."),
                                        QStringLiteral("name"));
    const QCommandLineOption textOption(QStringLiteral("text"), QStringLiteral("Text the page shows."),
                                        QStringLiteral("text"));
    const QCommandLineOption sessionOption(QStringLiteral("token-file"), QStringLiteral("Token answer file."),
                                           QStringLiteral("file"));
    const QCommandLineOption widgetOption(QStringLiteral("widget"), QStringLiteral("Widget the page shows."),
                                          QStringLiteral("name"));
    const QCommandLineOption goOption(QStringLiteral("go"), QStringLiteral("Location to go to."),
                                      QStringLiteral("location"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout-ms"), QStringLiteral("Time limit."),
                                           QStringLiteral("ms"), QStringLiteral("60000"));
    const QCommandLineOption periodOption(QStringLiteral("period"), QStringLiteral("Dashboard period."),
                                          QStringLiteral("name"));
    parser.addOptions({pageOption, textOption, widgetOption, sessionOption, goOption, timeoutOption, periodOption});
    parser.process(app);
    if (!parser.isSet(pageOption)) {
        std::fprintf(stderr, "quenlar_start_bench: --page is required\n");
        return 2;
    }

    // The preferences of a first start, in a folder of this run only.
    QTemporaryDir folder;
    PaintWatch watch(
        {parser.value(pageOption), parser.value(textOption), parser.value(widgetOption), parser.value(goOption)}, clock,
        &folder);
    app.installEventFilter(&watch);

    // As the program does, without crash reports to send and without the link channel of a single instance.
    ZCrashReporter::instance().init(ZCrashReporterOptions{});

    auto secrets = std::make_shared<ZMemorySecretStore>();
    if (parser.isSet(sessionOption)) {
        QFile session(parser.value(sessionOption));
        if (!session.open(QIODevice::ReadOnly))
            watch.fail(QStringLiteral("cannot read the session file ") + session.fileName());
        secrets->setValue(ZBackendClient::defaultStorageKey(ZBuildSettings::backendUrl()), session.readAll());
    }
    ZStartupOptions options;
    options.makeDataSource = [secrets] {
        return std::make_shared<ZSupabaseDataSource>(std::chrono::seconds(12),
                                                     ZSupabaseDataSourceOptions{.secretStore = secrets});
    };
    if (parser.isSet(periodOption)) {
        const std::optional<DashboardPeriod> period = dashboardPeriodFromName(parser.value(periodOption));
        if (!period)
            watch.fail(QStringLiteral("no dashboard period ") + parser.value(periodOption));
        options.overrides.push_back(dashboardPeriodProvider.overrideWith(
            [chosen = *period] { return std::make_shared<ChosenPeriod>(chosen); }));
    }
    if (parser.isSet(goOption)) {
        const QUrl link(QStringLiteral("quenlar://") + parser.value(goOption).mid(1));
        options.overrides.push_back(
            appLinkSourceProvider.overrideWithValue(std::make_shared<ZLocalAppLinkSource>(link, nullptr)));
    }
    const QString prefsPath = folder.filePath(QStringLiteral("preferences.ini"));
    options.makePrefs = [prefsPath] { return std::make_shared<ZSharedPrefsDataSource>(prefsPath); };
    fireAndForget(startConsole(std::move(options), &watch), QStringLiteral("quenlar_start_bench: start"));

    QTimer::singleShot(parser.value(timeoutOption).toInt(), &watch, [&watch] { watch.timedOut(); });
    return QApplication::exec();
}
