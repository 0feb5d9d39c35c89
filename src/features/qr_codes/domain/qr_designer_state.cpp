/*
 * Keeps the editing state of the card designer: a base design plus separate control values for
 * sizes, border, texts and copies. applyDesign() loads a design into the base and the controls;
 * the setters then change one or the other, and currentDesign() lays the controls over the base to
 * give the design as edited. Options, scan warnings and page layout are computed from that result
 * on demand. Changes that need more room enlarge the frame, while changes of the frame's sides
 * shrink the QR code. Once the user has changed the design, an offered initial design is refused.
 */
#include "features/qr_codes/domain/qr_designer_state.h"

#include "features/qr_codes/domain/qr_card_layout.h"
#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "ui/locale/translatable_mixin.h"
#include "utils/code_points.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

// These ids match the block ids in the built-in templates. Blocks are found by them, so a changed
// value would leave existing headline and table blocks untreated as such.
const QString ZQrDesignerState::headlineBlockId = QStringLiteral("headline");
const QString ZQrDesignerState::tableBlockId = QStringLiteral("table");

namespace {

// The two kinds of sides correspond by name (and order).
ZQrTextPosition toTextPosition(ZQrCodeExportTextPosition position) { return ZQrTextPosition(int(position)); }
// Converts by number, as does the function above, so both enums must list their sides in the same
// order.
ZQrCodeExportTextPosition toExportPosition(ZQrTextPosition position)
{
    return ZQrCodeExportTextPosition(int(position));
}

// Gives the first block with this id, or null. The pointer leads into the design's own list, so
// the design must stay alive and unchanged while it is used.
const ZQrTextBlock *firstBlock(const ZQrCodeDesign &design, const QString &id)
{
    for (const ZQrTextBlock &block : design.textBlocks()) {
        if (block.id() == id)
            return &block;
    }
    return nullptr;
}

// Blank text counts as none, so callers need a single test for a missing logo link.
std::optional<QString> trimmedNonEmpty(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// Content is compared through the serialised JSON, with both ids compared separately beside it.
bool sameInitialDesign(const ZQrCodeDesign &a, const ZQrCodeDesign &b)
{
    return a.id() == b.id() && a.templateId() == b.templateId() && a.toJson().dump() == b.toJson().dump();
}

} // namespace

// _selectedDesign is initialised from _initialDesign and _context, so both must be declared before
// it in the class: members are initialised in order of declaration, not in the order written here.
ZQrDesignerState::ZQrDesignerState(const ZQrCodeExportOptions &initialOptions, Context context,
                                   QList<ZQrCodeDesignRecord> savedDesigns)
    : _context(std::move(context)), _savedDesigns(std::move(savedDesigns)),
      _initialDesign(initialOptions.design().value_or(ZQrCodeTemplate::builtInDefaultDesign())),
      _selectedDesign(withRestaurantLogo(_initialDesign, _context.restaurantLogoUrl))
{
    // Needs _savedDesigns to be filled already, as the id is looked up there.
    _selectedSavedDesignId = savedDesignIdForDesign(_selectedDesign);
    const ZQrTextBlock *headline = firstBlock(_initialDesign, headlineBlockId);
    _headlineText = headline ? headline->text() : QString();
    loadTextControls(_initialDesign);
    // A design without a headline block has no side for it, so the side comes from the export
    // options and is ready if the user types a headline.
    _textPosition = headline ? toExportPosition(headline->position()) : initialOptions.textPosition();
    _showBorder = _initialDesign.showBorder();
    _qrSizeMm = _initialDesign.qrSizeMm();
    _frameWidthMm = _initialDesign.frameWidthMm();
    _frameHeightMm = _initialDesign.frameHeightMm();
    _copyCount = std::clamp(initialOptions.copyCount(), 1, ZQrCodeExportOptions::maxCopyCount);
}

// Reduces the text blocks to the designer's single colour and single font size. For "smooth-brand"
// the headline comes first with 13 pt and 0xFF111827, so the table name, stored with 12 pt and its
// own blue, also takes those values in currentDesign(). The headline text and its side are left to
// the callers.
void ZQrDesignerState::loadTextControls(const ZQrCodeDesign &design)
{
    const ZQrTextBlock *table = firstBlock(design, tableBlockId);
    const ZQrTextBlock *headline = firstBlock(design, headlineBlockId);
    _showTableName = std::any_of(design.textBlocks().begin(), design.textBlocks().end(), [](const ZQrTextBlock &block) {
        return block.id() == tableBlockId && block.visible();
    });
    _tableNamePosition = table ? toExportPosition(table->position()) : ZQrCodeExportTextPosition::bottom;
    // The colour comes from the first visible headline or table block in list order, then from the
    // first block of whatever kind, then opaque black. Hidden blocks come second so that the
    // control shows a colour that is on the card.
    const auto shown = std::find_if(design.textBlocks().begin(), design.textBlocks().end(), [](const ZQrTextBlock &b) {
        return b.visible() && (b.id() == headlineBlockId || b.id() == tableBlockId);
    });
    if (shown != design.textBlocks().end())
        _textColor = shown->color();
    else if (!design.textBlocks().isEmpty())
        _textColor = design.textBlocks().first().color();
    else
        _textColor = 0xFF000000;
    _textFontSizePt = headline ? headline->fontSizePt() : table ? table->fontSizePt() : 14.0;
}

// A design may carry an id that the list does not hold; it then counts as not saved and nothing is
// selected.
std::optional<QString> ZQrDesignerState::savedDesignIdForDesign(const ZQrCodeDesign &design) const
{
    if (!design.id())
        return std::nullopt;
    for (const ZQrCodeDesignRecord &record : _savedDesigns) {
        if (record.id() == *design.id())
            return record.id();
    }
    return std::nullopt;
}

bool ZQrDesignerState::offerInitialDesign(const ZQrCodeDesign &design)
{
    // A late initial design must not overwrite the user's work, and one equal to the current
    // initial design would only reset the controls for nothing. The result tells whether the state
    // changed.
    if (_hasUserChangedDesign || sameInitialDesign(design, _initialDesign))
        return false;
    _initialDesign = design;
    // Passing false keeps the user-changed mark unset, so a further offer can still be accepted.
    applyDesign(design, false);
    return true;
}

// Common path for loading a template, a saved design or an offered initial design. It replaces the
// base design and the controls but keeps the copy count and a headline the user has typed.
void ZQrDesignerState::applyDesign(const ZQrCodeDesign &design, bool userInitiated,
                                   std::optional<QString> selectedSavedDesignId, bool localizeHeadline)
{
    const ZQrCodeDesign prepared = withUnifiedBackground(withRestaurantLogo(design, _context.restaurantLogoUrl));
    const bool editedBefore = _hasEditedHeadline;
    const QString typedHeadline = _headlineText;
    if (userInitiated)
        _hasUserChangedDesign = true;
    // An explicit id wins; otherwise the design's own id is looked up. A design made from a
    // template has no id, so it clears the selection.
    _selectedSavedDesignId = selectedSavedDesignId ? selectedSavedDesignId : savedDesignIdForDesign(prepared);
    _selectedDesign = prepared;
    _frameWidthMm = prepared.frameWidthMm();
    _frameHeightMm = prepared.frameHeightMm();
    _qrSizeMm = prepared.qrSizeMm();
    _showBorder = prepared.showBorder();
    loadTextControls(prepared);
    const ZQrTextBlock *headline = firstBlock(prepared, headlineBlockId);
    // Without a headline block the previous side stays in force.
    if (headline)
        _textPosition = toExportPosition(headline->position());
    QString text = headline ? headline->text() : QString();
    // Replaces the template's built-in German headline with the catalogue text in the user's
    // language. This is asked for when a template is chosen; a saved design's headline may be the
    // user's own wording. A template without a headline key keeps its text.
    if (localizeHeadline && !text.isEmpty()) {
        for (const ZQrCodeTemplate &builtIn : ZQrCodeTemplate::builtIn()) {
            if (builtIn.id() == prepared.templateId() && builtIn.headlineKey())
                text = tr(*builtIn.headlineKey());
        }
    }
    // A headline typed earlier survives the switch, even when it was cleared to empty, because the
    // mark and not the text decides.
    _headlineText = editedBefore ? typedHeadline : text;
    // Must come last: the minimum frame is worked out from currentDesign(), which reads the
    // controls set above. Earlier, it would measure the new design with old texts and sizes.
    growFrameForQrSize(_qrSizeMm);
}

void ZQrDesignerState::selectTemplate(const ZQrCodeTemplate &designTemplate)
{
    applyDesign(designTemplate.toDesign(), true, std::nullopt, true);
}

void ZQrDesignerState::selectSavedDesign(const ZQrCodeDesignRecord &record)
{
    // The record's id is passed on explicitly, so the selection does not depend on the design
    // inside the record carrying an id.
    applyDesign(record.design(), true, record.id());
}

// Swaps the base design for the stored one without reloading the controls, so currentDesign() goes
// on laying the present sizes, texts and sides over it.
void ZQrDesignerState::designSaved(const ZQrCodeDesignRecord &record)
{
    _selectedSavedDesignId = record.id();
    _selectedDesign = withUnifiedBackground(withRestaurantLogo(record.design(), _context.restaurantLogoUrl));
}

void ZQrDesignerState::savedDesignDeleted(const ZQrCodeDesignRecord &record)
{
    // With no saved design selected the optional is empty and differs from the id, so this returns
    // as well and the card being edited stays.
    if (_selectedSavedDesignId != record.id())
        return;
    const ZQrCodeDesignRecord *first = nullptr;
    for (const ZQrCodeDesignRecord &other : _savedDesigns) {
        // The list may still hold the deleted record, which must not be chosen as its own
        // successor.
        if (other.id() == record.id())
            continue;
        // A default design wins wherever it stands: with A deleted, B ordinary and C the default,
        // C is applied. Without a default it would be B, and without other records the built-in
        // design.
        if (other.isDefault()) {
            applyDesign(other.design());
            return;
        }
        if (!first)
            first = &other;
    }
    applyDesign(first ? first->design() : ZQrCodeTemplate::builtInDefaultDesign());
}

// Rebuilds the text blocks in their stored order from the controls and puts the control values
// over the base design. Style, padding, logo and ids come from _selectedDesign. Nothing is stored,
// so it can be called at any time to see the present result.
ZQrCodeDesign ZQrDesignerState::currentDesign() const
{
    const QString headline = _headlineText.trimmed();
    QList<ZQrTextBlock> blocks;
    bool hasHeadline = false;
    bool hasTable = false;
    for (const ZQrTextBlock &block : _selectedDesign.textBlocks()) {
        if (block.id() == headlineBlockId) {
            hasHeadline = true;
            // An empty headline keeps its block but hides it, so the block's place in the order
            // and its weight are still there when text returns.
            blocks.append(ZQrTextBlock(block.id(), headline, toTextPosition(_textPosition), !headline.isEmpty(),
                                       _textFontSizePt, block.fontWeight(), _textColor));
        } else if (block.id() == tableBlockId) {
            hasTable = true;
            blocks.append(ZQrTextBlock(block.id(), block.text(), toTextPosition(_tableNamePosition), _showTableName,
                                       _textFontSizePt, block.fontWeight(), _textColor));
        } else {
            // Blocks with other ids keep their text, side and visibility, but take the shared font
            // size and colour like the rest.
            blocks.append(ZQrTextBlock(block.id(), block.text(), block.position(), block.visible(), _textFontSizePt,
                                       block.fontWeight(), _textColor));
        }
    }
    // A design without a headline block, such as "minimal-sticker", gets one at the end as soon as
    // there is text. Blank text adds none, so no empty block is created.
    if (!hasHeadline && !headline.isEmpty())
        blocks.append(ZQrTextBlock(headlineBlockId, headline, toTextPosition(_textPosition), true, _textFontSizePt, 700,
                                   _textColor));
    // Added when the user turns the table name on in a design that lacks the block; the
    // placeholder is the one the templates use.
    if (!hasTable && _showTableName)
        blocks.append(ZQrTextBlock(tableBlockId, QStringLiteral("{tableName}"), toTextPosition(_tableNamePosition),
                                   true, _textFontSizePt, 700, _textColor));
    ZQrCodeDesign::Changes changes;
    changes.frameWidthMm = _frameWidthMm;
    changes.frameHeightMm = _frameHeightMm;
    changes.qrSizeMm = _qrSizeMm;
    changes.showBorder = _showBorder;
    changes.textBlocks = blocks;
    return withUnifiedBackground(_selectedDesign.copyWith(changes));
}

ZQrCodeExportOptions ZQrDesignerState::currentOptions() const
{
    const QString headline = _headlineText.trimmed();
    return ZQrCodeExportOptions(!headline.isEmpty(), headline, _textPosition, _showBorder, _qrSizeMm, _copyCount,
                                currentDesign());
}

QList<ZQrScanWarning> ZQrDesignerState::scanWarnings() const
{
    const ZQrCodeDesign design = currentDesign();
    QList<ZQrScanWarning> warnings = design.scanWarnings();
    // The layout depends on the label's text, so both the present label and the longest one are
    // tried. A QR code that is large enough beside a short name may be too small beside a long
    // one.
    for (const QString &label : {_context.tableLabel, _context.longestTableLabel}) {
        // Dots per inch divided by 25.4 mm per inch gives pixels per millimetre, so the card is
        // measured at the resolution of the PNG export.
        const ZQrCardLayout card =
            ZQrCardLayout::designed(design, _context.restaurantName, label, ZQrCodeExportGeometry::pngDpi / 25.4,
                                    ZQrCardLayout::Units::wholePixels);
        if (card.isQrTooSmall()) {
            warnings.append(ZQrScanWarning::qrTooSmall());
            // One warning is enough, even if both labels lead to it.
            break;
        }
    }
    return warnings;
}

// Measures the card as edited but with the given QR size, which need not be the stored one.
QSizeF ZQrDesignerState::minimumFrameSizeForQrSize(double qrSizeMm) const
{
    ZQrCodeDesign::Changes changes;
    changes.qrSizeMm = qrSizeMm;
    const ZQrCodeDesign design = currentDesign().copyWith(changes);
    // Restaurant placeholders of a card without a restaurant stand for the product's name.
    const QString restaurant = _context.restaurantName.isEmpty() ? QStringLiteral("Quenlar") : _context.restaurantName;
    return ZQrCardLayout::minimumFrameSizeMm(design, qrSizeMm, _frameWidthMm, restaurant, _context.tableLabel);
}

// Takes the larger value for each side, so the frame never shrinks here: 80 x 110 mm with a
// minimum of 90 x 100 mm becomes 90 x 110 mm.
void ZQrDesignerState::growFrameForQrSize(double qrSizeMm)
{
    const QSizeF minimum = minimumFrameSizeForQrSize(qrSizeMm);
    _frameWidthMm = std::max(_frameWidthMm, minimum.width());
    _frameHeightMm = std::max(_frameHeightMm, minimum.height());
}

double ZQrDesignerState::maxQrSizeForFrame() const
{
    // The shorter side less the padding on both sides limits the square code: 80 x 110 mm with 8
    // mm padding leaves 80 - 16 = 64 mm.
    const double fits = std::min(_frameWidthMm, _frameHeightMm) - 2 * _selectedDesign.cardPaddingMm();
    // The lower limit holds even when the frame leaves less room, so the result is never below
    // minQrMm.
    return std::clamp(std::min(fits, maxQrMm), minQrMm, maxQrMm);
}

void ZQrDesignerState::setFrameWidthMm(double mm)
{
    _hasUserChangedDesign = true;
    _frameWidthMm = std::clamp(mm, minFrameMm, maxFrameMm);
    // Here the frame decides and the QR code gives way, the reverse of setQrSizeMm(). The new
    // width must be stored first, since maxQrSizeForFrame() reads it. Widening the frame again
    // does not bring back the earlier QR size.
    _qrSizeMm = std::min(_qrSizeMm, maxQrSizeForFrame());
}

void ZQrDesignerState::setFrameHeightMm(double mm)
{
    _hasUserChangedDesign = true;
    _frameHeightMm = std::clamp(mm, minFrameMm, maxFrameMm);
    _qrSizeMm = std::min(_qrSizeMm, maxQrSizeForFrame());
}

void ZQrDesignerState::setQrSizeMm(double mm)
{
    _hasUserChangedDesign = true;
    // Clamped before the frame is grown, so an excessive value cannot enlarge the frame beyond
    // what the permitted QR size needs.
    _qrSizeMm = std::clamp(mm, minQrMm, maxQrMm);
    growFrameForQrSize(_qrSizeMm);
}

void ZQrDesignerState::setLandscape(bool landscape)
{
    if (landscape == isLandscape())
        return;
    // Swapping equal sides would change nothing, so a square becomes landscape by a difference of
    // 1 mm: 60 x 60 becomes 61 x 60. At the maximum width the height is reduced instead. A request
    // for portrait leaves a square as it is.
    if (_frameWidthMm == _frameHeightMm) {
        if (!landscape)
            return;
        if (_frameWidthMm < maxFrameMm)
            _frameWidthMm += 1;
        else
            _frameHeightMm = maxFrameMm - 1;
    } else {
        std::swap(_frameWidthMm, _frameHeightMm);
    }
    // Reached after a real change; the early returns leave the mark as it was.
    _hasUserChangedDesign = true;
}

void ZQrDesignerState::setShowBorder(bool show)
{
    _hasUserChangedDesign = true;
    _showBorder = show;
}

void ZQrDesignerState::updateBackgroundColor(QRgb color)
{
    _hasUserChangedDesign = true;
    ZQrCodeDesign::Changes changes;
    changes.cardBackgroundColor = color;
    // The QR style has a background of its own, so it is set together with the card's to keep the
    // two equal.
    changes.qrStyle = _selectedDesign.qrStyle().copyWith({.backgroundColor = color});
    _selectedDesign = _selectedDesign.copyWith(changes);
}

// `change` receives the present style and returns the one to use. A different background set there
// does not last into currentDesign(), which puts the card's colour back.
void ZQrDesignerState::updateQrStyle(const std::function<ZQrStyle(const ZQrStyle &)> &change)
{
    _hasUserChangedDesign = true;
    ZQrCodeDesign::Changes changes;
    changes.qrStyle = change(_selectedDesign.qrStyle());
    _selectedDesign = _selectedDesign.copyWith(changes);
}

void ZQrDesignerState::setTextColor(QRgb color)
{
    _hasUserChangedDesign = true;
    _textColor = color;
}

void ZQrDesignerState::setTextFontSizePt(double pt)
{
    _hasUserChangedDesign = true;
    _textFontSizePt = std::clamp(pt, minFontPt, maxFontPt);
    // Larger text takes more room, so the frame is checked again with the QR size unchanged.
    // Smaller text does not shrink the frame.
    growFrameForQrSize(_qrSizeMm);
}

void ZQrDesignerState::setShowTableName(bool show)
{
    _hasUserChangedDesign = true;
    _showTableName = show;
    growFrameForQrSize(_qrSizeMm);
}

void ZQrDesignerState::setTableNamePosition(ZQrCodeExportTextPosition position)
{
    _hasUserChangedDesign = true;
    _tableNamePosition = position;
    growFrameForQrSize(_qrSizeMm);
}

void ZQrDesignerState::setHeadlineText(const QString &text)
{
    _hasUserChangedDesign = true;
    // From now on applyDesign() keeps the typed headline instead of the one in the design.
    _hasEditedHeadline = true;
    // Stored untrimmed, so a space at the end stays while the user is still typing;
    // currentDesign() and currentOptions() trim their own copy.
    _headlineText = truncateToCodePoints(text, maxHeadlineCodePoints);
    growFrameForQrSize(_qrSizeMm);
}

void ZQrDesignerState::setTextPosition(ZQrCodeExportTextPosition position)
{
    _hasUserChangedDesign = true;
    _textPosition = position;
    growFrameForQrSize(_qrSizeMm);
}

// Does not count as a change of the design, so an initial design offered later is still accepted.
void ZQrDesignerState::setCopyCount(int count)
{
    _copyCount = std::clamp(count, 1, ZQrCodeExportOptions::maxCopyCount);
}

// The chosen copy count is ignored where copies are not allowed: 3 copies of 4 tables make 12
// cards, otherwise 4.
int ZQrDesignerState::cardCount() const { return (_context.allowCopies ? _copyCount : 1) * _context.tableCount; }

ZQrCodeExportPageLayout ZQrDesignerState::pageLayout() const
{
    return ZQrCodeExportGeometry::pdfPageLayout(currentOptions().normalizedForRendering());
}

int ZQrDesignerState::pageCount() const { return pageLayout().pageCount(cardCount()); }

// Puts the restaurant's current logo in place of whatever link the design carries. With a logo the
// style's logo scale is left alone, so a template with scale 0 keeps it. Without one the link is
// cleared and the scale set to 0, so no space is kept for a missing logo.
ZQrCodeDesign ZQrDesignerState::withRestaurantLogo(const ZQrCodeDesign &design, const std::optional<QString> &logoUrl)
{
    ZQrCodeDesign::Changes changes;
    if (const std::optional<QString> logo = trimmedNonEmpty(logoUrl)) {
        changes.logoUrl = *logo;
    } else {
        changes.clearLogoUrl = true;
        changes.qrStyle = design.qrStyle().copyWith({.logoScale = 0.0});
    }
    return design.copyWith(changes);
}

// The card's colour wins over the style's. Equal colours return the design as it is.
ZQrCodeDesign ZQrDesignerState::withUnifiedBackground(const ZQrCodeDesign &design)
{
    if (design.qrStyle().backgroundColor() == design.cardBackgroundColor())
        return design;
    ZQrCodeDesign::Changes changes;
    changes.qrStyle = design.qrStyle().copyWith({.backgroundColor = design.cardBackgroundColor()});
    return design.copyWith(changes);
}

// Takes back the link set by withRestaurantLogo(), comparing trimmed texts. A different logo
// belongs to the design itself and stays; the logo scale is not restored.
ZQrCodeDesign ZQrDesignerState::withoutInjectedRestaurantLogo(const ZQrCodeDesign &design,
                                                              const std::optional<QString> &logoUrl)
{
    const std::optional<QString> restaurantLogo = trimmedNonEmpty(logoUrl);
    if (!restaurantLogo || !design.logoUrl() || design.logoUrl()->trimmed() != *restaurantLogo)
        return design;
    return design.copyWith({.clearLogoUrl = true});
}

// Takes one more than the highest number in use and does not fill gaps: "Design 2" and "Design 7"
// give "Design 8". The match is case-sensitive and covers the whole trimmed name, so "design 9"
// and "Design 9 new" do not count. Without matching names the result is "Design 1".
QString ZQrDesignerState::nextGeneratedDesignName(const QList<ZQrCodeDesignRecord> &records)
{
    static const QRegularExpression pattern(QStringLiteral("^Design\\s+(\\d+)$"));
    qint64 highest = 0;
    for (const ZQrCodeDesignRecord &record : records) {
        const QRegularExpressionMatch match = pattern.match(record.name().trimmed());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 number = match.captured(1).toLongLong(&ok);
        // Digits beyond 64 bits, and the one number that has no successor, name no next design.
        if (ok && number < std::numeric_limits<qint64>::max())
            highest = std::max(highest, number);
    }
    return QStringLiteral("Design ") + QString::number(highest + 1);
}

QString ZQrDesignerState::savedDesignLabel(const ZQrCodeDesignRecord &record)
{
    const QString name = record.name().trimmed();
    // A record with a blank name is shown under its template's translated name; with an unknown
    // template id the stored name is returned as it is.
    return name.isEmpty() ? templateLabelForId(record.design().templateId(), record.name()) : name;
}

QString ZQrDesignerState::templateLabelForId(const QString &templateId, const QString &fallback)
{
    for (const ZQrCodeTemplate &builtIn : ZQrCodeTemplate::builtIn()) {
        if (builtIn.id() == templateId)
            return tr(builtIn.nameKey());
    }
    return fallback;
}
