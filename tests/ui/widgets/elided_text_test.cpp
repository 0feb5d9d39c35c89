#include "ui/widgets/elided_text.h"

#include "themed_test.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QTextBoundaryFinder>

namespace {

const QChar kEllipsis(0x2026);

QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Whether `shown` ends its text at a boundary between grapheme clusters of `text`.
bool endsBetweenClusters(const QString &text, const QString &shown)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    clusters.setPosition(shown.endsWith(kEllipsis) ? shown.size() - 1 : shown.size());
    return clusters.isAtBoundary();
}

} // namespace

// A text cut to a width is what Qt cuts it to, whatever its length: the same text for one that fits or ends within
// what is measured, and for a longer one the start that fits with an ellipsis, cut between grapheme clusters.
TEST(ElidedText, CutsLikeQtWhateverTheLengthOfTheText)
{
    widget_test::design();
    const QFontMetrics metrics(QLabel().font());
    const QString cook = QString::fromUtf8("\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x8D\xB3");
    QString marks = QStringLiteral("e");
    for (int i = 0; i < 500; ++i)
        marks += QChar(0x0301);
    struct Case {
        const char *name;
        QString text;
    };
    const Case cases[] = {
        {"short", QStringLiteral("Bistro am Markt")},
        {"one long word", QString(2000, u'w')},
        {"words", repeated(QStringLiteral("Lovely food "), 180)},
        {"emoji sequences", repeated(cook + QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"), 160)},
        {"combining marks", marks + QString(1400, u'm')},
    };
    for (const Case &c : cases) {
        for (const int width : {0, 1, 40, 180, 600}) {
            const QString shown = ZElidedText::elideRight(metrics, c.text, width);
            EXPECT_EQ(shown, metrics.elidedText(c.text, Qt::ElideRight, width)) << c.name << " at " << width;
            EXPECT_TRUE(endsBetweenClusters(c.text, shown)) << c.name << " at " << width;
        }
        EXPECT_EQ(ZElidedText::advance(metrics, c.text, 300), std::min(300, metrics.horizontalAdvance(c.text)))
            << c.name;
    }
    EXPECT_EQ(ZElidedText::elideRight(metrics, QStringLiteral("Bistro"), 4000), QStringLiteral("Bistro"));
}
