/*
 * Decodes a PNG held in memory into an image from ZHeap::imageOfItsOwn and follows the address of
 * its pixels. The reader has to fill that block rather than replace it, and on glibc the block's
 * page has to leave the process with the last copy of the image.
 */
#include "platform/app/heap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <cerrno>
#include <cstdint>

#ifdef __GLIBC__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#ifdef __GLIBC__
// Whether the page of `address` is mapped in this process.
bool mapped(const uchar *address)
{
    // Rounds down to the start of the page, because mincore refuses an unaligned address. With
    // pages of 4096 bytes, 0x12345 becomes 0x12000.
    const auto page = std::uintptr_t(address) & ~std::uintptr_t(::sysconf(_SC_PAGESIZE) - 1);
    unsigned char resident = 0;
    errno = 0;
    return ::mincore(reinterpret_cast<void *>(page), 1, &resident) == 0 || errno != ENOMEM;
}
#endif

TEST(ZHeap, AnImageOfItsOwnIsReadIntoAndGivesItsBlockBackWithItsLastCopy)
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 40));
    QByteArray png;
    {
        QBuffer out(&png);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(picture.save(&out, "PNG"));
    }
    QBuffer in(&png);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QImageReader reader(&in, "png");
    QImage image = ZHeap::imageOfItsOwn(reader.size(), reader.imageFormat());
    // Uses constBits because bits() could detach and change the address being followed.
    const uchar *block = image.constBits();
    ASSERT_TRUE(reader.read(&image));
    EXPECT_EQ(image.constBits(), block) << "the reader wrote into the image's own block";
    EXPECT_EQ(image, picture);
#ifdef __GLIBC__
    QImage copy = image;
    image = QImage();
    EXPECT_TRUE(mapped(block)) << "a copy still holds the block";
    copy = QImage();
    EXPECT_FALSE(mapped(block));
#endif
}

TEST(ZHeap, AnImageOfItsOwnOfNoSizeIsNull) { EXPECT_TRUE(ZHeap::imageOfItsOwn({}, QImage::Format_ARGB32).isNull()); }

} // namespace
