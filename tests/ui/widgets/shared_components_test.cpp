/*
 * Each test builds one shared widget or helper inside a small host, drives it with synthetic
 * clicks, key events or resizes, and reads the outcome from geometry, focus, text or a counter
 * raised in a callback. The logo and the shadow are judged by pixels instead: they are rendered
 * into an image and compared with a reference picture drawn by a helper here. Those comparisons
 * allow a small difference per colour channel, since the two ways of drawing round differently.
 * Focus checks need an active window, and some geometry checks need the event loop to run first.
 */
#include "ui/widgets/app_logo.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/keyboard_dismiss_scope.h"
#include "ui/widgets/soft_shadow.h"
#include "ui/widgets/submit_on_enter.h"

#include "support/click.h"
#include "support/image_difference.h"
#include "themed_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

TEST(ErrorState, RetryButtonRunsTheActionAndTextsArePlain)
{
    // Declared before the view so that it is destroyed after it: the application's theme is reset
    // only once the themed widget is gone.
    widget_test::ScopedTheme theme(ZBrightness::light);
    int retries = 0;
    ZErrorState view(QStringLiteral("<b>Could not load</b>"), QStringLiteral("Offline"), QStringLiteral("Try Again"),
                     [&] { ++retries; });
    view.resize(400, 400);
    view.show();
    auto *title = view.findChild<QLabel *>(QStringLiteral("errorStateTitle"));
    // Under Qt's automatic text format the tags would be taken as markup and vanish. Plain text
    // shows them literally, which matters for messages whose content is not fixed.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>Could not load</b>"));
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("errorStateMessage"))->textFormat(), Qt::PlainText);
    auto *button = view.findChild<QPushButton *>(QStringLiteral("errorStateRetryButton"));
    EXPECT_EQ(button->text(), QStringLiteral("Try Again"));
    test_support::click(button, Qt::LeftButton);
    test_support::click(button, Qt::LeftButton);
    EXPECT_EQ(retries, 2);
    // The column sits centred: as much space above the icon as below the button.
    auto *icon = view.findChild<QLabel *>(QStringLiteral("errorStateIcon"));
    EXPECT_EQ(icon->size(), QSize(56, 56));
    // `QRect::bottom()` is the top plus the height minus 1, so even exact centring gives a
    // difference of one: a button ending at 330 in a view 400 high reports 329, hence 71 against a
    // gap of 70. The tolerance of 2 covers this and the rounding of an odd remainder.
    EXPECT_NEAR(icon->geometry().top(), view.height() - button->geometry().bottom(), 2);
}

namespace {

struct EnterCase {
    // Becomes part of the generated test name, so it must be unique in the list and made of
    // letters, digits or underscores, without spaces.
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool enabled;
    int submits;
};

class SubmitOnEnterTest : public ::testing::TestWithParam<EnterCase> {};

} // namespace

TEST_P(SubmitOnEnterTest, EnterRulesDecideWhetherTheFormSubmits)
{
    const EnterCase &c = GetParam();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *field = new QLineEdit;
    layout->addWidget(field);
    int submits = 0;
    new ZSubmitOnEnter(
        &form, [&] { ++submits; }, c.enabled);
    form.show();
    // Built by hand because the auto-repeat flag has to be set. `sendEvent` delivers it
    // synchronously straight to the field, so neither focus nor an active window is needed and the
    // counter can be read at once.
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("\r"), c.autoRepeat);
    QApplication::sendEvent(field, &press);
    EXPECT_EQ(submits, c.submits);
}

// The keypad flag alone does not stop a submit, while Shift, Control, Alt or Meta does, with Shift
// winning even when combined with the keypad flag. An auto-repeated press counts like a first one.
INSTANTIATE_TEST_SUITE_P(
    Keys, SubmitOnEnterTest,
    ::testing::Values(EnterCase{"Return", Qt::Key_Return, Qt::NoModifier, false, true, 1},
                      EnterCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, false, true, 1},
                      EnterCase{"KeypadEnterWithoutNumLockFlag", Qt::Key_Enter, Qt::NoModifier, false, true, 1},
                      EnterCase{"Repeat", Qt::Key_Return, Qt::NoModifier, true, true, 1},
                      EnterCase{"Shift", Qt::Key_Return, Qt::ShiftModifier, false, true, 0},
                      EnterCase{"ShiftKeypad", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false, true, 0},
                      EnterCase{"Control", Qt::Key_Return, Qt::ControlModifier, false, true, 0},
                      EnterCase{"Alt", Qt::Key_Enter, Qt::AltModifier, false, true, 0},
                      EnterCase{"Meta", Qt::Key_Return, Qt::MetaModifier, false, true, 0},
                      EnterCase{"Disabled", Qt::Key_Return, Qt::NoModifier, false, false, 0},
                      EnterCase{"OtherKey", Qt::Key_Space, Qt::NoModifier, false, true, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SubmitOnEnter, EveryRepeatOfAHeldKeySubmitsAndADialogsDefaultButtonStaysOut)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new QLineEdit;
    layout->addWidget(field);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    // A `QDialog` clicks its default button when an Enter press reaches it. The button is here so
    // that `defaults` staying at 0 proves the key went no further than the submit binding.
    ok->setDefault(true);
    layout->addWidget(ok);
    int submits = 0;
    int defaults = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++defaults; });
    auto *binding = new ZSubmitOnEnter(&dialog, [&] { ++submits; });
    dialog.show();
    // One first press and two auto-repeats, as a held key sends them, hence three submits.
    for (bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(submits, 3);
    EXPECT_EQ(defaults, 0);
    binding->setEnabled(false);
    QTest::keyClick(field, Qt::Key_Return);
    // Only the submits are checked after disabling, since the dialog is then free to treat Enter
    // in its own way and click the default button.
    EXPECT_EQ(submits, 3);
}

TEST(ContentConstraint, ContentKeepsItsMarginsAndMaximumWidth)
{
    // The maximum applies to the content itself, and 24 px stay free on each side when space is
    // short. At 1400 wide the limit of 1240 holds and centring leaves (1400 - 1240) / 2 = 80 on
    // the left. At 1000 the same limit does not bind, so the content gets 1000 - 2 * 24 = 952.
    // Leading alignment starts at the margin, 24, instead of centring.
    const struct {
        int width;
        int maxWidth;
        Qt::Alignment alignment;
        QRect expected;
    } cases[] = {
        {1400, 1240, Qt::AlignTop | Qt::AlignHCenter, QRect(80, 0, 1240, 500)},
        {1000, 1240, Qt::AlignTop | Qt::AlignHCenter, QRect(24, 0, 952, 500)},
        {300, 480, Qt::AlignTop | Qt::AlignHCenter, QRect(24, 0, 252, 500)},
        {1000, 480, Qt::AlignTop | Qt::AlignHCenter, QRect(260, 0, 480, 500)},
        {1000, 640, Qt::AlignTop | Qt::AlignLeading, QRect(24, 0, 640, 500)},
    };
    for (const auto &c : cases) {
        auto *content = new QWidget;
        ZContentConstraint constraint(content, c.maxWidth, c.alignment);
        constraint.resize(c.width, 500);
        constraint.show();
        // Showing the constraint activates its pending layout, so the geometry is settled here
        // without running the event loop.
        EXPECT_EQ(content->geometry(), c.expected) << c.width << " max " << c.maxWidth;
    }
}

TEST(ContentConstraint, ContentThatCannotGrowKeepsItsHeightAtTheTop)
{
    auto *content = new QLabel(QStringLiteral("short"));
    // The fixed vertical policy is what keeps the label from being stretched to 600. The plain
    // widgets of the test above have no such policy and fill the whole height.
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ZContentConstraint constraint(content, 480);
    constraint.resize(800, 600);
    constraint.show();
    EXPECT_EQ(content->geometry().top(), 0);
    EXPECT_EQ(content->height(), content->sizeHint().height());
}

// As the widget of a resizable scroll area, the constraint takes the height its wrapped content needs at the
// viewport's width, so that the text below the fold can be scrolled to; whether the content was polished before it
// was handed over or only with the window.
TEST(ContentConstraint, InAScrollAreaWrappedContentGetsTheHeightItNeeds)
{
    for (const bool polishedFirst : {false, true}) {
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        // Leaves only vertical scrolling, so text that is too wide has to wrap and cannot be
        // reached sideways.
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *label = new QLabel(QStringLiteral("a long text that wraps onto many lines ").repeated(20));
        label->setWordWrap(true);
        layout->addWidget(label);
        if (polishedFirst)
            content->ensurePolished();
        auto *constraint = new ZContentConstraint(content, 480);
        scroll.setWidget(constraint);
        scroll.resize(260, 120);
        scroll.show();
        // Handing over the widget and showing the area post layout requests. The sizes below are
        // final only after these have been handled.
        QApplication::processEvents();
        // The three checks follow one chain: the constraint announces that its height depends on
        // its width, it grows past the viewport of the 120 px high area, and the label inside
        // receives enough height for all its wrapped lines. The maximum of 480 plays no part at a
        // width of 260.
        EXPECT_TRUE(constraint->sizePolicy().hasHeightForWidth()) << polishedFirst;
        EXPECT_GT(constraint->height(), scroll.viewport()->height()) << polishedFirst;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << polishedFirst;
    }
}

TEST(KeyboardDismissScope, AClickOutsideTheFocusedFieldRemovesItsFocus)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    auto *blank = new QLabel(QStringLiteral("empty space"));
    blank->setMinimumHeight(80);
    auto *button = new QPushButton(QStringLiteral("Action"));
    // A button that accepts no focus cannot pull it away from the field by being clicked, so the
    // loss checked at the end has to come from the scope.
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(blank);
    layout->addWidget(button);
    ZKeyboardDismissScope scope(content);
    scope.show();
    QApplication::setActiveWindow(&scope);
    // `hasFocus` is true only in the active window. Without this assertion every check for a
    // removed focus could pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scope));

    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    test_support::click(second, Qt::LeftButton);
    EXPECT_TRUE(second->hasFocus()) << "another field takes the focus";
    test_support::click(second, Qt::LeftButton);
    EXPECT_TRUE(second->hasFocus()) << "a click inside the focused field keeps it";
    for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
        // Set again on each turn, because the click of the turn before has just removed it.
        second->setFocus();
        test_support::click(blank, mouse);
        EXPECT_FALSE(second->hasFocus()) << "button " << int(mouse);
    }
    second->setFocus();
    test_support::click(button, Qt::LeftButton);
    EXPECT_FALSE(second->hasFocus());
}

TEST(BrandedAppBar, LeadingTitleAndActionsFollowTheOptions)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    {
        // The builder returns a widget without a parent, so the caller has to own it.
        std::unique_ptr<QWidget> bar(buildBrandedAppBar(QStringLiteral("Feedback"), {.showRestaurantSwitcher = false}));
        // With no action and no switcher, the container for actions is left out altogether and not
        // merely empty.
        EXPECT_EQ(bar->findChild<QWidget *>(QStringLiteral("appBarActions")), nullptr);
        EXPECT_EQ(bar->findChild<QWidget *>(QStringLiteral("appBarBackButton")), nullptr);
        const auto logos = bar->findChildren<ZAppLogo *>();
        // Asserted because `front()` on an empty list is undefined behaviour.
        ASSERT_EQ(logos.size(), 1);
        EXPECT_EQ(logos.front()->logoSize(), 32);
        EXPECT_EQ(bar->findChild<QWidget *>(QStringLiteral("appBarLeading"))->width(), 60);
    }
    {
        int backs = 0;
        std::unique_ptr<QWidget> bar(
            buildBrandedAppBar(QStringLiteral("Feedback Details"),
                               {.onBack = [&] { ++backs; }, .showBackButton = true, .showRestaurantSwitcher = false}));
        bar->resize(400, 64);
        bar->show();
        test_support::click(bar->findChild<QToolButton *>(QStringLiteral("appBarBackButton")), Qt::LeftButton);
        EXPECT_EQ(backs, 1);
        const auto logos = bar->findChildren<ZAppLogo *>();
        ASSERT_EQ(logos.size(), 1);
        // The back button changes the leading area as a whole: the logo goes from 32 to 28 and the
        // area from 60 to 56 wide.
        EXPECT_EQ(logos.front()->logoSize(), 28);
        EXPECT_EQ(bar->findChild<QWidget *>(QStringLiteral("appBarLeading"))->width(), 56);
    }
    {
        // Created without a parent. Being placed in the bar's row layout makes it a descendant of
        // the bar, which then deletes it.
        auto *refresh = new QToolButton;
        refresh->setObjectName(QStringLiteral("refresh"));
        // `showRestaurantSwitcher` is left at its default here, and the switcher is still
        // expected, unlike in the two blocks above that turn it off.
        std::unique_ptr<QWidget> bar(buildBrandedAppBar(
            QStringLiteral("Feedback"), {.actions = {refresh}, .restaurantSwitcher = [](QWidget *parent) {
                                             auto *switcher = new QLabel(QStringLiteral("Trattoria"), parent);
                                             switcher->setObjectName(QStringLiteral("restaurantSwitcher"));
                                             return switcher;
                                         }}));
        auto *actions = bar->findChild<QWidget *>(QStringLiteral("appBarActions"));
        ASSERT_NE(actions, nullptr);
        auto *row = actions->layout();
        ASSERT_EQ(row->count(), 3); // switcher, 8 px, refresh
        EXPECT_EQ(row->itemAt(0)->widget()->objectName(), QStringLiteral("restaurantSwitcher"));
        EXPECT_EQ(row->itemAt(1)->spacerItem()->sizeHint().width(), 8);
        EXPECT_EQ(row->itemAt(2)->widget(), refresh);
    }
}

TEST(BrandedAppBar, ALongTitleIsCutOnOneLine)
{
    std::unique_ptr<QWidget> bar(buildBrandedAppBar(
        QStringLiteral("<b>A very long restaurant name that will not fit</b>"), {.showRestaurantSwitcher = false}));
    bar->resize(220, 64);
    bar->show();
    auto *title = bar->findChild<ZElidedLabel *>(QStringLiteral("appBarTitle"));
    EXPECT_TRUE(title->isElided());
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    bar->resize(1200, 64);
    // The new width reaches the title through the bar's layout, so pending events are handled
    // before the text is read.
    QApplication::processEvents();
    EXPECT_FALSE(title->isElided());
    EXPECT_EQ(title->text(), QStringLiteral("<b>A very long restaurant name that will not fit</b>"));
}

// The label elides again whenever what it was elided for changes: its text, its width or its font.
TEST(ElidedLabel, ElidesAgainForANewTextWidthOrFont)
{
    QWidget host;
    auto *label = new ZElidedLabel(QStringLiteral("A restaurant name far too long for the space it has"), &host);
    QFont font = label->font();
    // Set in pixels, so that the cut does not depend on the screen's dots per inch.
    font.setPixelSize(16);
    label->setFont(font);
    label->setGeometry(0, 0, 120, 30);
    host.show();
    QApplication::processEvents();
    EXPECT_TRUE(label->isElided());
    const QString elided = label->text();

    // The same width and font: nothing changes.
    label->resize(120, 40);
    // Only the height changed, from 30 to 40, which has no influence on where a single line is
    // cut.
    EXPECT_EQ(label->text(), elided);
    // A smaller font at the same width fits more.
    font.setPixelSize(4);
    label->setFont(font);
    EXPECT_FALSE(label->isElided());
    font.setPixelSize(16);
    label->setFont(font);
    // Getting the same cut back shows that the label elides from its full text and not from
    // whatever it displayed last.
    EXPECT_EQ(label->text(), elided);
    // Wider, then a new text at the same width.
    label->resize(2000, 40);
    EXPECT_FALSE(label->isElided());
    // Narrow again first, so that the short text replaces one that no longer fits and the elided
    // state has to be cleared.
    label->resize(120, 40);
    label->setFullText(QStringLiteral("Bistro"));
    EXPECT_FALSE(label->isElided());
    EXPECT_EQ(label->text(), QStringLiteral("Bistro"));
}

// The logo as its paint drew it before the sizes were prepared: the icon itself scaled into the rounded square.
QImage iconDrawnDirectly(int size, qreal cornerRadius, qreal ratio)
{
    // The image is counted in device pixels while the painting below uses logical ones: size 48 at
    // ratio 2 gives 96 by 96 pixels for a target of 48 by 48. At 28 and 1.1 the product is 30.8,
    // which `QSize` rounds to 31.
    QImage image(QSize(size, size) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(0, 0, size, size);
    QPainterPath clip;
    clip.addRoundedRect(target, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.drawImage(target, QImage(QString::fromLatin1(ZAppLogo::kResourcePath)));
    return image;
}

TEST(AppLogo, DrawsTheAssetClippedToRoundedCornersAtEverySizeAndRatio)
{
    struct Case {
        int size;
        qreal cornerRadius;
        qreal ratio;
    };
    // Sizes prepared at start, a size no page uses, ratios of other screens, and a ratio at which the logo does not
    // fall on whole device pixels.
    for (const Case c : {Case{96, 20, 1}, Case{48, 12, 1}, Case{28, 8, 1}, Case{40, 10, 1}, Case{48, 12, 2},
                         Case{32, 8, 1.5}, Case{28, 8, 1.1}}) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.ratio);
        ZAppLogo logo(c.size, c.cornerRadius);
        QImage image(QSize(c.size, c.size) * c.ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.ratio);
        image.fill(Qt::transparent);
        // `DrawChildren` alone leaves out the window background that `render` paints by default.
        // With it, the corners would be filled and the alpha check below would fail.
        logo.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "outside the rounded corner";
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
        EXPECT_LE(test_support::largestChannelDifference(image, iconDrawnDirectly(c.size, c.cornerRadius, c.ratio)), 1);
    }
}

// A plain window with one white box on it, the box casting its shadow either way.
QImage boxWithShadow(bool softShadow, qreal ratio)
{
    QWidget window;
    window.resize(420, 300);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(246, 247, 249)));
    auto *box = new QWidget(&window);
    // Leaves at least 70 px around the box and 100 px below it. A blur of 40 moved down by 14
    // reaches 54 px at most, so the window's edge does not cut the shadow.
    box->setGeometry(100, 70, 220, 130);
    box->setAutoFillBackground(true);
    box->setPalette(QPalette(Qt::white));
    const QColor color(15, 23, 42, 22);
    if (softShadow) {
        new ZSoftShadow(box, 0, 40, QPointF(0, 14), color);
    } else {
        auto *effect = new QGraphicsDropShadowEffect;
        effect->setBlurRadius(40);
        effect->setOffset(0, 14);
        effect->setColor(color);
        // The box takes ownership of the effect.
        box->setGraphicsEffect(effect);
    }
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // The whole window is rendered and not just the box, because the shadow falls outside the
    // box's own rectangle.
    window.render(&image);
    return image;
}

TEST(SoftShadow, CastsTheShadowOfTheToolkitsDropShadow)
{
    // At twice the pixels the toolkit's effect blurs a picture of its own at that ratio: a few levels apart.
    for (const auto &[ratio, levels] : {std::pair{1.0, 2}, std::pair{2.0, 6}}) {
        SCOPED_TRACE(ratio);
        // The bound applies to the worst channel of the worst pixel, not to an average, so one
        // misplaced edge is enough to fail.
        EXPECT_LE(test_support::largestChannelDifference(boxWithShadow(true, ratio), boxWithShadow(false, ratio)),
                  levels);
    }
}
