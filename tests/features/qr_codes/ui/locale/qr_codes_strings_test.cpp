#include "features/qr_codes/ui/locale/qr_codes_strings.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <utility>

// A text of another language that reads exactly as the English one is a text nobody translated, unless the
// language writes it the same way; those are listed here, each looked at.
TEST(QrCodesStrings, TextsThatReadAsTheEnglishAreTheLanguagesOwn)
{
    using enum ZQrCodesStrings;
    const QSet<std::pair<int, QString>> alike = {
        {int(tableAutoLabelPrefix), QStringLiteral("fr_FR")}, // "Table"
        {int(defaultTableNamePrefix), QStringLiteral("fr_FR")}, // "Table {n}"
        {int(qrDesignerPortrait), QStringLiteral("fr_FR")}, // "Portrait"
        {int(qrDesignerQrColor), QStringLiteral("es_ES")}, // "Color"
        {int(qrDesignerTextColor), QStringLiteral("es_ES")}, // "Color"
        {int(qrDesignerColorWarm), QStringLiteral("nl_NL")}, // "Warm"
        {int(qrDesignerColorWarm), QStringLiteral("de_DE")},
    };
    // Words and units many languages share.
    const QSet<int> shared = {int(qrDesignerMillimeterValue), int(exportSizeValue),      int(qrDesignerPointValue),
                              int(qrDesignerPercentValue),    int(qrDesignerFormat),     int(qrDesignerTextSection),
                              int(exportTextLabel),           int(qrDesignerColorBistro)};
    const int english = 4;
    for (int key = 0; key < ZTranslatableMixin<ZQrCodesStrings>::keyCount(); ++key) {
        const std::optional<ZLocalizedTexts> texts = zCatalogueTexts(static_cast<ZQrCodesStrings>(key));
        ASSERT_TRUE(texts.has_value()) << key;
        const QString en = QString::fromUtf8(texts->text(std::size_t(english)));
        for (int locale = 0; locale < int(ZLocalizedTexts::localeCount); ++locale) {
            const QString tag = QString::fromLatin1(ZLocalizedTexts::catalogueTags[std::size_t(locale)]);
            if (tag.startsWith(QLatin1String("en_")) || shared.contains(key) || alike.contains({key, tag}))
                continue;
            EXPECT_NE(QString::fromUtf8(texts->text(std::size_t(locale))), en)
                << "key " << key << " in " << tag.toStdString();
        }
    }
    EXPECT_EQ(QString::fromUtf8(zCatalogueTexts(downloadQR)->text(1)), QStringLiteral("Hent QR"));
    EXPECT_EQ(QString::fromUtf8(zCatalogueTexts(qrDesignerColorBrand)->text(1)), QStringLiteral("Profilblå"));
}

// A swatch of the card designer is named as a colour. The off-white one bears the English name of the template it
// comes from ("Table tent"); the other languages name the colour, not the stand that template prints.
TEST(QrCodesStrings, TheOffWhiteSwatchIsNamedAsAColourNotAsTheTableTent)
{
    using enum ZQrCodesStrings;
    const std::optional<ZLocalizedTexts> colour = zCatalogueTexts(qrDesignerColorTableTent);
    const std::optional<ZLocalizedTexts> stand = zCatalogueTexts(qrDesignerTemplateElegantTableTent);
    ASSERT_TRUE(colour.has_value() && stand.has_value());
    for (int locale = 0; locale < int(ZLocalizedTexts::localeCount); ++locale) {
        const QString tag = QString::fromLatin1(ZLocalizedTexts::catalogueTags[std::size_t(locale)]);
        if (tag.startsWith(QLatin1String("en_")))
            continue;
        const QString name = QString::fromUtf8(colour->text(std::size_t(locale)));
        EXPECT_FALSE(QString::fromUtf8(stand->text(std::size_t(locale))).contains(name, Qt::CaseInsensitive))
            << tag.toStdString() << " \"" << name.toStdString() << '"';
    }
}
