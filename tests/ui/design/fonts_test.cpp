/*
 * Writes variants of one embedded font to a temporary folder and checks which of them
 * ZFonts::isShippedFile accepts as that font. The cases vary the length, one checksum byte, the
 * weight and the resource name in turn, and a path with no file behind it must be refused too.
 */
#include "ui/design/fonts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray resourceBytes(const QString &resource)
{
    QFile file(resource);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << resource.toStdString();
    return file.readAll();
}

TEST(ZFonts, AFileIsTheShippedOneOnlyWithItsSizeAndItsTableDirectory)
{
    const QString regular = QStringLiteral(":/fonts/Inter-Regular.otf");
    const QByteArray bytes = resourceBytes(regular);
    ASSERT_GT(bytes.size(), 1024);
    QByteArray otherChecksum = bytes;
    // The font header takes 12 bytes and the first table record opens with a 4-byte tag, so its
    // checksum starts at 12 + 4 = 16. Flipping one bit keeps the length equal.
    otherChecksum[16] = char(otherChecksum[16] ^ 1); // the first table's checksum in the directory
    struct Case {
        const char *what;
        QByteArray content;
        QString resource;
        bool same;
    };
    const Case cases[] = {
        {"the same bytes", bytes, regular, true},
        {"one byte more", bytes + '\0', regular, false},
        {"a table of another checksum", otherChecksum, regular, false},
        {"another shipped weight", resourceBytes(QStringLiteral(":/fonts/Inter-Bold.otf")), regular, false},
        {"the same bytes under a name not shipped", bytes, QStringLiteral(":/fonts/Other.otf"), false},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath(QStringLiteral("font.otf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.content), c.content.size());
        // Closing writes out what is still buffered, so the check below reads the whole content.
        file.close();
        EXPECT_EQ(ZFonts::isShippedFile(path, c.resource), c.same);
    }
    EXPECT_FALSE(ZFonts::isShippedFile(folder.filePath(QStringLiteral("missing.otf")), regular));
}

} // namespace
