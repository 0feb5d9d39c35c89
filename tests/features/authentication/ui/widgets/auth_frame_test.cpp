/*
 * Checks a sign-in page frame with real widgets inside a shown window: when its two panels sit
 * side by side, how they are sized and centred, which texts they show, and how they follow theme
 * and language. Each test builds a FramedWindow, changes the frame, the window or application-wide
 * state, lets pending events run where layout or styling is involved, then reads geometry,
 * visibility and text back from the widgets. Locale, style sheet and palette belong to the whole
 * process, so the tests that change them put them back at the end.
 */
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/auth_form_panel.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "features/authentication/ui/widgets/auth_hero_panel.h"
#include "ui/design/design.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Handling one event can post another, such as a layout request after a resize, so the queue is
// drained three times before anything is measured.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The frame inside a window of the given size, as the router shows pages.
struct FramedWindow {
    explicit FramedWindow(QSize size)
    {
        window.resize(size);
        frame = new AuthFrame(&window);
        // The window has no layout, so the frame would not take its size from it and is resized by
        // hand.
        frame->resize(size);
        frame->setTitle(QStringLiteral("Heading"));
        frame->setSubtitle(QStringLiteral("Subtitle"));
        auto *content = new QLabel(QStringLiteral("content"));
        content->setObjectName(QStringLiteral("pageContent"));
        frame->setContent(content);
        window.show();
        settle();
    }
    void resize(QSize size)
    {
        window.resize(size);
        frame->resize(size);
        settle();
    }
    QWidget window;
    // Child of `window`, which deletes it; valid as long as this struct lives.
    AuthFrame *frame;
};

TEST(AuthFrame, HeroPanelAppearsFromTheBreakpointOfTheWholeWindow)
{
    struct Case {
        int width;
        bool wide;
    };
    // 959 and 960 pin the breakpoint to the exact pixel; 420 and 1280 lie well to either side.
    for (const Case c : {Case{959, false}, Case{960, true}, Case{420, false}, Case{1280, true}}) {
        FramedWindow w(QSize(c.width, 800));
        EXPECT_EQ(w.frame->isWide(), c.wide) << c.width;
        EXPECT_EQ(w.frame->heroPanel()->isVisible(), c.wide) << c.width;
        // In the narrow case a 420 pixel window must give the form more than 420 - 48 - 20 = 352
        // pixels, the 20 being slack.
        if (c.wide) {
            EXPECT_EQ(w.frame->formPanel()->width(), AuthFrame::kFormPanelWidth) << c.width;
            EXPECT_LT(w.frame->heroPanel()->geometry().right(), w.frame->formPanel()->geometry().left());
            EXPECT_EQ(w.frame->heroPanel()->height(), w.frame->formPanel()->height());
        } else {
            // The form panel alone, as wide as the content between the side margins.
            EXPECT_GT(w.frame->formPanel()->width(), c.width - 2 * 24 - 20) << c.width;
        }
    }
    // The window decides, not the space given to the frame.
    FramedWindow w(QSize(1000, 800));
    // Frame and window now disagree: 700 is under the breakpoint, 1000 above it. Below, only the
    // window shrinks, so the frame has to notice a resize that is not its own.
    w.frame->resize(700, 800);
    settle();
    EXPECT_TRUE(w.frame->isWide());
    w.window.resize(900, 800);
    settle();
    EXPECT_FALSE(w.frame->isWide());
}

TEST(AuthFrame, WideContentStaysWithinItsMaximumWidthAndCentred)
{
    FramedWindow w(QSize(1800, 900));
    const QRect hero = w.frame->heroPanel()->geometry();
    const QRect form = w.frame->formPanel()->geometry();
    // QRect::right() is left + width - 1, hence the + 1 for a width.
    EXPECT_EQ(form.right() - hero.left() + 1, AuthFrame::kMaxContentWidth);
    EXPECT_EQ(hero.left() - w.frame->heroPanel()->parentWidget()->rect().left(), 0);
    const QPoint left = w.frame->heroPanel()->mapTo(w.frame, QPoint(0, 0));
    const int rightSpace = w.frame->width() - (left.x() + AuthFrame::kMaxContentWidth);
    // An odd remainder cannot be halved evenly, so the two sides may differ by one pixel.
    EXPECT_NEAR(left.x(), rightSpace, 1);
    // The panels keep the height of their contents on a tall window, 32 pixels below the top.
    EXPECT_EQ(left.y(), AuthFrame::kVerticalSpace);
    EXPECT_LT(w.frame->formPanel()->height(), 900 - 2 * AuthFrame::kVerticalSpace);
}

TEST(AuthFrame, HeroTextsDefaultToTheCatalogueAndTheProductNameStays)
{
    FramedWindow w(QSize(1280, 800));
    auto *hero = w.frame->heroPanel();
    EXPECT_EQ(hero->titleText(), "Guest feedback you can act on right away.");
    EXPECT_EQ(hero->descriptionText(), en(ZAuthenticationStrings::heroDefaultDescription));
    w.frame->setHeroTitle(QStringLiteral("Own <b>heading</b>"));
    w.frame->setHeroDescription(QStringLiteral("Own paragraph"));
    EXPECT_EQ(hero->titleText(), "Own <b>heading</b>");
    EXPECT_EQ(hero->findChild<QLabel *>(QStringLiteral("authHeroTitle"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(hero->descriptionText(), "Own paragraph");
    // Without an own title the catalogue's applies again, which the language switch below relies
    // on.
    w.frame->setHeroTitle(std::nullopt);

    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    EXPECT_EQ(hero->titleText(), ::tr(ZAuthenticationStrings::heroDefaultTitle));
    // Guards against a missing translation, with which the comparison above would still pass.
    EXPECT_NE(hero->titleText(), "Guest feedback you can act on right away.");
    EXPECT_EQ(hero->findChild<QLabel *>(QStringLiteral("authHeroAppName"))->text(), "Quenlar");
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
}

TEST(AuthFrame, BadgeAndBackArrowShowOnlyWhenAsked)
{
    FramedWindow w(QSize(420, 800));
    auto *badge = w.frame->findChild<QLabel *>(QStringLiteral("authBadge"));
    auto *back = w.frame->findChild<QToolButton *>(QStringLiteral("authBackButton"));
    // Both pointers are dereferenced from here on, so a failed lookup has to end the test.
    ASSERT_TRUE(badge && back);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(back->isVisible());

    int backs = 0;
    w.frame->setBadge(QStringLiteral("Owner Dashboard"));
    w.frame->setShowBackButton(true);
    w.frame->setOnBack([&backs] { ++backs; });
    settle();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), "Owner Dashboard");
    ASSERT_TRUE(back->isVisible());
    test_support::click(back, Qt::LeftButton);
    EXPECT_EQ(backs, 1);

    // The setters hide the widgets at once; no events need to run first.
    w.frame->setBadge(std::nullopt);
    w.frame->setShowBackButton(false);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(w.frame->findChild<QLabel *>(QStringLiteral("authTitle"))->text(), "Heading");
    EXPECT_EQ(w.frame->content()->objectName(), "pageContent");
}

TEST(AuthFrame, DarkThemeDropsTheFormPanelShadow)
{
    ZDesign design;
    // The initialisation task has to finish before a theme is applied.
    test_support::runTask(design.initialize({}));
    design.apply(*qApp, ZBrightness::light);
    FramedWindow w(QSize(1280, 800));
    EXPECT_TRUE(w.frame->formPanel()->hasShadow());
    design.apply(*qApp, ZBrightness::dark);
    settle();
    EXPECT_FALSE(w.frame->formPanel()->hasShadow());
    design.apply(*qApp, ZBrightness::light);
    settle();
    EXPECT_TRUE(w.frame->formPanel()->hasShadow());
    qApp->setStyleSheet(QString());
    QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
}

} // namespace
