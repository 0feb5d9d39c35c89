/*
 * Holds the built-in card templates as a constant table of plain values and turns its rows into
 * design objects. builtIn() runs build() over the rows on its first call and keeps the resulting
 * list; the named accessors pick from that list by position. The catalogue keys are not copied
 * into the template objects: nameKey() and headlineKey() look the row up again by id. Ids must
 * therefore stay unique, and the order of the rows must match the positions used by the accessors.
 */
#include "features/qr_codes/domain/qr_code_template.h"

#include <array>

namespace {

// Plain pointers and numbers keep the table a compile-time constant; build() decodes the texts
// into QString.
struct BlockRow {
    const char *id;
    const char *text; // UTF-8
    ZQrTextPosition position;
    double fontSizePt;
    QRgb color;
};

struct TemplateRow {
    const char *id;
    const char *name;
    double widthMm;
    double heightMm;
    double qrSizeMm;
    double paddingMm;
    QRgb cardBackground;
    QRgb border;
    double radiusMm;
    ZQrShapeKind shape;
    double density;
    QRgb foreground;
    // Both set: a gradient from the first to the second, top-left to bottom-right.
    QRgb gradientFrom;
    // build() tests gradientFrom alone: 0 there means no gradient. Real colours in the table carry
    // alpha FF, so none of them equals 0.
    QRgb gradientTo;
    double logoScale;
    std::array<BlockRow, 2> blocks;
    // Number of leading entries of `blocks` in use. The remaining entries are value-initialised,
    // with null id and text, and must not be read.
    int blockCount;
    ZQrCodesStrings nameKey;
    std::optional<ZQrCodesStrings> headlineKey;
};

using enum ZQrTextPosition;

// One template a row: id, name, frame, QR size, padding, card background, border, corner radius, shape, density,
// solid colour, gradient colours, logo scale, text blocks and the catalogue keys.
// clang-format off
constexpr std::array<TemplateRow, 5> templateRows = {{
    {"classic-safe", "Classic Safe", 80, 110, 58, 8, 0xFFFFFFFF, 0xFF111111, 3, ZQrShapeKind::squares, 1.0,
     0xFF000000, 0, 0, 0,
     {{{"table", "{tableName}", bottom, 14, 0xFF000000}, {}}}, 1,
     ZQrCodesStrings::qrDesignerTemplateClassicSafe, std::nullopt},
    {"smooth-brand", "Smooth Brand", 90, 130, 58, 8, 0xFFF7FAFF, 0xFF1D4ED8, 3, ZQrShapeKind::smooth, 1.0,
     0xFF000000, 0xFF155EEF, 0xFF0EA5E9, 0.18,
     {{{"headline", "Feedback f\xC3\xBCr {Restaurant}", top, 13, 0xFF111827},
       {"table", "{tableName}", bottom, 12, 0xFF1D4ED8}}}, 2,
     ZQrCodesStrings::qrDesignerTemplateSmoothBrand, ZQrCodesStrings::qrDesignerTemplateSmoothBrandHeadline},
    {"dots-bistro", "Dots Bistro", 90, 130, 56, 8, 0xFFFFF7ED, 0xFF9A3412, 3, ZQrShapeKind::custom, 0.86,
     0xFF7C2D12, 0, 0, 0,
     {{{"headline", "Wie war dein Besuch?", top, 14, 0xFF431407},
       {"table", "{tableName}", bottom, 12, 0xFF9A3412}}}, 2,
     ZQrCodesStrings::qrDesignerTemplateDotsBistro, ZQrCodesStrings::qrDesignerTemplateDotsBistroHeadline},
    {"elegant-table-tent", "Elegant Table Tent", 90, 130, 54, 8, 0xFFFFFDF8, 0xFF27272A, 4, ZQrShapeKind::smooth, 1.0,
     0xFF18181B, 0, 0, 0.16,
     {{{"headline", "Danke, dass du bei {Restaurant} warst!", top, 13, 0xFF000000},
       {"table", "{tableName}", bottom, 12, 0xFF000000}}}, 2,
     ZQrCodesStrings::qrDesignerTemplateElegantTableTent,
     ZQrCodesStrings::qrDesignerTemplateElegantTableTentHeadline},
    {"minimal-sticker", "Minimal Sticker", 60, 60, 46, 4, 0xFFFFFFFF, 0xFF111111, 2, ZQrShapeKind::dots, 0.92,
     0xFF000000, 0, 0, 0,
     {}, 0,
     ZQrCodesStrings::qrDesignerTemplateMinimalSticker, std::nullopt},
}};
// clang-format on

ZQrCodeTemplate build(const TemplateRow &row)
{
    // The "smooth-brand" row has a non-zero gradientFrom (0xFF155EEF), so it gets the gradient and
    // its solid foreground goes unused; the other rows have 0 and get the solid brush.
    const ZQrBrush brush = row.gradientFrom != 0 ? ZQrBrush::linearGradient({row.gradientFrom, row.gradientTo})
                                                 : ZQrBrush::solid(row.foreground);
    QList<ZQrTextBlock> blocks;
    for (int i = 0; i < row.blockCount; ++i) {
        const BlockRow &block = row.blocks[std::size_t(i)];
        // Template blocks start out visible and in weight 700; the table has no columns for
        // either.
        blocks << ZQrTextBlock(QString::fromUtf8(block.id), QString::fromUtf8(block.text), block.position, true,
                               block.fontSizePt, 700, block.color);
    }
    const QString id = QString::fromUtf8(row.id);
    const QString name = QString::fromUtf8(row.name);
    // The row's card background is given to the card and to the QR style alike, so a template
    // starts with both backgrounds equal, as the designer keeps them.
    ZQrCodeDesign design(std::nullopt, id, name, row.widthMm, row.heightMm, row.qrSizeMm, row.paddingMm,
                         row.cardBackground, true, row.border, row.radiusMm,
                         ZQrStyle(row.shape, row.density, brush, row.cardBackground, row.logoScale), blocks,
                         std::nullopt, std::nullopt);
    return ZQrCodeTemplate(id, name, std::move(design));
}

// An unknown id gives the first row, "classic-safe". A template constructed with an id outside the
// table therefore reports that row's name key and no headline key.
const TemplateRow &rowOf(const QString &id)
{
    for (const TemplateRow &row : templateRows) {
        if (id == QLatin1String(row.id))
            return row;
    }
    return templateRows.front();
}

} // namespace

ZQrCodeTemplate::ZQrCodeTemplate(QString id, QString name, ZQrCodeDesign design)
    : _id(std::move(id)), _name(std::move(name)), _design(std::move(design))
{}

const QList<ZQrCodeTemplate> &ZQrCodeTemplate::builtIn()
{
    // The list is built once and lives until the program ends, so the references given out by the
    // named accessors stay valid. Initialising a local static is also guarded against concurrent
    // first calls.
    static const QList<ZQrCodeTemplate> templates = [] {
        QList<ZQrCodeTemplate> list;
        for (const TemplateRow &row : templateRows)
            list << build(row);
        return list;
    }();
    return templates;
}

// The positions here and in the next four accessors are those of templateRows. Moving, inserting
// or removing a row means changing them too, or an accessor returns another template.
const ZQrCodeTemplate &ZQrCodeTemplate::classicSafe() { return builtIn().at(0); }
const ZQrCodeTemplate &ZQrCodeTemplate::smoothBrand() { return builtIn().at(1); }
const ZQrCodeTemplate &ZQrCodeTemplate::dotsBistro() { return builtIn().at(2); }
const ZQrCodeTemplate &ZQrCodeTemplate::elegantTableTent() { return builtIn().at(3); }
const ZQrCodeTemplate &ZQrCodeTemplate::minimalSticker() { return builtIn().at(4); }

ZQrCodeDesign ZQrCodeTemplate::builtInDefaultDesign() { return classicSafe().toDesign(); }

// Sets the template id on a copy, which is how a design is later traced back to its template; the
// stored design is left unchanged.
ZQrCodeDesign ZQrCodeTemplate::toDesign() const { return _design.copyWith({.templateId = _id, .name = _name}); }

ZQrCodesStrings ZQrCodeTemplate::nameKey() const { return rowOf(_id).nameKey; }

std::optional<ZQrCodesStrings> ZQrCodeTemplate::headlineKey() const { return rowOf(_id).headlineKey; }
