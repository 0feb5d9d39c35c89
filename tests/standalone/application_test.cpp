// The error backstop needs the program's own QApplication subclass, so this executable brings its own main.
#include "platform/app/application.h"
#include "platform/errors/z_exception.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A widget whose painting fails every time. The count goes up before the throw, so the test can
// tell that a paint was tried.
class ThrowingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        throw std::logic_error("paint failed");
    }
};

// One call of the error handler, with the exception already turned into text.
struct Caught {
    QString text;
    QString where;
    QString label;
};

TEST(ZApplication, BackstopReportsEscapingFailuresAndTheLoopGoesOn)
{
    // The cast holds because main creates a ZApplication before any test runs.
    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    std::vector<Caught> caught;
    app->setErrorHandler([&](std::exception_ptr error, const QString &where, const QString &label) {
        caught.push_back({errorText(error), where, label});
    });

    QObject target;
    int ticks = 0;
    QTimer throwing;
    // With interval 0 the timer fires again and again: tick 1 throws a ZStateError, tick 2 throws
    // an int, tick 3 quits. Tick 3 is reached only if the loop outlived both failures.
    QObject::connect(&throwing, &QTimer::timeout, &target, [&] {
        ++ticks;
        if (ticks == 1)
            throw ZStateError(QStringLiteral("slot failed"));
        if (ticks == 2)
            throw 7; // not even a standard exception
        if (ticks == 3)
            app->quit();
    });
    throwing.start(0);
    EXPECT_EQ(app->exec(), 0);
    EXPECT_EQ(ticks, 3);

    // The zero timer keeps firing during this second loop, but from tick 4 on its slot only
    // counts.
    ThrowingWidget widget;
    widget.resize(100, 100);
    widget.show();
    // Runs until the widget has painted (its paint fails every time), at most 10 s.
    QTimer painted;
    QObject::connect(&painted, &QTimer::timeout, &widget, [&] {
        if (widget.paints >= 1)
            app->quit();
        else
            widget.update();
    });
    painted.start(1);
    QTimer::singleShot(10000, app, &QCoreApplication::quit);
    EXPECT_EQ(app->exec(), 0);
    EXPECT_GE(widget.paints, 1);

    // Two failures come from the timer and at least one from painting. The widget may paint more
    // than once, so the paint failure is looked up with back() and not at a fixed index.
    ASSERT_GE(caught.size(), 3u);
    EXPECT_EQ(caught[0].text, QStringLiteral("Bad state: slot failed"));
    EXPECT_EQ(caught[1].text, QStringLiteral("Unknown error"));
    for (const Caught &c : caught)
        EXPECT_EQ(c.label, QStringLiteral("Toolkit error"));
    EXPECT_TRUE(caught[0].where.contains(QStringLiteral("Timer"))) << caught[0].where.toStdString();
    EXPECT_EQ(caught.back().text, QStringLiteral("paint failed"));
    EXPECT_TRUE(caught.back().where.contains(QStringLiteral("Paint"))) << caught.back().where.toStdString();
}

TEST(ZApplication, AFailingHandlerDoesNotTakeTheLoopDown)
{
    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    int calls = 0;
    app->setErrorHandler([&](std::exception_ptr, const QString &, const QString &) {
        ++calls;
        throw std::runtime_error("handler failed");
    });
    QObject target;
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("first"); });
    QTimer::singleShot(0, app, &QCoreApplication::quit);
    EXPECT_EQ(app->exec(), 0);
    // One call means that the handler's own failure was not handed back to it.
    EXPECT_EQ(calls, 1);
    // The handler refers to the local `calls`, so it is taken off before that variable goes.
    app->setErrorHandler({});
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen while the application object is constructed, so the default
    // must be set before that. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
