/*
 * Shows the wizard's frame alone, without a page, router or backend, and checks how it reacts to
 * its width, step, back action and theme. One design object serves the whole suite: `show()`
 * applies a theme to the application and then builds a frame around a plain label. The tests find
 * the inner widgets by object name, so renaming one of those in the frame breaks them. Changes to
 * a frame that is already visible may arrive through the event loop and are therefore polled for
 * up to two seconds.
 */
#include "features/onboarding/ui/widgets/setup_frame.h"

#include "platform/layout/width_watcher.h"

#include "support/click.h"
#include "support/run_task.h"
#include "ui/design/design.h"
#include "ui/widgets/soft_shadow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// A frame shown as its own window of the given width, in the theme of `brightness`.
class SetupFrameTest : public ::testing::Test {
protected:
    // Runs once for the suite, because the design is initialized a single time and then only
    // switched between themes.
    static void SetUpTestSuite()
    {
        design = new ZDesign;
        test_support::runTask(design->initialize({}));
    }
    static void TearDownTestSuite()
    {
        // Palette and style sheet belong to the application and would outlast the suite, so they
        // are reset before the design is deleted. If the design knows no platform palette, a
        // default one is used.
        QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
        qApp->setStyleSheet(QString());
        delete design;
        design = nullptr;
    }

    // The theme is applied before the frame is built, so the frame starts out in it. The caller
    // owns the frame and must keep the result, or the window is gone at once. An empty `onBack`
    // means a frame without a back arrow.
    std::unique_ptr<SetupFrame> show(int step, int width, std::function<void()> onBack = {},
                                     ZBrightness brightness = ZBrightness::light)
    {
        design->apply(*qApp, brightness);
        auto *child = new QLabel(QStringLiteral("step content"));
        child->setObjectName(QStringLiteral("stepContent"));
        auto frame = std::make_unique<SetupFrame>(step, 3, QStringLiteral("Title %1").arg(step),
                                                  QStringLiteral("Subtitle"), child, std::move(onBack));
        frame->resize(width, 900);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        return frame;
    }

    // Goes through the row first, because the badges of all rows share one object name. `row`
    // counts from 0, and a row that does not exist is not handled.
    static QString badgeState(const SetupFrame &frame, int row)
    {
        auto *rowWidget = frame.findChild<QWidget *>(QStringLiteral("_StepRow%1").arg(row));
        return rowWidget->findChild<QLabel *>(QStringLiteral("stepBadge"))->property("stepState").toString();
    }

    // Shared by all tests of the suite and valid only between its set-up and tear-down.
    static inline ZDesign *design = nullptr;
};

TEST_F(SetupFrameTest, SidePanelShowsFromTheWideWidthAndTheCardIsFixedBesideIt)
{
    struct Case {
        int width;
        bool wide;
    };
    // 960 and 959 sit on both sides of the switch; the other two are an ordinary wide window and a
    // phone-like one.
    for (const Case c : {Case{960, true}, Case{959, false}, Case{1600, true}, Case{420, false}}) {
        SCOPED_TRACE(c.width);
        auto frame = show(0, c.width);
        auto *panel = frame->findChild<QWidget *>(QStringLiteral("_SetupSidePanel"));
        auto *card = frame->findChild<QWidget *>(QStringLiteral("_SetupCard"));
        // Both widgets must exist at either width: a narrow frame hides its panel and does not
        // leave it out.
        ASSERT_TRUE(panel && card);
        EXPECT_EQ(frame->isWide(), c.wide);
        EXPECT_EQ(panel->isVisible(), c.wide);
        EXPECT_EQ(frame->findChild<QProgressBar *>(QStringLiteral("setupProgressBar"))->isVisible(), c.wide);
        if (c.wide) {
            EXPECT_EQ(card->width(), SetupFrame::cardWidth);
            EXPECT_EQ(panel->height(), card->height()) << "both share the row's height";
        } else {
            // At 420 the card is 372 wide, at 959 it is 911.
            EXPECT_EQ(card->width(), c.width - 48) << "the card takes the width between the margins";
        }
    }
}

TEST_F(SetupFrameTest, FollowsTheWindowWidthWhenTheWindowIsResized)
{
    auto frame = show(1, 1200);
    EXPECT_TRUE(frame->isWide());
    frame->resize(800, 900);
    // The resize need not take effect at once, so the switch is polled for before the panel is
    // looked at.
    QTRY_VERIFY_WITH_TIMEOUT(!frame->isWide(), 2000);
    EXPECT_FALSE(frame->findChild<QWidget *>(QStringLiteral("_SetupSidePanel"))->isVisible());
    frame->resize(1000, 900);
    QTRY_VERIFY_WITH_TIMEOUT(frame->isWide(), 2000);
}

TEST_F(SetupFrameTest, ProgressRowsAndPillFollowTheStep)
{
    struct Case {
        int step;
        // The bar counts the current step as reached, so it stands one above the step: step 1
        // gives 2 of 3.
        int progress;
        std::array<const char *, 3> badges;
        const char *pill;
    };
    const Case cases[] = {
        {0, 1, {"current", "upcoming", "upcoming"}, "Step 1 of 3"},
        {1, 2, {"done", "current", "upcoming"}, "Step 2 of 3"},
        {2, 3, {"done", "done", "current"}, "Step 3 of 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        auto frame = show(c.step, 1280);
        auto *bar = frame->findChild<QProgressBar *>(QStringLiteral("setupProgressBar"));
        EXPECT_EQ(bar->value(), c.progress);
        EXPECT_EQ(bar->maximum(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(badgeState(*frame, row), QString::fromLatin1(c.badges[row])) << "row " << row;
        EXPECT_EQ(frame->findChild<QLabel *>(QStringLiteral("setupStepPill"))->text(), QString::fromLatin1(c.pill));
        EXPECT_EQ(frame->findChild<QLabel *>(QStringLiteral("setupTitle"))->text(),
                  QStringLiteral("Title %1").arg(c.step));
        // A done row shows a check mark, the others their number.
        auto *firstBadge =
            frame->findChild<QWidget *>(QStringLiteral("_StepRow0"))->findChild<QLabel *>(QStringLiteral("stepBadge"));
        // Row 0 is current at step 0 and done at steps 1 and 2, so both looks are met here: the
        // text "1" without a picture, then a picture without text.
        EXPECT_EQ(firstBadge->text(), c.step == 0 ? QStringLiteral("1") : QString());
        EXPECT_EQ(firstBadge->pixmap().isNull(), c.step == 0);
    }
}

TEST_F(SetupFrameTest, BackArrowOnlyWithAnActionAndItRunsTheAction)
{
    auto without = show(0, 1280);
    EXPECT_FALSE(without->findChild<QToolButton *>(QStringLiteral("setupBackButton"))->isVisible());

    int backs = 0;
    auto with = show(1, 1280, [&backs] { ++backs; });
    auto *back = with->findChild<QToolButton *>(QStringLiteral("setupBackButton"));
    ASSERT_TRUE(back->isVisible());
    test_support::click(back, Qt::LeftButton);
    EXPECT_EQ(backs, 1);

    // This call names no back action, so the arrow of the earlier one has to go. `back` was found
    // before the call and is read again after it: the frame must update its button in place and
    // not build a new one.
    with->setStep(0, 3, QStringLiteral("Again"), QString());
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(with->findChild<QLabel *>(QStringLiteral("setupStepPill"))->text(), QStringLiteral("Step 1 of 3"));
}

TEST_F(SetupFrameTest, TheCardCastsAShadowInTheLightThemeOnly)
{
    // The shadow that follows the card, if there is one.
    const auto cardShadow = [](QWidget *frame) -> ZSoftShadow * {
        const QWidget *card = frame->findChild<QWidget *>(QStringLiteral("_SetupCard"));
        const auto shadows = frame->findChildren<ZSoftShadow *>();
        // A frame may hold several shadows; the one wanted is the one whose box is the card.
        const auto found = std::find_if(shadows.begin(), shadows.end(),
                                        [card](const ZSoftShadow *shadow) { return shadow->box() == card; });
        return found == shadows.end() ? nullptr : *found;
    };
    auto light = show(0, 1280, {}, ZBrightness::light);
    ZSoftShadow *shadow = cardShadow(light.get());
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->isVisible());
    // Below the card, around it and moved down by its offset.
    const QRect card = light->findChild<QWidget *>(QStringLiteral("_SetupCard"))->geometry();
    // Moved down by 14 and then grown by 24 on all sides: the shadow starts 10 above the card,
    // ends 38 below it and reaches 24 past it on the left and right.
    EXPECT_EQ(shadow->geometry(), card.translated(0, 14).adjusted(-24, -24, 24, 24));
    // Closed first, since the next call turns the whole application dark.
    light.reset();
    auto dark = show(0, 1280, {}, ZBrightness::dark);
    EXPECT_EQ(cardShadow(dark.get()), nullptr);
    // Switching a shown frame to the light theme brings the shadow back.
    design->apply(*qApp, ZBrightness::light);
    // The shadow is looked up anew at each try, because the dark frame had none to hold on to.
    QTRY_VERIFY_WITH_TIMEOUT(cardShadow(dark.get()) != nullptr, 2000);
}

// Each step wide and narrow, light and dark, to build/pictures/onboarding/ for a look by eye.
TEST_F(SetupFrameTest, RendersEveryStepToPictures)
{
    const QString dir = QStringLiteral(QUENLAR_BINARY_DIR "/pictures/onboarding");
    QDir().mkpath(dir);
    for (const ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
        for (const int width : {1280, 420}) {
            for (int step = 0; step < 3; ++step) {
                // Steps after the first get an action that does nothing, so that the back arrow
                // appears in their pictures.
                auto frame =
                    show(step, width, step > 0 ? std::function<void()>([] {}) : std::function<void()>(), brightness);
                const QImage image = frame->grab().toImage();
                ASSERT_FALSE(image.isNull());
                const QString file = QStringLiteral("%1/setup_frame_step%2_%3_%4.png")
                                         .arg(dir)
                                         .arg(step)
                                         .arg(ZWidthWatcher::isWideWidth(width) ? "wide" : "narrow")
                                         .arg(brightness == ZBrightness::dark ? "dark" : "light");
                ASSERT_TRUE(image.save(file));
            }
        }
    }
}

} // namespace
