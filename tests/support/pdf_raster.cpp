/*
 * Passes the PDF to pdftoppm through a temporary folder and loads the resulting pictures in page
 * order. The folder goes away on return, so the pages are read into memory before that.
 */
#include "support/pdf_raster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace test_support {

QList<QImage> rasterizePdf(const QByteArray &pdf, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    QFile file(dir.filePath(QStringLiteral("in.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closing flushes buffered bytes to disk before the other process reads the file.
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                               file.fileName(), dir.filePath(QStringLiteral("page"))});
    // A program that cannot be started also fails the wait, so a missing pdftoppm gives an empty
    // list.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QStringList names = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    // pdftoppm pads the page numbers to the same width, so the names sort in page order.
    QList<QImage> pages;
    for (const QString &name : names)
        pages << QImage(dir.filePath(name));
    return pages;
}

} // namespace test_support
