/*
 * Shows short notices over a window and checks what is visible, how long it stays, what is logged
 * and which colours are used. A notice is requested for a page but belongs to the page's window,
 * so it stays when the page goes. A new notice takes the place of the current one, and showing one
 * also writes a log entry, which the tests read through a shared list.
 */
#include "ui/widgets/message_toast.h"

#include "themed_test.h"
#include "ui/design/colors.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>

using widget_test::LogEntry;

namespace {

// The order of the members matters. The log must exist before the toast that writes to it, and the
// window before its child page. Destruction runs backwards, so the window and the notices in it go
// while the toast object is still alive.
struct ToastFixture : ::testing::Test {
    std::shared_ptr<std::vector<LogEntry>> log = std::make_shared<std::vector<LogEntry>>();
    ZMessageToast toast{widget_test::capturingLogger(log)};
    QWidget window;
    // Owned by the window, but a test may delete it earlier, since Qt then takes it out of the
    // window's children.
    QWidget *page = new QWidget(&window);

    ToastFixture()
    {
        window.resize(800, 600);
        page->resize(800, 600);
        window.show();
    }

    // Looks through the whole window instead of the page and skips hidden notices, because a
    // replaced one may still exist until its deferred deletion has run.
    QStringList visibleToastTexts() const
    {
        QStringList texts;
        for (auto *child : window.findChildren<QWidget *>(QString::fromLatin1(ZMessageToast::kObjectName))) {
            if (child->isVisible())
                texts << child->findChild<QLabel *>(QStringLiteral("messageToastText"))->text();
        }
        return texts;
    }
};

} // namespace

TEST_F(ToastFixture, ANewNoticeReplacesTheOneShowingAtOnce)
{
    toast.showError(page, QStringLiteral("first"));
    EXPECT_EQ(visibleToastTexts(), QStringList{QStringLiteral("first")});
    toast.showSuccess(page, QStringLiteral("second"));
    EXPECT_EQ(visibleToastTexts(), QStringList{QStringLiteral("second")});
    // Runs the pending deletions, so that the count below shows whether the replaced notice is
    // really gone and not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChildren<QWidget *>(QString::fromLatin1(ZMessageToast::kObjectName)).size(), 1);

    QWidget *current = ZMessageToast::current(page);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->property("toastKind").toString(), QStringLiteral("success"));
    // Floats above the bottom edge, inside the window.
    EXPECT_LT(current->geometry().bottom(), window.height());
    EXPECT_GT(current->geometry().top(), window.height() / 2);
}

TEST_F(ToastFixture, ANoticeOutlivesItsPageAndClosesByItself)
{
    // Set before the notice is shown, so that it closes after 30 ms; the wait below allows up to
    // two seconds for slow machines.
    toast.setDisplayTime(std::chrono::milliseconds(30));
    toast.showInfo(page, QStringLiteral("saved"));
    delete page;
    EXPECT_EQ(visibleToastTexts(), QStringList{QStringLiteral("saved")});
    EXPECT_TRUE(test_support::waitUntil([&] { return visibleToastTexts().isEmpty(); }, std::chrono::seconds(2)));
}

TEST_F(ToastFixture, EachKindIsLoggedWithItsLabelAndLevel)
{
    const struct {
        ZMessageToast::Kind kind;
        QuenlarLogger::Level level;
        const char *line;
    } cases[] = {
        {ZMessageToast::Kind::error, QuenlarLogger::Level::error, "[UI] error: Could not save"},
        {ZMessageToast::Kind::info, QuenlarLogger::Level::info, "[UI] info: Could not save"},
        {ZMessageToast::Kind::success, QuenlarLogger::Level::info, "[UI] success: Could not save"},
    };
    for (const auto &c : cases) {
        // Emptied for each case, so that exactly one entry has to come from this call.
        log->clear();
        toast.show(c.kind, page, QStringLiteral("Could not save"));
        // Must stop the test on failure, because front on an empty vector is undefined.
        ASSERT_EQ(log->size(), 1u);
        EXPECT_EQ(log->front().level, c.level);
        EXPECT_TRUE(log->front().text.contains(QString::fromLatin1(c.line))) << log->front().text.toStdString();
    }
}

TEST_F(ToastFixture, WithoutAWindowNothingShowsAndAWarningNamesTheText)
{
    toast.showError(nullptr, QStringLiteral("lost notice"));
    ASSERT_EQ(log->size(), 1u);
    // The level is warning although showError was called; an error that can be shown is logged as
    // error.
    EXPECT_EQ(log->front().level, QuenlarLogger::Level::warning);
    EXPECT_TRUE(log->front().text.contains(QStringLiteral("[UI] ")));
    EXPECT_TRUE(log->front().text.contains(QStringLiteral(": lost notice")));
    EXPECT_TRUE(visibleToastTexts().isEmpty());
}

TEST_F(ToastFixture, TextIsShownLiterally)
{
    toast.showError(page, QStringLiteral("<b>x</b>"));
    auto *label = ZMessageToast::current(page)->findChild<QLabel *>(QStringLiteral("messageToastText"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>x</b>"));
}

TEST_F(ToastFixture, BackgroundsFollowTheTheme)
{
    const struct {
        ZBrightness brightness;
        ZMessageToast::Kind kind;
        QColor color;
    } cases[] = {
        {ZBrightness::light, ZMessageToast::Kind::error, QColor(0xEF, 0x44, 0x44)},
        {ZBrightness::dark, ZMessageToast::Kind::error, QColor(0xF5, 0x65, 0x65)},
        {ZBrightness::light, ZMessageToast::Kind::info, QColor(0x11, 0x52, 0xD4)},
        {ZBrightness::dark, ZMessageToast::Kind::info, QColor(0x7E, 0xAD, 0xF8)},
        {ZBrightness::light, ZMessageToast::Kind::success, QColor(0x22, 0xC5, 0x5E)},
        {ZBrightness::dark, ZMessageToast::Kind::success, QColor(0x66, 0xD9, 0x8A)},
    };
    for (const auto &c : cases) {
        // The theme changes before the notice is created, so the test covers the colours a new
        // notice picks up, not a change while one is showing.
        widget_test::ScopedTheme theme(c.brightness);
        toast.show(c.kind, page, QStringLiteral("Saved"));
        QWidget *current = ZMessageToast::current(page);
        const QImage image = current->grab().toImage();
        // The sample lies half way across and 4 pixels down, where the background is expected
        // rather than text or a corner. Comparing names leaves the alpha value out.
        EXPECT_EQ(image.pixelColor(image.width() / 2, 4).name(), c.color.name())
            << ZMessageToast::label(c.kind).toStdString() << (c.brightness == ZBrightness::dark ? " dark" : " light");
    }
}
