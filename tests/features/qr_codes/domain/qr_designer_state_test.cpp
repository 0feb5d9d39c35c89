/*
 * Exercises the state behind the card designer without any widgets. Opening copies a design into
 * editable controls, setters and templates change those controls, and currentDesign() and
 * currentOptions() put them together again. Several rules run through the tests: frame and code
 * size push each other, the restaurant's logo replaces the design's, and a change by the owner
 * keeps later offered designs out. Saved records are handed in from outside, and the state only
 * tracks which one is selected.
 */
#include "features/qr_codes/domain/qr_designer_state.h"

#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/translatable_mixin.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QString kLogo = QStringLiteral("https://cdn.example.test/logo.png");

ZQrCodeExportOptions optionsWith(const ZQrCodeDesign &design, int copies = 1,
                                 ZQrCodeExportTextPosition caption = ZQrCodeExportTextPosition::bottom)
{
    return ZQrCodeExportOptions(false, {}, caption, false, 60, copies, design);
}

ZQrDesignerState::Context context(int tables = 1, bool copies = true, std::optional<QString> logo = std::nullopt)
{
    return {.tableLabel = QStringLiteral("Table 1"),
            .tableCount = tables,
            .restaurantName = QStringLiteral("Bistro"),
            .restaurantLogoUrl = std::move(logo),
            .allowCopies = copies};
}

ZQrDesignerState opened(const ZQrCodeTemplate &from, ZQrDesignerState::Context ctx = context())
{
    return ZQrDesignerState(optionsWith(from.toDesign()), std::move(ctx));
}

// The id goes into both the record and its design, so the two agree; both times are the same fixed
// instant.
ZQrCodeDesignRecord record(const QString &id, const QString &name, bool isDefault, const ZQrCodeDesign &design)
{
    const ZInstant at = ZInstant::parse(QStringLiteral("2026-01-01T00:00:00Z"));
    return ZQrCodeDesignRecord(id, QStringLiteral("r1"), name, design.copyWith({.id = id}), isDefault, at, at);
}

class QrDesignerStateTest : public ::testing::Test {
protected:
    // The locale is a process-wide singleton, so it is set before each test; the localised
    // headline expected below is the English one.
    void SetUp() override
    {
        ZLocaleState::instance().setLocale(ZAppLocale(QStringLiteral("en"), QStringLiteral("US")));
    }
};

TEST_F(QrDesignerStateTest, OpeningLoadsTheDesignIntoTheControls)
{
    // Copies are clamped; the frame does not grow on opening.
    EXPECT_EQ(ZQrDesignerState(optionsWith(ZQrCodeTemplate::classicSafe().toDesign(), 0), context()).copyCount(), 1);
    EXPECT_EQ(ZQrDesignerState(optionsWith(ZQrCodeTemplate::classicSafe().toDesign(), 250), context()).copyCount(),
              100);

    // A table block without a headline: an empty headline on the caption's side; typing adds a bold headline block
    // after the design's own blocks.
    ZQrDesignerState state(optionsWith(ZQrCodeTemplate::classicSafe().toDesign(), 1, ZQrCodeExportTextPosition::left),
                           context());
    EXPECT_EQ(state.headlineText(), QString());
    EXPECT_EQ(state.textPosition(), ZQrCodeExportTextPosition::left);
    EXPECT_TRUE(state.showTableName());
    EXPECT_EQ(state.textFontSizePt(), 14);
    state.setHeadlineText(QStringLiteral("  Welcome  "));
    const QList<ZQrTextBlock> blocks = state.currentDesign().textBlocks();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].id(), QStringLiteral("table"));
    EXPECT_EQ(blocks[1].id(), QStringLiteral("headline"));
    EXPECT_EQ(blocks[1].text(), QStringLiteral("Welcome"));
    EXPECT_EQ(blocks[1].fontWeight(), 700);
    EXPECT_EQ(blocks[1].position(), ZQrTextPosition::left);
    const ZQrCodeExportOptions options = state.currentOptions();
    EXPECT_TRUE(options.showText());
    EXPECT_EQ(options.text(), QStringLiteral("Welcome"));
    EXPECT_TRUE(state.hasEditedHeadline());

    // The headline is bounded by code points, a surrogate pair counting once.
    state.setHeadlineText(QString(130, QLatin1Char('x')));
    // For these plain letters size() equals the number of code points. A character outside the
    // basic plane takes two units of size() but only one of the 120.
    EXPECT_EQ(state.headlineText().size(), 120);
}

TEST_F(QrDesignerStateTest, TheRestaurantLogoIsTheOnlyLogoAndBackgroundsAreUnified)
{
    const ZQrCodeDesign foreign = ZQrCodeTemplate::smoothBrand().toDesign().copyWith(
        {.cardBackgroundColor = 0xFFFFFBEB, .logoUrl = QStringLiteral("https://elsewhere.test/x.png")});
    ZQrDesignerState without(optionsWith(foreign), context());
    without.applyDesign(foreign);
    EXPECT_EQ(without.currentDesign().logoUrl(), std::nullopt);
    // With no restaurant logo the scale drops to 0 as well, although Smooth Brand has 0.18;
    // keeping it would reserve room for a logo that is not there.
    EXPECT_EQ(without.currentDesign().qrStyle().logoScale(), 0);
    EXPECT_EQ(without.currentDesign().qrStyle().backgroundColor(), 0xFFFFFBEBu);

    ZQrDesignerState with = opened(ZQrCodeTemplate::classicSafe(), context(1, true, QStringLiteral("  ") + kLogo));
    EXPECT_EQ(with.currentDesign().logoUrl(), kLogo);
    // The link is kept even at scale 0, so that a template chosen later can show the logo at its
    // own scale, as Smooth Brand does with 0.18.
    EXPECT_EQ(with.currentDesign().qrStyle().logoScale(), 0);
    with.selectTemplate(ZQrCodeTemplate::smoothBrand());
    EXPECT_EQ(with.currentDesign().qrStyle().logoScale(), 0.18);

    // Stripping before a save removes only the restaurant's own logo.
    EXPECT_EQ(
        ZQrDesignerState::withoutInjectedRestaurantLogo(with.currentDesign(), kLogo + QStringLiteral(" ")).logoUrl(),
        std::nullopt);
    // A link that differs from the restaurant's stays, and a blank restaurant link matches
    // nothing.
    EXPECT_EQ(ZQrDesignerState::withoutInjectedRestaurantLogo(foreign, kLogo).logoUrl(), foreign.logoUrl());
    EXPECT_EQ(ZQrDesignerState::withoutInjectedRestaurantLogo(with.currentDesign(), QStringLiteral(" ")).logoUrl(),
              kLogo);
}

TEST_F(QrDesignerStateTest, TheFrameGrowsForTheQrCodeAndTheQrCodeShrinksWithTheFrame)
{
    ZQrDesignerState classic = opened(ZQrCodeTemplate::classicSafe());
    classic.setQrSizeMm(100);
    // 100 mm of code and 8 mm of padding on both sides make 116.
    EXPECT_DOUBLE_EQ(classic.frameWidthMm(), 116);
    // The height has to hold the table name on top of those 116 mm, and text height depends on the
    // font at hand, so only a range is checked.
    EXPECT_GT(classic.frameHeightMm(), 121);
    EXPECT_LT(classic.frameHeightMm(), 135);
    const double grownHeight = classic.frameHeightMm();
    // Growth goes one way: a smaller code does not pull the frame back in.
    classic.setQrSizeMm(40);
    EXPECT_DOUBLE_EQ(classic.frameWidthMm(), 116);
    EXPECT_DOUBLE_EQ(classic.frameHeightMm(), grownHeight);

    ZQrDesignerState smooth = opened(ZQrCodeTemplate::smoothBrand());
    smooth.setFrameWidthMm(60);
    // 60 mm less 16 leaves 44. At 50 mm the same sum gives 34, which is raised to the smallest
    // code size, 35.
    EXPECT_DOUBLE_EQ(smooth.qrSizeMm(), 44);
    smooth.setFrameWidthMm(50);
    EXPECT_DOUBLE_EQ(smooth.qrSizeMm(), 35);
    EXPECT_TRUE(smooth.hasUserChangedDesign());

    // Larger text pushes the frame out too; a colour does not.
    ZQrDesignerState text = opened(ZQrCodeTemplate::classicSafe());
    // Text beside the code takes up width, so a long headline on the right has to widen the frame
    // beyond its 80 mm.
    text.setTextPosition(ZQrCodeExportTextPosition::right);
    text.setHeadlineText(QStringLiteral("A rather long welcome for the guests"));
    EXPECT_GT(text.frameWidthMm(), 80);
    const QSizeF before(text.frameWidthMm(), text.frameHeightMm());
    text.setTextColor(0xFF155EEF);
    EXPECT_EQ(QSizeF(text.frameWidthMm(), text.frameHeightMm()), before);
}

struct LandscapeCase {
    double width, height;
    bool landscape;
    double expectedWidth, expectedHeight;
};

// GoogleTest finds this overload and uses it to show the parameter in its output; without it the
// struct would be printed as raw bytes.
void PrintTo(const LandscapeCase &c, std::ostream *os)
{
    *os << c.width << "x" << c.height << (c.landscape ? " landscape" : " portrait");
}

class QrDesignerLandscapeTest : public ::testing::TestWithParam<LandscapeCase> {};

TEST_P(QrDesignerLandscapeTest, SwapsOrNudgesTheFrame)
{
    const LandscapeCase &c = GetParam();
    // Minimal Sticker has no text blocks, so no text pushes the frame out and the sizes come from
    // the orientation alone.
    const ZQrCodeDesign design =
        ZQrCodeTemplate::minimalSticker().toDesign().copyWith({.frameWidthMm = c.width, .frameHeightMm = c.height});
    ZQrDesignerState state(optionsWith(design), context());
    state.setLandscape(c.landscape);
    EXPECT_DOUBLE_EQ(state.frameWidthMm(), c.expectedWidth);
    EXPECT_DOUBLE_EQ(state.frameHeightMm(), c.expectedHeight);
    // The expected flag comes from the sizes: a request that leaves the frame as it is must not
    // count as the owner's change.
    EXPECT_EQ(state.hasUserChangedDesign(), c.width != c.expectedWidth || c.height != c.expectedHeight);
}

// A frame lying the wrong way is swapped. A square one has no longer side, so landscape nudges it
// by 1 mm: 80 x 80 becomes 81 x 80. At 160 x 160 the width cannot grow further, so the height
// gives way to 159. In the last two cases there is nothing to do.
INSTANTIATE_TEST_SUITE_P(Orientations, QrDesignerLandscapeTest,
                         ::testing::Values(LandscapeCase{90, 130, true, 130, 90},
                                           LandscapeCase{130, 90, false, 90, 130}, LandscapeCase{80, 80, true, 81, 80},
                                           LandscapeCase{160, 160, true, 160, 159},
                                           LandscapeCase{80, 80, false, 80, 80},
                                           LandscapeCase{130, 90, true, 130, 90}));

TEST_F(QrDesignerStateTest, TemplatesReplaceTheSettingsButATypedHeadlineStays)
{
    ZQrDesignerState state = opened(ZQrCodeTemplate::classicSafe());
    state.selectTemplate(ZQrCodeTemplate::minimalSticker());
    EXPECT_FALSE(state.showTableName());
    EXPECT_DOUBLE_EQ(state.frameWidthMm(), 60);
    EXPECT_DOUBLE_EQ(state.frameHeightMm(), 60);

    // An untyped headline takes the template's localized one, or is cleared.
    state.selectTemplate(ZQrCodeTemplate::dotsBistro());
    EXPECT_EQ(state.headlineText(), QStringLiteral("How was your visit?"));
    state.selectTemplate(ZQrCodeTemplate::classicSafe());
    EXPECT_EQ(state.headlineText(), QString());

    // Typing marks the headline as the owner's, and from here on templates leave it alone.
    state.setHeadlineText(QStringLiteral("Our own words"));
    state.selectTemplate(ZQrCodeTemplate::elegantTableTent());
    EXPECT_EQ(state.headlineText(), QStringLiteral("Our own words"));
    state.setQrSizeMm(80);
    // Choosing the template that is already selected loads its values again, which takes the code
    // from 80 back to 54.
    state.selectTemplate(ZQrCodeTemplate::elegantTableTent());
    EXPECT_DOUBLE_EQ(state.qrSizeMm(), 54);
    EXPECT_EQ(state.headlineText(), QStringLiteral("Our own words"));
}

TEST_F(QrDesignerStateTest, ANewInitialDesignIsTakenOnlyBeforeTheOwnersFirstChange)
{
    ZQrDesignerState state = opened(ZQrCodeTemplate::classicSafe());
    // Offering the design that is already loaded is refused too, though nothing was edited; true
    // is returned when the offered design is taken over.
    EXPECT_FALSE(state.offerInitialDesign(ZQrCodeTemplate::classicSafe().toDesign()));
    EXPECT_TRUE(state.offerInitialDesign(ZQrCodeTemplate::dotsBistro().toDesign()));
    EXPECT_EQ(state.selectedDesign().templateId(), QStringLiteral("dots-bistro"));
    EXPECT_FALSE(state.hasUserChangedDesign());
    // A single toggle counts as the first change and closes the state to later offers.
    state.setShowBorder(false);
    EXPECT_FALSE(state.offerInitialDesign(ZQrCodeTemplate::smoothBrand().toDesign()));
    EXPECT_EQ(state.selectedDesign().templateId(), QStringLiteral("dots-bistro"));
}

TEST_F(QrDesignerStateTest, PagesAndScanWarningsFollowTheDesign)
{
    ZQrDesignerState state = opened(ZQrCodeTemplate::classicSafe(), context(3, true));
    state.setCopyCount(5);
    // 3 tables with 5 copies each give 15 cards; at 4 to a page that is three full pages and one
    // with 3 cards.
    EXPECT_EQ(state.cardCount(), 15);
    EXPECT_EQ(state.pageLayout().cardsPerPage(), 4);
    EXPECT_EQ(state.pageCount(), 4);
    EXPECT_FALSE(state.hasUserChangedDesign());
    // Without copies there is one card for each table.
    EXPECT_EQ(opened(ZQrCodeTemplate::classicSafe(), context(3, false)).cardCount(), 3);

    EXPECT_TRUE(state.scanWarnings().isEmpty());
    // The card colour also becomes the code's background, so black modules end up on a nearly
    // black ground.
    state.updateBackgroundColor(0xFF111827);
    ASSERT_EQ(state.scanWarnings().size(), 1);
    EXPECT_EQ(state.scanWarnings().first().code, ZQrScanWarningCode::lowContrast);
    state.updateBackgroundColor(0xFFFFFFFF);
    EXPECT_TRUE(state.scanWarnings().isEmpty());

    ZQrDesignerState logo = opened(ZQrCodeTemplate::smoothBrand(), context(1, false, kLogo));
    // A black foreground removes the gradient's contrast warning, so only the logo is left to warn
    // about, and its 0.18 is within the limit of 0.2.
    logo.updateQrStyle(
        [](const ZQrStyle &style) { return style.copyWith({.foreground = ZQrBrush::solid(0xFF000000)}); });
    EXPECT_TRUE(logo.scanWarnings().isEmpty());
    logo.updateQrStyle([](const ZQrStyle &style) { return style.copyWith({.logoScale = 0.25}); });
    ASSERT_EQ(logo.scanWarnings().size(), 1);
    EXPECT_EQ(logo.scanWarnings().first().code, ZQrScanWarningCode::logoTooLarge);

    // Texts that leave the code of one of the tables' cards too small to scan are warned of before the export
    // refuses that card: the frame grows for the first table's name only.
    QList<ZQrTextBlock> lines;
    for (int i = 0; i < 3; ++i)
        lines << ZQrTextBlock(QStringLiteral("t%1").arg(i), QStringLiteral("{tableName}"), ZQrTextPosition::top, true,
                              28, 700, 0xFF000000);
    const ZQrCodeDesign crowded = ZQrCodeTemplate::classicSafe().toDesign().copyWith({.textBlocks = lines});
    ZQrDesignerState::Context several = context(2, false);
    EXPECT_TRUE(ZQrDesignerState(optionsWith(crowded), several).scanWarnings().isEmpty());
    // The first table's label is still "Table 1", so the frame fits the short name, while three 28
    // pt lines of 150 characters each have to go into the same card.
    several.longestTableLabel = QStringLiteral("The long table by the window of the winter garden ").repeated(3);
    const QList<ZQrScanWarning> warned = ZQrDesignerState(optionsWith(crowded), several).scanWarnings();
    ASSERT_EQ(warned.size(), 1);
    EXPECT_EQ(warned.first().code, ZQrScanWarningCode::qrTooSmall);
}

TEST_F(QrDesignerStateTest, SavedDesignsAreNamedSelectedAndReplacedWhenDeleted)
{
    const ZQrCodeDesign base = ZQrCodeTemplate::classicSafe().toDesign();
    const auto names = [&](QStringList list) {
        QList<ZQrCodeDesignRecord> records;
        for (int i = 0; i < list.size(); ++i)
            records.append(record(QString::number(i), list[i], false, base));
        return ZQrDesignerState::nextGeneratedDesignName(records);
    };
    // The next number is one above the highest, not the first free one: " Design 10 " is read
    // without its spaces and gives 11.
    EXPECT_EQ(names({"Design 2", " Design 10 ", "design 4", "Design 5a", "My Design 7"}), QStringLiteral("Design 11"));
    EXPECT_EQ(names({}), QStringLiteral("Design 1"));
    // The first number is the largest signed 64-bit value, so adding 1 would overflow, and the
    // second does not fit at all. Both are passed over, and 3 gives 4.
    EXPECT_EQ(names({"Design 9223372036854775807", "Design 99999999999999999999", "Design 3"}),
              QStringLiteral("Design 4"));
    // A name of blanks falls back to the name the template gave its design.
    EXPECT_EQ(ZQrDesignerState::savedDesignLabel(
                  record("x", QStringLiteral("  "), false, ZQrCodeTemplate::smoothBrand().toDesign())),
              QStringLiteral("Smooth Brand"));

    const ZQrCodeDesignRecord plain = record("a", "Plain", false, ZQrCodeTemplate::dotsBistro().toDesign());
    const ZQrCodeDesignRecord house = record("b", "House", true, ZQrCodeTemplate::elegantTableTent().toDesign());
    const ZQrCodeDesignRecord last = record("c", "Last", false, ZQrCodeTemplate::minimalSticker().toDesign());
    // House is the default record but not the first one, so the choice after a deletion can be
    // told from simply taking the first.
    ZQrDesignerState state(optionsWith(base), context(), {plain, house, last});
    state.selectSavedDesign(last);
    EXPECT_EQ(state.selectedSavedDesignId(), QStringLiteral("c"));
    // Deleting another design changes nothing; deleting the selected one applies the default record.
    state.savedDesignDeleted(plain);
    EXPECT_EQ(state.selectedSavedDesignId(), QStringLiteral("c"));
    state.savedDesignDeleted(last);
    EXPECT_EQ(state.selectedSavedDesignId(), QStringLiteral("b"));
    EXPECT_EQ(state.selectedDesign().templateId(), QStringLiteral("elegant-table-tent"));
    // Without other records the built-in default design follows, and no saved design is selected.
    state.setSavedDesigns({house});
    state.savedDesignDeleted(house);
    EXPECT_EQ(state.selectedSavedDesignId(), std::nullopt);
    EXPECT_EQ(state.selectedDesign().templateId(), QStringLiteral("classic-safe"));

    // A saved design becomes the selection while the controls keep their values.
    ZQrDesignerState saving(optionsWith(base), context());
    saving.setQrSizeMm(70);
    // The record is made from the current design, so record and controls agree on 70 mm and
    // nothing has to be loaded back.
    saving.designSaved(record("n", "New", true, saving.currentDesign()));
    EXPECT_EQ(saving.selectedSavedDesignId(), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(saving.qrSizeMm(), 70);
}

} // namespace
