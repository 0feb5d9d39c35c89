/*
 * Checks a QR card design through its life: reading from JSON, fitting to the drawing limits,
 * copying with changes, writing back and filling names into its texts. Reading is expected to put
 * a fallback or a bound in place of a bad value and not to throw. Copying leaves sizes as given,
 * so a changed design has to go through `normalizedForRendering` last, before it is drawn. The
 * tests share no state, only the small builders at the top.
 */
#include "features/qr_codes/domain/qr_code_design.h"

#include "features/qr_codes/domain/qr_code_template.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Json = nlohmann::json;

ZQrCodeDesign read(const char *json) { return ZQrCodeDesign::fromJson(Json::parse(json)); }

ZQrTextBlock block(const QString &id, const QString &text = QStringLiteral("x"))
{
    return ZQrTextBlock(id, text, ZQrTextPosition::bottom, true, 14, 700, 0xFF000000);
}

// A text of `count` characters outside the basic multilingual plane.
QString emoji(int count)
{
    // QString holds UTF-16, so each of these characters takes two units: emoji(500) has size()
    // 1000 but counts as 500 code points. That gap shows whether a limit counts units or
    // characters.
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUcs4(U"\U0001F600", 1);
    return text;
}

} // namespace

TEST(QrCodeDesign, AnEmptyObjectReadsAsTheDefaults)
{
    // The values below are the fallbacks that later tests lean on: a case that expects 0xFF111111
    // as border colour or 110 as height means that the given value was refused.
    const ZQrCodeDesign design = read("{}");
    EXPECT_FALSE(design.id());
    EXPECT_EQ(design.templateId(), QStringLiteral("custom"));
    EXPECT_EQ(design.name(), QStringLiteral("Custom"));
    EXPECT_EQ(design.frameWidthMm(), 80);
    EXPECT_EQ(design.frameHeightMm(), 110);
    EXPECT_EQ(design.qrSizeMm(), 58);
    EXPECT_EQ(design.cardPaddingMm(), 8);
    EXPECT_EQ(design.cardBackgroundColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(design.showBorder());
    EXPECT_EQ(design.borderColor(), 0xFF111111u);
    EXPECT_EQ(design.borderRadiusMm(), 3);
    EXPECT_EQ(design.qrStyle(), ZQrStyle::defaultStyle());
    EXPECT_TRUE(design.textBlocks().isEmpty());
    EXPECT_FALSE(design.logoUrl());
    EXPECT_FALSE(design.backgroundImageUrl());
    // Anything that is no object reads the same way.
    EXPECT_EQ(ZQrCodeDesign::fromJson(Json::array()), design);
    EXPECT_EQ(ZQrCodeDesign::fromJson(Json("text")), design);
}

TEST(QrCodeDesign, ReadsEveryFieldByTheRulesForMissingAndBadValues)
{
    // Each row pairs a JSON text with a check on the design it gives. Colour digits are not
    // expanded: "#fff" is the number 0xFFF with alpha FF put on, giving 0xFF000FFF and not white.
    // Seven digits are taken whole, so "#1234567" becomes 0x01234567 and no alpha is put on.
    const struct {
        const char *json;
        std::function<bool(const ZQrCodeDesign &)> check;
        const char *what;
    } cases[] = {
        // Texts: trimmed, empty gives the fallback, cut by code points.
        {R"({"id":"  d1 ","templateId":"  ","name":7})",
         [](const ZQrCodeDesign &d) {
             return d.id() == QStringLiteral("d1") && d.templateId() == QStringLiteral("custom")
                    && d.name() == QStringLiteral("Custom");
         },
         "texts"},
        {R"({"id":"   "})", [](const ZQrCodeDesign &d) { return !d.id(); }, "blank id"},
        // Colours: integers are ARGB (low 32 bits), "#" texts of at most 9 characters, reals give the fallback.
        {R"({"cardBackgroundColor":4294967295,"borderColor":"#fff"})",
         [](const ZQrCodeDesign &d) { return d.cardBackgroundColor() == 0xFFFFFFFF && d.borderColor() == 0xFF000FFF; },
         "int and three digits"},
        {R"({"borderColor":"#1234567"})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0x01234567; },
         "seven digits: alpha 01"},
        {R"({"borderColor":"#80FF0000"})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0x80FF0000; },
         "alpha given"},
        {R"({"borderColor":"12#3456"})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0xFF123456; },
         "hash anywhere"},
        {R"({"borderColor":" +ff "})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0xFF0000FF; },
         "sign and blanks"},
        {R"({"borderColor":"#FF0000000"})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0xFF111111; },
         "ten characters"},
        {R"({"borderColor":"0x12"})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0xFF111111; },
         "no 0x prefix"},
        {R"({"borderColor":4278190080.0})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0xFF111111; },
         "a real number"},
        {R"({"borderColor":-1})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0xFFFFFFFF; },
         "negative integer: low 32 bits"},
        {R"({"borderColor":true})", [](const ZQrCodeDesign &d) { return d.borderColor() == 0xFF111111; }, "bool"},
        // Numbers: integers and reals alike; others give the default.
        {R"({"frameWidthMm":90,"frameHeightMm":"120","qrSizeMm":50.5})",
         [](const ZQrCodeDesign &d) {
             // The text "120" is not read as a number, so the height stays at 110, while the
             // integer 90 and the real 50.5 are both taken.
             return d.frameWidthMm() == 90 && d.frameHeightMm() == 110 && d.qrSizeMm() == 50.5;
         },
         "numbers"},
        // Booleans: anything but a JSON boolean is true.
        {R"({"showBorder":false})", [](const ZQrCodeDesign &d) { return !d.showBorder(); }, "false"},
        {R"({"showBorder":0})", [](const ZQrCodeDesign &d) { return d.showBorder(); }, "number as bool"},
        // Style.
        {R"({"qrStyle":{"shape":"dots","moduleDensity":0.2,"logoScale":0.9,"backgroundColor":"#000000"}})",
         [](const ZQrCodeDesign &d) {
             // Numbers out of range move to the nearest bound and not to the default: density 0.2
             // rises to 0.5 and logo scale 0.9 drops to 0.25.
             return d.qrStyle().shape() == ZQrShapeKind::dots && d.qrStyle().moduleDensity() == 0.5
                    && d.qrStyle().logoScale() == 0.25 && d.qrStyle().backgroundColor() == 0xFF000000;
         },
         "style bounds"},
        {R"({"qrStyle":{"shape":"Dots","moduleDensity":"x"}})",
         [](const ZQrCodeDesign &d) {
             return d.qrStyle().shape() == ZQrShapeKind::squares && d.qrStyle().moduleDensity() == 1;
         },
         "names are case-sensitive"},
        {R"({"qrStyle":[1,2]})", [](const ZQrCodeDesign &d) { return d.qrStyle() == ZQrStyle::defaultStyle(); },
         "style not an object"},
        // Brushes.
        {R"({"qrStyle":{"foreground":{"kind":"linearGradient","colors":[4278190335]}}})",
         [](const ZQrCodeDesign &d) { return d.qrStyle().foreground() == ZQrBrush::solid(0xFF0000FF); },
         "gradient of one colour"},
        {R"({"qrStyle":{"foreground":{"kind":"linearGradient","colors":[1,2,"x",4,5],
             "begin":{"x":-5,"y":0.5},"end":"x"}}})",
         [](const ZQrCodeDesign &d) {
             const ZQrBrush &b = d.qrStyle().foreground();
             // The fifth colour is dropped, and "x" keeps its place as black so that the 4 does
             // not shift. Integers get no alpha added, so 1, 2 and 4 stay as they are. The begin x
             // of -5 moves to -1, and an end that is no object gives the bottom right corner.
             return b.kind() == ZQrBrushKind::linearGradient && b.colors() == QList<QRgb>{1, 2, 0xFF000000, 4}
                    && b.color() == 0xFF000000 && b.begin() == ZQrAlignment{-1, 0.5}
                    && b.end() == ZQrAlignment::bottomRight();
         },
         "gradient: four colours, unreadable ones black, alignments clamped"},
        {R"({"qrStyle":{"foreground":{"kind":"linearGradient"}}})",
         [](const ZQrCodeDesign &d) { return d.qrStyle().foreground() == ZQrBrush::solid(0xFF000000); },
         "gradient without colours"},
        {R"({"qrStyle":{"foreground":{"kind":"radial","color":"#00FF00"}}})",
         [](const ZQrCodeDesign &d) { return d.qrStyle().foreground() == ZQrBrush::solid(0xFF00FF00); },
         "unknown kind reads as solid"},
        // Text blocks: the first 8 entries, non-objects skipped but counted, repeated ids dropped.
        {R"({"textBlocks":{"id":"a"}})", [](const ZQrCodeDesign &d) { return d.textBlocks().isEmpty(); },
         "blocks not an array"},
        {R"({"textBlocks":[1,{"id":"a"},{"id":"b"},{"id":"c"},{"id":"d"},{"id":"e"},{"id":"f"},{"id":"g"},
             {"id":"h"}]})",
         [](const ZQrCodeDesign &d) {
             // The array has nine entries. The cut to eight comes before the number 1 is skipped,
             // which leaves a to g; skipping first would let h in as well.
             return d.textBlocks().size() == 7 && d.textBlocks().last().id() == QStringLiteral("g");
         },
         "non-objects count among the eight"},
        {R"({"textBlocks":[{"id":" table","text":"1"},{"id":"table","text":"2"},{"id":"","text":"3"}]})",
         [](const ZQrCodeDesign &d) {
             // Ids are compared after trimming, so " table" and "table" clash and the first one
             // wins. The empty id becomes "text", so the third block survives under that name.
             return d.textBlocks().size() == 2 && d.textBlocks()[0].text() == QStringLiteral("1")
                    && d.textBlocks()[1].id() == QStringLiteral("text");
         },
         "repeated ids"},
        {R"({"textBlocks":[{"text":"  a  ","position":"left","visible":"no","fontSizePt":40,"fontWeight":650,
             "color":"#FF0000"},{"id":"w","fontWeight":100.0,"fontSizePt":1}]})",
         [](const ZQrCodeDesign &d) {
             const ZQrTextBlock &a = d.textBlocks()[0];
             const ZQrTextBlock &b = d.textBlocks()[1];
             // Block texts keep their outer blanks, unlike ids and names. Size 40 ends at 28 and
             // size 1 at 8, weight 650 becomes 700, and the real 100.0 is taken as weight 100. The
             // text "no" is no boolean, so the block stays visible.
             return a.text() == QStringLiteral("  a  ") && a.position() == ZQrTextPosition::left && a.visible()
                    && a.fontSizePt() == 28 && a.fontWeight() == 700 && a.color() == 0xFFFF0000 && b.fontWeight() == 100
                    && b.fontSizePt() == 8 && b.position() == ZQrTextPosition::bottom;
         },
         "block fields"},
        // Links: only safe http(s) links survive, exactly as written after trimming.
        {R"({"logoUrl":"  HTTPS://Cdn.Example.test/Logo.png ","backgroundImageUrl":"https://bg.example.test/a.jpg"})",
         [](const ZQrCodeDesign &d) {
             // The link is checked as a URL but kept as it was written: upper-case letters in
             // scheme and host come back unchanged, so a normalised form of the URL must not take
             // its place.
             return d.logoUrl() == QStringLiteral("HTTPS://Cdn.Example.test/Logo.png")
                    && d.backgroundImageUrl() == QStringLiteral("https://bg.example.test/a.jpg");
         },
         "safe links"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(c.check(read(c.json))) << c.what;
}

TEST(QrCodeDesign, KeepsOnlySafeNetworkLinks)
{
    // The start has 21 characters, so this link has 2069 and the next one exactly 2048, the
    // longest length that is kept.
    const QString tooLong = QStringLiteral("https://example.test/") + QString(2048, QLatin1Char('a'));
    const QString longest = QStringLiteral("https://example.test/") + QString(2048 - 21, QLatin1Char('a'));
    const struct {
        QString link;
        bool kept;
    } cases[] = {
        {QStringLiteral("https://example.test/logo.png"), true},
        {QStringLiteral("http://example.test:8080/logo.png?x=1"), true},
        {longest, true},
        {tooLong, false},
        {QStringLiteral("https://user:pw@example.test/logo.png"), false},
        {QStringLiteral("https://@example.test/logo.png"), false},
        {QStringLiteral("https://exa mple.test/logo.png"), false},
        {QStringLiteral("https://example.test/lo\tgo.png"), false},
        {QStringLiteral("https://example.test/lo") + QChar(0x00A0) + QStringLiteral("go.png"), false},
        {QStringLiteral("ftp://example.test/logo.png"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("https:///logo.png"), false},
        {QStringLiteral("mailto:owner@example.test"), false},
        {QStringLiteral("/relative/logo.png"), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        Json json = Json::object();
        json["logoUrl"] = c.link.toStdString();
        EXPECT_EQ(ZQrCodeDesign::fromJson(json).logoUrl().has_value(), c.kept) << c.link.left(80).toStdString();
    }
    // A braced list of pairs that start with a text becomes a JSON object, so this is
    // {"logoUrl":5} and not an array. The number is not turned into text and gives no link.
    Json notText = {{"logoUrl", 5}};
    EXPECT_FALSE(ZQrCodeDesign::fromJson(notText).logoUrl());
}

TEST(QrCodeDesign, NormalisingFitsPaddingAndQrSizeToTheShorterSide)
{
    // Row one clamps 40 x 500 to 50 x 160, where a padding of 7.5 leaves 50 - 2 x 7.5 = 35 for the
    // code. Row two ends at 20 for the padding and 100 for the code, though 160 - 2 x 20 would
    // leave room for 120. In row three the room decides: 60 - 2 x 4 = 52. Values that are not
    // finite take the defaults, and without padding the code fills all 50 mm.
    const struct {
        double width, height, qr, padding;
        double wantWidth, wantHeight, wantQr, wantPadding, wantRadius;
    } cases[] = {
        {40, 500, 58, 8, 50, 160, 35, 7.5, 3}, {160, 160, 150, 30, 160, 160, 100, 20, 3},
        {60, 60, 58, 4, 60, 60, 52, 4, 3},     {NAN, INFINITY, NAN, NAN, 80, 110, 58, 8, 3},
        {50, 50, 80, 0, 50, 50, 50, 0, 3},
    };
    for (const auto &c : cases) {
        const ZQrCodeDesign base = ZQrCodeTemplate::builtInDefaultDesign();
        const ZQrCodeDesign design(base.id(), base.templateId(), base.name(), c.width, c.height, c.qr, c.padding,
                                   base.cardBackgroundColor(), true, base.borderColor(), base.borderRadiusMm(),
                                   base.qrStyle(), {}, std::nullopt, std::nullopt);
        const ZQrCodeDesign n = design.normalizedForRendering();
        EXPECT_EQ(n.frameWidthMm(), c.wantWidth) << c.width;
        EXPECT_EQ(n.frameHeightMm(), c.wantHeight) << c.height;
        EXPECT_EQ(n.qrSizeMm(), c.wantQr) << c.width << "x" << c.height;
        EXPECT_EQ(n.cardPaddingMm(), c.wantPadding) << c.width << "x" << c.height;
        // Normalising twice must equal normalising once, so a caller that gets an already
        // normalised design can do it again without moving a size.
        EXPECT_EQ(n.normalizedForRendering(), n);
    }
    // The corner radius follows the shorter side and 20 mm.
    const ZQrCodeDesign base = ZQrCodeTemplate::builtInDefaultDesign();
    const auto radiusOf = [&](double width, double radius) {
        return ZQrCodeDesign(std::nullopt, QStringLiteral("t"), QStringLiteral("n"), width, 160, 40, 5, 0, true, 0,
                             radius, base.qrStyle(), {}, std::nullopt, std::nullopt)
            .normalizedForRendering()
            .borderRadiusMm();
    };
    EXPECT_EQ(radiusOf(160, 50), 20);
    EXPECT_EQ(radiusOf(50, 50), 20);
    EXPECT_EQ(radiusOf(50, -1), 0);
    // NaN lies on neither side of a bound, so it takes the default 3, while a negative radius only
    // moves up to 0.
    EXPECT_EQ(radiusOf(50, NAN), 3);
}

TEST(QrCodeDesign, NormalisingCutsTextsByCodePointsAndKeepsTheFirstEightBlocks)
{
    QList<ZQrTextBlock> blocks;
    for (int i = 0; i < 9; ++i)
        blocks << block(QStringLiteral("b%1").arg(i));
    // After trimming, the id is "long " plus 80 letters, 85 characters, and is cut to 64. Cutting
    // before trimming would leave only 62, as two of the 64 would be blanks. The text is one code
    // point over its limit.
    blocks[1] = block(QStringLiteral("  long ") + QString(80, QLatin1Char('x')), emoji(501));
    const ZQrCodeDesign design = ZQrCodeTemplate::builtInDefaultDesign()
                                     .copyWith({.name = QStringLiteral("  ") + emoji(120), .textBlocks = blocks})
                                     .normalizedForRendering();
    ASSERT_EQ(design.textBlocks().size(), 8);
    EXPECT_EQ(design.textBlocks().last().id(), QStringLiteral("b7"));
    EXPECT_EQ(design.textBlocks()[1].id().size(), 64);
    EXPECT_EQ(design.textBlocks()[1].text(), emoji(500));
    EXPECT_EQ(design.textBlocks()[1].text().size(), 1000);
    EXPECT_EQ(design.name(), emoji(100));

    // A lone surrogate counts as one code point; a pair is never split.
    const QString lone = QString(QChar(0xD800)) + emoji(200);
    const ZQrCodeDesign cut = ZQrCodeTemplate::builtInDefaultDesign().copyWith({.name = lone}).normalizedForRendering();
    // The lone surrogate takes one of the 100 places and 99 emoji take the rest. Joining D800 with
    // the unit after it would put the pairs that follow out of step.
    EXPECT_EQ(cut.name(), QString(QChar(0xD800)) + emoji(99));
}

TEST(QrCodeDesign, CopyWithClearsWinOverValuesAndKeepsTheRest)
{
    const ZQrCodeDesign design = read(R"({"id":"d1","logoUrl":"https://example.test/l.png","cardPaddingMm":5,
        "borderRadiusMm":6,"backgroundImageUrl":"https://example.test/b.png","borderColor":1})");
    // Id and logo get a value and a clear flag in the same call to show that the flag wins.
    // Members left out mean keep, so removing a value needs the flag. C++ wants the named members
    // in the order of their declaration.
    const ZQrCodeDesign cleared = design.copyWith({.id = QStringLiteral("d2"),
                                                   .clearId = true,
                                                   .name = QStringLiteral("New"),
                                                   .logoUrl = QStringLiteral("https://example.test/x.png"),
                                                   .clearLogoUrl = true});
    EXPECT_FALSE(cleared.id());
    EXPECT_FALSE(cleared.logoUrl());
    EXPECT_EQ(cleared.name(), QStringLiteral("New"));
    EXPECT_EQ(cleared.cardPaddingMm(), 5);
    EXPECT_EQ(cleared.borderRadiusMm(), 6);
    EXPECT_EQ(cleared.borderColor(), 1u);
    EXPECT_EQ(cleared.backgroundImageUrl(), design.backgroundImageUrl());
    EXPECT_EQ(design.copyWith({.id = QStringLiteral("d2")}).id(), QStringLiteral("d2"));
    EXPECT_EQ(design.copyWith({}), design);
    // copyWith does not normalise.
    EXPECT_EQ(design.copyWith({.frameWidthMm = 10}).frameWidthMm(), 10);
}

TEST(QrCodeDesign, WritesJsonThatReadsBackEqualWithEqualHashes)
{
    const ZQrCodeDesign design = read(R"({"id":"d1","templateId":"t","name":"N","frameWidthMm":100,
        "qrStyle":{"shape":"custom","moduleDensity":0.7,"foreground":{"kind":"linearGradient",
        "colors":[4278190335,4294901760],"begin":{"x":0,"y":-1},"end":{"x":0.5,"y":1}},"logoScale":0.1},
        "textBlocks":[{"id":"a","text":"Hi {tableName}","position":"right","fontWeight":300}],
        "logoUrl":"https://example.test/l.png","backgroundImageUrl":"https://example.test/b.png"})");
    // `ordered_json` keeps the order in which members were written, whereas the plain `Json` type
    // sorts its keys, so the order checked below shows only in this type.
    const nlohmann::ordered_json json = design.toJson();
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "templateId", "name", "frameWidthMm", "frameHeightMm", "qrSizeMm",
                                        "cardPaddingMm", "cardBackgroundColor", "showBorder", "borderColor",
                                        "borderRadiusMm", "qrStyle", "textBlocks", "logoUrl", "backgroundImageUrl"}));
    EXPECT_FALSE(design.toJson(false).contains("id"));
    // The way back goes through text and the key-sorting type, so reading must not depend on the
    // order of members.
    const ZQrCodeDesign back = ZQrCodeDesign::fromJson(Json::parse(json.dump()));
    EXPECT_EQ(back, design);
    EXPECT_EQ(qHash(back), qHash(design));
    EXPECT_EQ(back.toJson().dump(), json.dump());
    for (const ZQrCodeTemplate &t : ZQrCodeTemplate::builtIn()) {
        // A built-in design with a value that reading clamps, such as a density under 0.5, would
        // come back different and fail here.
        const ZQrCodeDesign again = ZQrCodeDesign::fromJson(Json::parse(t.design().toJson().dump()));
        EXPECT_EQ(again, t.design()) << t.id().toStdString();
        EXPECT_EQ(qHash(again), qHash(t.design()));
    }

    // Every field takes part in equality.
    QSet<size_t> hashes;
    // Each variant after the first changes one thing, to a value that the design does not have:
    // 101 against 100, 111 against the default 110. A field missing from the comparison would make
    // its variant equal to entry 0.
    const QList<ZQrCodeDesign> variants = {
        design,
        design.copyWith({.clearId = true}),
        design.copyWith({.templateId = QStringLiteral("u")}),
        design.copyWith({.name = QStringLiteral("M")}),
        design.copyWith({.frameWidthMm = 101}),
        design.copyWith({.frameHeightMm = 111}),
        design.copyWith({.qrSizeMm = 40}),
        design.copyWith({.cardBackgroundColor = 0xFF000001}),
        design.copyWith({.showBorder = false}),
        design.copyWith({.qrStyle = design.qrStyle().copyWith({.logoScale = 0.2})}),
        design.copyWith({.qrStyle = design.qrStyle().copyWith({.foreground = ZQrBrush::solid(1)})}),
        design.copyWith({.textBlocks = QList<ZQrTextBlock>{}}),
        design.copyWith({.clearLogoUrl = true}),
    };
    for (qsizetype i = 0; i < variants.size(); ++i) {
        for (qsizetype j = i + 1; j < variants.size(); ++j)
            EXPECT_FALSE(variants[i] == variants[j]) << i << " " << j;
        hashes.insert(qHash(variants[i]));
    }
    // Unequal designs may share a hash by the rules of hashing, but a shared one would shrink this
    // set, which hints at a field left out of `qHash`.
    EXPECT_EQ(hashes.size(), variants.size());
}

TEST(QrCodeDesign, ResolvesPlaceholdersInTurnAndTrims)
{
    // The restaurant goes in before the table name, so "Zum {Tisch}" ends as "Zum 7"; the other
    // order would leave {Tisch} standing. Placeholders match by fixed spellings: {Restaurantname}
    // is known, while {TABLENAME} and {Tablename} stay in the text. An empty name leaves nothing
    // in its place.
    const struct {
        const char *text;
        const char *restaurant;
        const char *table;
        const char *want;
    } cases[] = {
        {"  {tableName} at {restaurant}  ", "Bistro", "12", "12 at Bistro"},
        {"{Tisch} / {Restaurant} / {restaurantName} / {Restaurantname}", "B", "T", "T / B / B / B"},
        {"{TABLENAME} {Tablename}", "B", "T", "{TABLENAME} {Tablename}"},
        // A restaurant name holding a table placeholder gets the table name put in.
        {"{restaurant}", "Zum {Tisch}", "7", "Zum 7"},
        {"{restaurant}", "", "7", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            resolveTemplateText(QString::fromUtf8(c.text), QString::fromUtf8(c.restaurant), QString::fromUtf8(c.table)),
            QString::fromUtf8(c.want))
            << c.text;
}
