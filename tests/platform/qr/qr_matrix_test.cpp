/*
 * Checks the QR encoder through its public matrix: the version chosen for a payload, the role and
 * colour of single modules, and the payload sizes at which encoding is refused.
 */
#include "platform/errors/z_exception.h"
#include "platform/qr/qr_matrix.h"

#include <gtest/gtest.h>

TEST(QrMatrix, EncodesAtTheSmallestVersionAndFindsItsAlignmentPatterns)
{
    const ZQrMatrix small = ZQrMatrix::encode("https://q.test/1", ZQrErrorCorrection::low);
    EXPECT_EQ(small.version(), 1);
    EXPECT_EQ(small.size(), 21);
    EXPECT_TRUE(small.alignmentPatterns().isEmpty());
    EXPECT_EQ(small.role(0, 0), ZQrModuleRole::finder);
    EXPECT_EQ(small.role(10, 6), ZQrModuleRole::timing);

    // 140 bytes at level L need version 7: alignment centres in rows and columns 6, 22 and 38, of which the three
    // that fall on finder patterns are left out.
    const ZQrMatrix seven = ZQrMatrix::encode(QByteArray(140, 'a'), ZQrErrorCorrection::low);
    EXPECT_EQ(seven.version(), 7);
    EXPECT_EQ(seven.size(), 45);
    // Each point is the top left corner of a 5 by 5 pattern, two modules before its centre, so the
    // centre (22, 6) appears here as {20, 4}.
    EXPECT_EQ(seven.alignmentPatterns(), (QList<QPoint>{{20, 4}, {4, 20}, {20, 20}, {36, 20}, {20, 36}, {36, 36}}));
    EXPECT_EQ(seven.role(22, 6), ZQrModuleRole::alignment) << "an alignment pattern on the timing row";
    EXPECT_TRUE(seven.isDark(22, 22));
    EXPECT_FALSE(seven.isDark(21, 22));
}

TEST(QrMatrix, RefusesDataThatNoSymbolHolds)
{
    EXPECT_THROW(ZQrMatrix::encode(QByteArray(), ZQrErrorCorrection::high), ZArgumentError);
    // At level H the largest symbol, version 40, holds 1273 bytes, so one byte more must throw.
    EXPECT_NO_THROW(ZQrMatrix::encode(QByteArray(1273, 'a'), ZQrErrorCorrection::high));
    EXPECT_THROW(ZQrMatrix::encode(QByteArray(1274, 'a'), ZQrErrorCorrection::high), ZArgumentError);
}
