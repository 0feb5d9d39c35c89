#include "ui/widgets/clamped_label.h"
#include "ui/widgets/elided_button.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include "themed_test.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const QChar kBreakPoint(0x200B);

// A column of `width` pixels holding `label`, laid out and shown.
struct Column {
    explicit Column(QWidget *label, int width = 240)
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        layout->addStretch(1);
        frame.resize(width, 3000);
        frame.show();
        layout->activate();
    }
    QWidget frame;
};

} // namespace

// Words that fit stay whole; a word wider than the label breaks between grapheme clusters, so an emoji sequence
// and a letter with its marks stay in one piece.
TEST(WrapAnywhereLabel, BreaksOnlyTheWordsThatDoNotFitAndKeepsGraphemesWhole)
{
    widget_test::design();
    const QFont font = ZWrapAnywhereLabel().font();
    const QString words = QStringLiteral("Lovely food and a friendly waiter");
    EXPECT_EQ(ZWrapAnywhereLabel::breakable(words, font, 60), words);
    const QString cook = QString::fromUtf8("\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x8D\xB3");
    QString accented = QStringLiteral("e");
    for (int i = 0; i < 50; ++i)
        accented += QChar(0x0301);
    const QString text =
        QStringLiteral("short ") + QString(300, u'w') + u' ' + cook.repeated(40) + u' ' + accented.repeated(3);
    const QString shown = ZWrapAnywhereLabel::breakable(text, font, 100);
    QString without = shown;
    without.remove(kBreakPoint);
    EXPECT_EQ(without, text);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("short w") + kBreakPoint + u'w'));
    // Emoji may break between each other as they stand; a letter with its marks is one cluster.
    EXPECT_TRUE(shown.contains(cook.repeated(40)));
    const QString marks = ZWrapAnywhereLabel::breakable(accented.repeated(30), font, 20);
    EXPECT_EQ(marks.count(kBreakPoint), 29);
    EXPECT_TRUE(marks.startsWith(accented + kBreakPoint + accented));
    EXPECT_EQ(ZWrapAnywhereLabel::breakable(text, font, 0), text);
}

// The words' widths are kept per text and font: the same text broken for a larger font, or at another width, is
// broken for that font and width.
TEST(WrapAnywhereLabel, ATextIsBrokenForTheFontAndWidthOfEachCall)
{
    widget_test::design();
    const QFont font = ZWrapAnywhereLabel().font();
    QFont larger = font;
    larger.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 3 : 42);
    const QString text = QStringLiteral("Tiramisu was wonderful");
    const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("wonderful")))) + 1;
    EXPECT_EQ(ZWrapAnywhereLabel::breakable(text, font, width), text);
    const QString broken = ZWrapAnywhereLabel::breakable(text, larger, width);
    EXPECT_TRUE(broken.contains(kBreakPoint));
    QString without = broken;
    without.remove(kBreakPoint);
    EXPECT_EQ(without, text);
    EXPECT_EQ(ZWrapAnywhereLabel::breakable(text, font, width), text);
    EXPECT_TRUE(ZWrapAnywhereLabel::breakable(text, font, width / 3).contains(kBreakPoint));
}

// However long its word, the label asks for a few characters of width at least and gets as tall as its lines.
TEST(WrapAnywhereLabel, ItsWidthNeverFollowsItsText)
{
    widget_test::design();
    auto *label = new ZWrapAnywhereLabel(QString(2000, u'w'));
    Column column(label);
    EXPECT_LE(label->minimumSizeHint().width(), ZWrapAnywhereLabel::minimumTextWidth(label->fontMetrics()));
    EXPECT_EQ(label->width(), 240);
    EXPECT_EQ(label->fullText(), QString(2000, u'w'));
    const int lines = label->height() / label->fontMetrics().lineSpacing();
    EXPECT_GT(lines, 20);
    EXPECT_EQ(label->heightForWidth(240), label->height());
    // A text given as to any label is taken over too.
    static_cast<QLabel *>(label)->setText(QString(3000, u'x'));
    column.frame.resize(300, 3000);
    column.frame.layout()->activate();
    EXPECT_EQ(label->fullText(), QString(3000, u'x'));
    EXPECT_LE(label->minimumSizeHint().width(), ZWrapAnywhereLabel::minimumTextWidth(label->fontMetrics()));
    // A clamped label breaks the same way within its lines.
    auto *clamped = new ZClampedLabel(QString(2000, u'w'), 2);
    Column clampedColumn(clamped);
    EXPECT_EQ(clamped->width(), 240);
    EXPECT_LE(clamped->minimumSizeHint().width(), ZWrapAnywhereLabel::minimumTextWidth(clamped->fontMetrics()));
    EXPECT_EQ(clamped->text().count(u'\n'), 1);
}

// A long name on a button is cut with an ellipsis, the button beside it keeps its width.
TEST(ElidedButton, ALongNameGivesWayToTheButtonBesideIt)
{
    widget_test::design();
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    auto *name = new ZElidedButton(QStringLiteral("Terrace & ") + QString(2000, u'n'));
    auto *other = new QPushButton(QStringLiteral("Refresh"));
    layout->addWidget(name, 1);
    layout->addWidget(other);
    row.resize(400, 60);
    row.show();
    layout->activate();
    EXPECT_LE(row.minimumSizeHint().width(), 400);
    EXPECT_GE(other->width(), other->sizeHint().width());
    EXPECT_LE(name->geometry().right(), other->geometry().left());
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(name->text().startsWith(QStringLiteral("Terrace && ")));
    EXPECT_EQ(name->toolTip(), name->fullText());
    name->setFullText(QStringLiteral("A&B"));
    layout->activate();
    EXPECT_EQ(name->text(), QStringLiteral("A&&B"));
    EXPECT_TRUE(name->toolTip().isEmpty());
}

// Emoji draw in colour, from the colour emoji font the text falls back to (no empty boxes).
TEST(WrapAnywhereLabel, EmojiDrawInColour)
{
    widget_test::design();
    auto *label = new ZWrapAnywhereLabel(QString::fromUtf8("\xF0\x9F\x8D\x95\xF0\x9F\x98\x80")); // 🍕😀
    QFont font = label->font();
    font.setPixelSize(32);
    label->setFont(font);
    Column column(label, 200);
    const QImage image = label->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.hsvSaturation() > 80 && pixel.value() > 80)
                ++coloured;
        }
    }
    EXPECT_GT(coloured, 100);
}
