/*
 * The expected rectangles come from `QFontMetrics` at run time, so no measured number is written
 * down here. `ZShapedText::handles` decides which texts and flags the class takes on, and for
 * those `boundingRect` must equal the toolkit's answer exactly. One object is reused for all texts
 * and widths of a font, so shaping left over from an earlier call would show as a mismatch. The
 * last test watches `charactersKept`, a count shared by all instances, while many of them are
 * alive.
 */
#include "ui/widgets/shaped_text.h"

#include "themed_test.h"
#include "ui/design/fonts.h"
#include "ui/design/text_style.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <memory>
#include <vector>

namespace {

struct Case {
    const char *name;
    QString text;
    int flags;
};

// Every row must be accepted by `handles`, which is asserted before measuring. A text or flag that
// the class leaves to the metrics belongs in the test of refusals instead.
std::vector<Case> cases()
{
    const QString paragraph = QStringLiteral(
        "Collect honest feedback directly at the table, spot recurring issues earlier and keep QR codes, tables "
        "and trends in one place.");
    // Kept as an int because `QFontMetrics::boundingRect` takes alignment and text flags combined
    // in one int.
    const int wrap = Qt::TextWordWrap;
    return {
        {"empty", QString(), wrap},
        {"one word", QStringLiteral("Feedback"), wrap},
        {"paragraph", paragraph, wrap | Qt::AlignLeft | Qt::AlignTop},
        {"paragraph right and bottom", paragraph, wrap | Qt::AlignRight | Qt::AlignBottom},
        {"paragraph centred", paragraph, wrap | Qt::AlignHCenter | Qt::AlignVCenter},
        {"without wrapping", paragraph, Qt::AlignLeft},
        {"trailing spaces", QStringLiteral("Table 5   "), Qt::AlignLeft},
        {"trailing spaces wrapped", QStringLiteral("Table 5    and more   "), wrap},
        {"line feeds and returns", QStringLiteral("First line\nsecond line\r\nthird\n\n"), wrap},
        {"one line", QStringLiteral("First line\nsecond line"), Qt::TextSingleLine},
        {"tabs expanded", QStringLiteral("Name\tTable\tRating"), Qt::AlignLeft | Qt::TextExpandTabs | wrap},
        {"tabs right aligned", QStringLiteral("Name\tTable\tRating"), Qt::AlignRight | Qt::TextExpandTabs | wrap},
        {"wrap anywhere", QStringLiteral("https://quenlar.com/feedback/8d7f2c1e-0b6a-4c1f-9d2e-3f4a5b6c7d8e"),
         Qt::TextWrapAnywhere},
        {"long word", QStringLiteral("Supercalifragilisticexpialidocious is long"), wrap},
        {"right to left", QStringLiteral("שירות מהיר מאוד והאוכל היה טעים, נחזור שוב"), wrap},
        {"mixed directions", QStringLiteral("Table 5: שירות מהיר and كان الطعام لذيذا"), wrap | Qt::AlignRight},
        {"emoji", QStringLiteral("Great food 👍🏽 and service 👨‍👩‍👧 again"), wrap},
        {"cjk", QStringLiteral("服务很快，食物很好吃，我们还会再来的。"), wrap},
        {"marks", QStringLiteral("Crème brûlée, naïve café, Ångström"), wrap},
    };
}

} // namespace

// Measured at every width, a text shaped once takes the rectangle the font metrics give it, for every kind of
// text and placement, also after it was measured at other widths and after a change of text or font.
TEST(ShapedText, MeasuresAsTheFontMetricsAtEveryWidth)
{
    widget_test::design();
    // Asserted and not merely expected: without the loaded family Qt would silently substitute
    // another font, and the comparison would no longer cover Inter.
    ASSERT_TRUE(ZFonts::ensureLoaded());
    // Inter with letter spacing, as the themes use it, and the toolkit's default font.
    const QFont body = ZTextStyle{.size = 14, .weight = 400, .letterSpacing = 0.25}.font(ZFonts::interFamily());
    const QFont title = ZTextStyle{.size = 24, .weight = 700}.font(ZFonts::interFamily());
    for (const QFont &font : {body, title, QFont()}) {
        const QFontMetrics metrics(font);
        // Lives across all texts and widths of this font, so each call after the first finds the
        // state left by the one before.
        ZShapedText shaped;
        for (const Case &c : cases()) {
            ASSERT_TRUE(ZShapedText::handles(c.text, c.flags)) << c.name;
            // Wider and narrower again, as layouts ask.
            for (int width : {0, 1, 17, 40, 83, 120, 199, 260, 431, 700, 2000, 431, 120, 1, 260, 40}) {
                // Both sides get the same height of 2000, because bottom and centre alignment
                // place the rectangle within it. Width 0 is the edge where nothing fits, and the
                // widths after 2000 repeat earlier ones to catch a result that depends on the
                // order of calls.
                EXPECT_EQ(shaped.boundingRect(font, width, 2000, c.flags, c.text),
                          metrics.boundingRect(0, 0, width, 2000, c.flags, c.text))
                    << c.name << " at " << width << " in " << qPrintable(font.toString());
            }
        }
    }
}

TEST(ShapedText, LeavesMnemonicsLengthVariantsAndJustifiedLinesToTheMetrics)
{
    EXPECT_FALSE(ZShapedText::handles(QStringLiteral("&Save"), Qt::TextShowMnemonic));
    EXPECT_FALSE(ZShapedText::handles(QStringLiteral("&Save"), Qt::TextHideMnemonic));
    EXPECT_FALSE(ZShapedText::handles(QStringLiteral("a b c"), Qt::AlignJustify | Qt::TextWordWrap));
    // U+009C is Qt's separator between longer and shorter variants of one text, from which the
    // toolkit picks by the room available.
    EXPECT_FALSE(ZShapedText::handles(QStringLiteral("long") + QChar(0x9c) + QStringLiteral("short"), 0));
    // An ampersand alone is no reason to refuse: without a mnemonic flag it is an ordinary
    // character.
    EXPECT_TRUE(ZShapedText::handles(QStringLiteral("Fish & chips"), Qt::TextWordWrap));
}

// Many texts measured keep no more than the bound shaped; one let go is shaped again and measures as before.
TEST(ShapedText, KeepsABoundedNumberOfCharactersShaped)
{
    widget_test::design();
    const QFont font;
    const QFontMetrics metrics(font);
    // The count is static, so the test compares with this starting value at the end and does not
    // assume zero.
    const qsizetype before = ZShapedText::charactersKept();
    const QString text = QString(QStringLiteral("table feedback rating ")).repeated(500); // 11,000 characters
    // Enough texts for about twice the bound, rounded down to whole texts. Keeping them all shaped
    // would break the limit, so some must be let go along the way.
    const qsizetype count = 2 * ZShapedText::kCharactersKept / text.size();
    std::vector<std::unique_ptr<ZShapedText>> texts;
    for (qsizetype i = 0; i < count; ++i) {
        // All objects stay alive until the `clear` below, so the count can stay within the bound
        // only by dropping shaping, not through destruction. The pointers also keep each object in
        // place while the vector grows.
        texts.push_back(std::make_unique<ZShapedText>());
        texts.back()->boundingRect(font, 300, 2000, Qt::TextWordWrap, text);
        EXPECT_LE(ZShapedText::charactersKept(), ZShapedText::kCharactersKept);
    }
    // The first one let its shaping go long ago.
    EXPECT_EQ(texts.front()->boundingRect(font, 250, 2000, Qt::TextWordWrap, text),
              metrics.boundingRect(0, 0, 250, 2000, Qt::TextWordWrap, text));
    texts.clear();
    // Destroying the objects must give their characters back, or the shared count would creep up
    // over the life of the program.
    EXPECT_EQ(ZShapedText::charactersKept(), before);
}
