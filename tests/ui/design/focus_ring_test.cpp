#include "ui/design/colors.h"
#include "ui/design/focus_ring.h"

#include "../widgets/themed_test.h"
#include "support/click.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// How many pixels of `image` have about the colour `colour`.
int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 24 && std::abs(pixel.green() - colour.green()) < 24
                && std::abs(pixel.blue() - colour.blue()) < 24)
                ++count;
        }
    }
    return count;
}

} // namespace

// Tab and Backtab ring each kind of control in the theme's primary colour, in both themes; a click rings nothing,
// and a text field keeps its own focus border.
TEST(FocusRing, TheKeyboardFocusIsRingedAndAClickIsNot)
{
    for (const ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
        widget_test::ScopedTheme theme(brightness);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        auto *text = new QPushButton(QStringLiteral("Forgot password"), &window);
        auto *filled = new QPushButton(QStringLiteral("Sign in"), &window);
        filled->setProperty("variant", "filled");
        auto *chip = new QFrame(&window);
        chip->setFocusPolicy(Qt::StrongFocus);
        chip->setFixedHeight(36);
        auto *toggle = new QCheckBox(QStringLiteral("Weekly summary"), &window);
        auto *slider = new QSlider(Qt::Horizontal, &window);
        for (QWidget *widget : std::initializer_list<QWidget *>{field, text, filled, chip, toggle, slider})
            column->addWidget(widget);
        window.resize(320, 360);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(ZFocusRing::ringed(), nullptr);

        for (QWidget *expected : std::initializer_list<QWidget *>{text, filled, chip, toggle, slider}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), expected);
            ASSERT_EQ(ZFocusRing::ringed(), expected);
            QCoreApplication::processEvents();
            const QImage picture = expected->grab().toImage();
            // Along the control's edge; a check box's around its box alone.
            const int least = qobject_cast<QCheckBox *>(expected) ? 4 * expected->height() : expected->width();
            EXPECT_GT(pixelsOf(picture, ZColors::primary(expected)), least) << expected->metaObject()->className();
        }
        QTest::keyClick(slider, Qt::Key_Backtab);
        EXPECT_EQ(ZFocusRing::ringed(), toggle);
        // Back to the field: it shows its own border, no ring.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(ZFocusRing::ringed(), nullptr);
        // A click moves the focus without a ring.
        test_support::click(filled, Qt::LeftButton);
        filled->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), filled);
        EXPECT_EQ(ZFocusRing::ringed(), nullptr);
        QCoreApplication::processEvents();
        const QImage clicked = filled->grab().toImage();
        QTest::keyClick(filled, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(ZFocusRing::ringed(), filled);
        QCoreApplication::processEvents();
        EXPECT_NE(filled->grab().toImage(), clicked);
    }
}

// A click that takes the focused control away (a page that goes, a chip that hides) lets Qt hand the focus on as
// Tab would; the owner used the mouse, so no ring appears until a key is pressed.
TEST(FocusRing, AFocusHandedOnAfterAClickIsNotRinged)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *leaving = new QPushButton(QStringLiteral("All time"), &window);
    auto *next = new QPushButton(QStringLiteral("Refresh"), &window);
    column->addWidget(leaving);
    column->addWidget(next);
    QObject::connect(leaving, &QPushButton::clicked, leaving, &QWidget::hide);
    window.resize(240, 120);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    test_support::click(leaving, Qt::LeftButton);
    ASSERT_FALSE(leaving->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(ZFocusRing::ringed(), nullptr);

    // With the keyboard again, Tab rings as before.
    leaving->show();
    QTest::keyClick(next, Qt::Key_Tab);
    EXPECT_EQ(ZFocusRing::ringed(), QApplication::focusWidget());
}
