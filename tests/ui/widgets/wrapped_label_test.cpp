#include "ui/widgets/wrapped_label.h"

#include "themed_test.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QString>

// What it remembers follows the text and the font, and stays what the toolkit label measures.
TEST(WrappedLabel, ForgetsItsSizesWhenTextOrFontChange)
{
    widget_test::design();
    ZWrappedLabel label;
    label.setText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    const int before = label.heightForWidth(120);
    const QSize hintBefore = label.sizeHint();
    label.setText(label.text() + QStringLiteral(" thirteen fourteen fifteen sixteen seventeen eighteen"));
    EXPECT_GT(label.heightForWidth(120), before);
    QFont larger = label.font();
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() * 2 : 30);
    const int longer = label.heightForWidth(120);
    label.setFont(larger);
    EXPECT_GT(label.heightForWidth(120), longer);
    EXPECT_NE(label.sizeHint(), hintBefore);
    QLabel twin(label.text());
    twin.setWordWrap(true);
    twin.setFont(larger);
    EXPECT_EQ(label.sizeHint(), twin.sizeHint());
    EXPECT_EQ(label.heightForWidth(90), twin.heightForWidth(90));
}
