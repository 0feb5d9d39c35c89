/*
 * Compares the sizes a ZWrappedLabel asks for with those of a plain QLabel given the same text and
 * settings, so the expected numbers come from the toolkit and not from fixed pixel counts that
 * would vary with the installed fonts. One test changes text and font after sizes have been asked
 * for, which would expose a stale remembered size. The other runs a table of set-ups over a range
 * of widths.
 */
#include "ui/widgets/wrapped_label.h"

#include "themed_test.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>

#include <functional>
#include <vector>

// What it remembers follows the text and the font, and stays what the toolkit label measures.
TEST(WrappedLabel, ForgetsItsSizesWhenTextOrFontChange)
{
    widget_test::design();
    ZWrappedLabel label;
    label.setText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    // The height and the hint are asked for before anything changes, so a remembered value that is
    // not dropped would show up in the comparisons below.
    const int before = label.heightForWidth(120);
    const QSize hintBefore = label.sizeHint();
    label.setText(label.text() + QStringLiteral(" thirteen fourteen fifteen sixteen seventeen eighteen"));
    EXPECT_GT(label.heightForWidth(120), before);
    QFont larger = label.font();
    // A font sized in points reports a pixel size of -1, which cannot be doubled; 30 pixels are
    // used then.
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() * 2 : 30);
    // Measured anew with the longer text, so that the next difference comes from the font alone.
    const int longer = label.heightForWidth(120);
    label.setFont(larger);
    EXPECT_GT(label.heightForWidth(120), longer);
    EXPECT_NE(label.sizeHint(), hintBefore);
    // Built with the final text and font, the twin has no earlier sizes it could remember.
    QLabel twin(label.text());
    twin.setWordWrap(true);
    twin.setFont(larger);
    EXPECT_EQ(label.sizeHint(), twin.sizeHint());
    EXPECT_EQ(label.heightForWidth(90), twin.heightForWidth(90));
}

namespace {

struct LabelCase {
    const char *name;
    QString text;
    // Takes the base class, so the same function sets up both the label under test and its twin.
    std::function<void(QLabel &)> setUp;
};

} // namespace

// Measured from one shaping of its text, the label asks for the sizes the toolkit's label asks for, in every
// placement, at every width.
TEST(WrappedLabel, MeasuresAsTheToolkitLabel)
{
    widget_test::design();
    const QString paragraph =
        QStringLiteral("See new ratings, critical topics and recurring patterns as soon as guests respond.");
    const std::vector<LabelCase> cases = {
        {"paragraph", paragraph, [](QLabel &) {}},
        {"empty", QString(), [](QLabel &) {}},
        {"short", QStringLiteral("Email"), [](QLabel &) {}},
        {"centred", paragraph, [](QLabel &l) { l.setAlignment(Qt::AlignCenter); }},
        {"right and bottom", paragraph, [](QLabel &l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"margin and indent", paragraph,
         [](QLabel &l) {
             l.setMargin(5);
             l.setIndent(9);
             // Together these take 3 + 7 + 2 × 5 = 20 pixels from the width and 9 more for the
             // indent: at the tested width of 30 a single pixel is left for text.
             l.setContentsMargins(3, 4, 7, 2);
         }},
        {"frame", paragraph, [](QLabel &l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"bounded", paragraph,
         [](QLabel &l) {
             l.setMinimumWidth(90);
             // Of the widths below, 0, 30 and 75 lie under this range and 320, 480 and 900 above
             // it.
             l.setMaximumWidth(260);
         }},
        {"not wrapped", paragraph, [](QLabel &l) { l.setWordWrap(false); }},
        {"tabs and line feeds", QStringLiteral("Name:\tTable 5\nRating:\t4 of 5\n"), [](QLabel &) {}},
        {"right to left", QStringLiteral("שירות מהיר מאוד והאוכל היה טעים, נחזור שוב"), [](QLabel &) {}},
        {"larger font", paragraph,
         [](QLabel &l) {
             QFont font = l.font();
             font.setPixelSize(26);
             font.setBold(true);
             l.setFont(font);
         }},
        {"rich text", QStringLiteral("<b>Bold</b> and <i>italic</i> words that wrap"), [](QLabel &) {}},
        {"selectable", paragraph, [](QLabel &l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        // A text of length variants (as a guest's comment may hold): the first that fits is measured.
        {"length variants",
         QStringLiteral("Supercalifragilisticexpialidocious ") + paragraph + QChar(0x9c) + QStringLiteral("Short"),
         [](QLabel &) {}},
        {"justified", paragraph, [](QLabel &l) { l.setAlignment(Qt::AlignJustify); }},
    };
    for (const LabelCase &c : cases) {
        ZWrappedLabel label;
        QLabel twin;
        for (QLabel *l : {static_cast<QLabel *>(&label), &twin}) {
            // Wrapping is switched on before the case's own set-up, so that the "not wrapped" case
            // can switch it off again.
            l->setWordWrap(true);
            l->setText(c.text);
            c.setUp(*l);
        }
        for (int width : {0, 30, 75, 140, 213, 320, 480, 900}) {
            EXPECT_EQ(label.heightForWidth(width), twin.heightForWidth(width)) << c.name << " at " << width;
        }
        // Asked for after the heights, so a hint that depended on the last width measured would
        // differ from the twin's.
        EXPECT_EQ(label.sizeHint(), twin.sizeHint()) << c.name;
        EXPECT_EQ(label.minimumSizeHint(), twin.minimumSizeHint()) << c.name;
    }
}
