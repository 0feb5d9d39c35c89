/*
 * Checks the two naming helpers of an export: the next "Design N" name drawn from the names
 * already there, and file names kept apart within one export. The second helper records each name
 * it hands out in the caller's set, so the calls in that test build on one another and their order
 * matters.
 */
#include "features/qr_codes/domain/qr_export_naming.h"

#include <gtest/gtest.h>

TEST(QrExportNaming, SuggestsTheNextDesignNumberWithoutOverflow)
{
    // In the second row only 3 and 7 count, which gives 8: extra blanks are tolerated, lower case
    // and other text are not. The largest 64-bit number has no successor, so it is passed over.
    const struct {
        QStringList names;
        const char *want;
    } cases[] = {
        {{}, "Design 1"},
        {{"Design 3", " Design  7 ", "design 9", "Design 12a", "My Design 40"}, "Design 8"},
        {{"Design 9223372036854775807", "Design 2"}, "Design 3"},
        {{"Design 99999999999999999999"}, "Design 1"},
        {{"Design 9223372036854775806"}, "Design 9223372036854775807"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZQrExportNaming::nextGeneratedDesignName(c.names), QString::fromUtf8(c.want)) << c.want;
}

TEST(QrExportNaming, MakesFileNamesUniqueWithinOneExport)
{
    QSet<QString> used;
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("table_qr.png"), used), QStringLiteral("table_qr.png"));
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("table_qr.png"), used), QStringLiteral("table_qr-2.png"));
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("table_qr.png"), used), QStringLiteral("table_qr-3.png"));
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("Table_qr.png"), used), QStringLiteral("Table_qr.png"));
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("readme"), used), QStringLiteral("readme"));
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("readme"), used), QStringLiteral("readme-2"));
    // A suffix already in the set is skipped: a-2.png is taken, so the second a.png becomes
    // a-3.png.
    used.insert(QStringLiteral("a-2.png"));
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("a.png"), used), QStringLiteral("a.png"));
    EXPECT_EQ(ZQrExportNaming::uniqueFileName(QStringLiteral("a.png"), used), QStringLiteral("a-3.png"));
}
