/*
 * Builds the card designer's option controls in code and ties them to one ZQrDesignerState that
 * the panel borrows. User input runs in a loop: a control's signal calls _change(), which alters
 * the state, writes the state's values back into the controls and then emits changed(). Texts take
 * a separate path through _applyTexts(), which ends in refresh() because several labels contain
 * numbers from the state. Saved designs are shown from a copied list, so their chips are handed
 * out again only when that list or the available actions change. The widgets must be built before
 * texts or values are applied.
 */
#include "features/qr_codes/ui/widgets/qr_designer_panel.h"

#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/widgets/qr_designer_chip.h"
#include "features/qr_codes/ui/widgets/qr_designer_section.h"
#include "features/qr_codes/ui/widgets/qr_scan_warnings_panel.h"
#include "features/qr_codes/ui/widgets/qr_slider_with_label.h"
#include "features/qr_codes/ui/widgets/qr_text_position_selector.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "utils/code_points.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

// The label is a catalogue key, not finished text, so _applyTexts() can name the same chip again
// after a language change.
struct ColorPreset {
    ZQrCodesStrings label;
    QRgb color;
};

// The swatch lists the colours painted on the chip, while brush is what goes into the style.
// Nothing derives one from the other, so a changed gradient needs both edited.
struct BrushPreset {
    ZQrCodesStrings label;
    ZQrBrush brush;
    QList<QRgb> swatch;
};

using enum ZQrCodesStrings;

// The position in this table is the chip's index: building, naming and selecting the chips all use
// the same i. Selection compares the whole ARGB value, so a colour that differs in alpha alone
// matches no preset.
const std::array<ColorPreset, 6> textColorPresets = {{{qrDesignerColorBlack, 0xFF000000},
                                                      {qrDesignerColorInk, 0xFF111827},
                                                      {qrDesignerColorBrand, 0xFF155EEF},
                                                      {qrDesignerColorBistro, 0xFF7C2D12},
                                                      {qrDesignerColorFresh, 0xFF047857},
                                                      {qrDesignerColorWhite, 0xFFFFFFFF}}};

// Separate from the text colours because a shared label does not mean a shared colour:
// qrDesignerColorBistro is 0xFF7C2D12 for text but the pale 0xFFFFF7ED here.
const std::array<ColorPreset, 7> backgroundColorPresets = {{{qrDesignerColorWhite, 0xFFFFFFFF},
                                                            {qrDesignerColorSoftBlue, 0xFFF7FAFF},
                                                            {qrDesignerColorWarm, 0xFFFFFBEB},
                                                            {qrDesignerColorInk, 0xFF111827},
                                                            {qrDesignerColorTableTent, 0xFFFFFDF8},
                                                            {qrDesignerColorBistro, 0xFFFFF7ED},
                                                            {qrDesignerColorFresh, 0xFFF0FDF4}}};

// The table is a function-local static, built at the first call and alive until the program ends.
// Click handlers can therefore keep just an index and look the brush up when they run.
const std::array<BrushPreset, 4> &brushPresets()
{
    static const std::array<BrushPreset, 4> presets = {{
        {qrDesignerColorBlack, ZQrBrush::solid(0xFF000000), {0xFF000000}},
        {qrDesignerColorBrand, ZQrBrush::linearGradient({0xFF155EEF, 0xFF0EA5E9}), {0xFF155EEF, 0xFF0EA5E9}},
        {qrDesignerColorBistro, ZQrBrush::solid(0xFF7C2D12), {0xFF7C2D12}},
        {qrDesignerColorFresh, ZQrBrush::linearGradient({0xFF047857, 0xFFF59E0B}), {0xFF047857, 0xFFF59E0B}},
    }};
    return presets;
}

// Gives the chips their order on screen. A chip's index leads to its shape here and to its name in
// shapeLabels.
constexpr std::array<ZQrShapeKind, 4> shapeOrder = {ZQrShapeKind::smooth, ZQrShapeKind::squares, ZQrShapeKind::dots,
                                                    ZQrShapeKind::custom};
// Runs parallel to shapeOrder, so both must be reordered or extended together. Index 3, for
// example, pairs ZQrShapeKind::custom with qrDesignerShapeMixed.
constexpr std::array<ZQrCodesStrings, 4> shapeLabels = {qrDesignerShapeSmooth, qrDesignerShapeSquares,
                                                        qrDesignerShapeDots, qrDesignerShapeMixed};

// Shown values are whole numbers, halves rounded away from zero.
QString wholeNumber(double value) { return QString::number(std::llround(value)); }

// The name says which argument of the text the value fills, and it depends on the key: the
// millimetre, point and percent texts use "value", the export size texts use "size".
QString withValue(ZQrCodesStrings key, const char *name, const QString &value)
{
    return trArgs(key, {{QString::fromLatin1(name), value}});
}

// The label starts out empty; _applyTexts() fills it. Plain text format keeps Qt from reading
// markup characters in a text as rich text.
QLabel *captionLabel(QWidget *parent, const QString &objectName = {})
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, "labelLarge");
    return label;
}

// Callers connect to toggled, which QCheckBox also emits when code changes the check mark. That is
// why _refreshValues() blocks signals around setChecked().
QCheckBox *switchToggle(QWidget *parent, const QString &objectName)
{
    auto *toggle = new QCheckBox(parent);
    toggle->setObjectName(objectName);
    ZStyleVariant::set(toggle, ZStyleVariant::switchToggle);
    return toggle;
}

// A wrapping row of chips inside its own widget.
QWidget *chipRow(QWidget *parent, const QString &objectName, ZFlowLayout **flow = nullptr)
{
    auto *row = new QWidget(parent);
    if (!objectName.isEmpty())
        row->setObjectName(objectName);
    auto *layout = new ZFlowLayout(row, 8, 8);
    layout->setContentsMargins(0, 0, 0, 0);
    // The saved designs row asks for its layout because ZKeyedRows manages the chips in it; the
    // other rows are filled through addChip().
    if (flow)
        *flow = layout;
    return row;
}

// The row must already have a layout, as the rows from chipRow() do. The index counts within one
// row, so chips in different rows can carry the same presetIndex.
ZQrDesignerChip *addChip(QWidget *row, const QString &objectName, int index)
{
    auto *chip = new ZQrDesignerChip(objectName, row);
    chip->setProperty("presetIndex", index);
    row->layout()->addWidget(chip);
    return chip;
}

} // namespace

// The state is not owned, and _build() already reads its context, so it must be non-null and
// outlive the panel's use of it. Building comes first because _applyTexts() and refresh() use the
// child widgets without null checks.
ZQrDesignerPanel::ZQrDesignerPanel(ZQrDesignerState *state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("qrDesignerPanel"));
    _build();
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    refresh();
}

// Changes the state first, then the controls, and emits last, so a listener finds both in step.
// The controls show what the state holds afterwards, not simply what was entered. It calls
// _refreshValues() rather than refresh(), so a click on a saved design's chip does not rebuild the
// list that chip belongs to. The signal goes out even if the change left the state as it was.
template <typename Change>
void ZQrDesignerPanel::_change(Change change)
{
    change(*_state);
    _refreshValues();
    Q_EMIT changed();
}

// The order of the addWidget() calls is the order on screen. The visibility of the bulk note and
// of the copies block is decided here once from the context; refreshing does not look at it again.
void ZQrDesignerPanel::_build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    _bulkNote = new QLabel(this);
    _bulkNote->setObjectName(QStringLiteral("qrDesignerBulkNote"));
    _bulkNote->setTextFormat(Qt::PlainText);
    _bulkNote->setWordWrap(true);
    ZStyleVariant::setProperty(_bulkNote, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_bulkNote, ZStyleVariant::toneProperty, "secondary");
    // One table hides the note, two or more show it.
    _bulkNote->setVisible(_state->context().tableCount > 1);
    layout->addWidget(_bulkNote);
    layout->addWidget(_buildTemplates());
    layout->addWidget(_buildFrame());
    layout->addWidget(_buildQrCode());
    layout->addWidget(_buildText());
    _copiesBlock = _buildCopies();
    layout->addSpacing(6);
    layout->addWidget(_copiesBlock);
    // A hidden block still exists and is still updated, so _refreshValues() needs no special case
    // for it.
    _copiesBlock->setVisible(_state->context().allowCopies);
    _warnings = new ZQrScanWarningsPanel(this);
    layout->addSpacing(4);
    layout->addWidget(_warnings);
    // The stretch takes up spare height, which keeps the sections together at the top.
    layout->addStretch(1);
}

QWidget *ZQrDesignerPanel::_buildTemplates()
{
    _templatesSection = new ZQrDesignerSection(QStringLiteral("qrDesignerTemplatesSection"), true, this);
    QVBoxLayout *content = _templatesSection->contentLayout();
    QWidget *templates = chipRow(_templatesSection, QStringLiteral("qrDesignerTemplateChips"));
    const QList<ZQrCodeTemplate> &builtIn = ZQrCodeTemplate::builtIn();
    for (int i = 0; i < builtIn.size(); ++i) {
        ZQrDesignerChip *chip = addChip(templates, QStringLiteral("qrDesignerTemplateChip"), i);
        chip->setProperty("templateId", builtIn.at(i).id());
        // The handler keeps the index and reads the template again on each click, so it relies on
        // builtIn() keeping its order. _applyTexts() pairs chips with template names by the same
        // index.
        connect(chip, &ZQrDesignerChip::clicked, this, [this, i] {
            _change([i](ZQrDesignerState &s) { s.selectTemplate(ZQrCodeTemplate::builtIn().at(i)); });
        });
        _templateChips.append(chip);
    }
    content->addWidget(templates);
    _savedDesignsLabel = captionLabel(_templatesSection);
    content->addWidget(_savedDesignsLabel);
    ZFlowLayout *savedDesigns = nullptr;
    _savedDesignsBox = chipRow(_templatesSection, QStringLiteral("qrDesignerSavedDesignChips"), &savedDesigns);
    // One chip per saved design, kept by its id while the design is listed.
    _savedDesignChips = std::make_unique<ZKeyedRows<ZQrCodeDesignRecord, ZQrDesignerChip, ZFlowLayout>>(
        savedDesigns, [](const ZQrCodeDesignRecord &record) { return record.id(); },
        [this](const ZQrCodeDesignRecord &record) {
            auto *chip = new ZQrDesignerChip(QStringLiteral("qrDesignerSavedDesignChip"), _savedDesignsBox);
            // The handlers keep the id instead of the record, because a chip can stay while its
            // record is updated. Looking the record up at the click gives the currently shown
            // version, and a design that is no longer listed makes the click do nothing.
            const QString id = record.id();
            chip->setProperty("designId", id);
            _showSavedDesign(chip, record);
            connect(chip, &ZQrDesignerChip::clicked, this, [this, id] {
                if (const ZQrCodeDesignRecord *shown = _shownSavedDesign(id))
                    _change([record = *shown](ZQrDesignerState &s) { s.selectSavedDesign(record); });
            });
            // Nothing is removed here. The request goes out with the record, and the chip's design
            // leaves the row once the state's list no longer contains it and the list is shown
            // again.
            connect(chip, &ZQrDesignerChip::deleteClicked, this, [this, id] {
                if (const ZQrCodeDesignRecord *shown = _shownSavedDesign(id))
                    Q_EMIT deleteRequested(*shown);
            });
            return chip;
        },
        [this](ZQrDesignerChip *chip, const ZQrCodeDesignRecord &record) { _showSavedDesign(chip, record); });
    content->addWidget(_savedDesignsBox);
    // Takes the place of the chip row while there are no saved designs; _showSavedDesigns()
    // switches between the two.
    _noSavedDesigns = new QLabel(_templatesSection);
    _noSavedDesigns->setObjectName(QStringLiteral("qrDesignerNoSavedDesigns"));
    ZStyleVariant::setProperty(_noSavedDesigns, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_noSavedDesigns, ZStyleVariant::toneProperty, "secondary");
    content->addWidget(_noSavedDesigns);
    _skippedSavedDesigns = new ZSkippedRowsNotice(_templatesSection);
    _skippedSavedDesigns->setObjectName(QStringLiteral("qrDesignerSkippedSavedDesigns"));
    content->addWidget(_skippedSavedDesigns);
    _saveButton = new ZButton({}, ZButton::Variant::filled, _templatesSection);
    _saveButton->setObjectName(QStringLiteral("qrDesignerSaveDesignButton"));
    _saveButton->setIconSize(QSize(18, 18));
    // The click is passed on as a signal without touching the state, so no changed() follows from
    // it.
    connect(_saveButton, &QPushButton::clicked, this, &ZQrDesignerPanel::saveRequested);
    content->addWidget(_saveButton, 0, Qt::AlignLeft);
    return _templatesSection;
}

QWidget *ZQrDesignerPanel::_buildFrame()
{
    _frameSection = new ZQrDesignerSection(QStringLiteral("qrDesignerFrameSection"), false, this);
    QVBoxLayout *content = _frameSection->contentLayout();
    _borderSwitch = switchToggle(_frameSection, QStringLiteral("qrDesignerBorderSwitch"));
    connect(_borderSwitch, &QCheckBox::toggled, this,
            [this](bool on) { _change([on](ZQrDesignerState &s) { s.setShowBorder(on); }); });
    content->addWidget(_borderSwitch);
    // The slider works in whole millimetres from 50 to 160. The state's size may have a fraction,
    // which _refreshValues() rounds for display without writing it back.
    _frameWidth = new ZQrSliderWithLabel(QStringLiteral("qrDesignerFrameWidth"), 50, 160, _frameSection);
    connect(_frameWidth, &ZQrSliderWithLabel::valueChanged, this,
            [this](int v) { _change([v](ZQrDesignerState &s) { s.setFrameWidthMm(v); }); });
    content->addWidget(_frameWidth);
    _frameHeight = new ZQrSliderWithLabel(QStringLiteral("qrDesignerFrameHeight"), 50, 160, _frameSection);
    connect(_frameHeight, &ZQrSliderWithLabel::valueChanged, this,
            [this](int v) { _change([v](ZQrDesignerState &s) { s.setFrameHeightMm(v); }); });
    content->addWidget(_frameHeight);
    _formatLabel = captionLabel(_frameSection);
    content->addWidget(_formatLabel);
    // The two chips act as one choice. Neither marks itself: after a click, both selections are
    // set from isLandscape(), so exactly one of them is selected.
    QWidget *orientation = chipRow(_frameSection, QStringLiteral("qr-designer-orientation-controls"));
    _portraitChip = addChip(orientation, QStringLiteral("qrDesignerPortraitChip"), 0);
    _landscapeChip = addChip(orientation, QStringLiteral("qrDesignerLandscapeChip"), 1);
    connect(_portraitChip, &ZQrDesignerChip::clicked, this,
            [this] { _change([](ZQrDesignerState &s) { s.setLandscape(false); }); });
    connect(_landscapeChip, &ZQrDesignerChip::clicked, this,
            [this] { _change([](ZQrDesignerState &s) { s.setLandscape(true); }); });
    content->addWidget(orientation);
    _backgroundLabel = captionLabel(_frameSection);
    content->addWidget(_backgroundLabel);
    QWidget *backgrounds = chipRow(_frameSection, QStringLiteral("qrDesignerBackgroundChips"));
    for (int i = 0; i < int(backgroundColorPresets.size()); ++i) {
        ZQrDesignerChip *chip = addChip(backgrounds, QStringLiteral("qrDesignerBackgroundChip"), i);
        chip->setSwatch({backgroundColorPresets[i].color});
        // The colour is copied so that the handler holds the value itself and does not depend on
        // the loop index.
        const QRgb color = backgroundColorPresets[i].color;
        connect(chip, &ZQrDesignerChip::clicked, this,
                [this, color] { _change([color](ZQrDesignerState &s) { s.updateBackgroundColor(color); }); });
        _backgroundChips.append(chip);
    }
    content->addWidget(backgrounds);
    return _frameSection;
}

QWidget *ZQrDesignerPanel::_buildQrCode()
{
    _qrSection = new ZQrDesignerSection(QStringLiteral("qrDesignerQrCodeSection"), false, this);
    QVBoxLayout *content = _qrSection->contentLayout();
    _qrSize = new ZQrSliderWithLabel(QStringLiteral("qrDesignerQrSize"), 35, 100, _qrSection);
    connect(_qrSize, &ZQrSliderWithLabel::valueChanged, this,
            [this](int v) { _change([v](ZQrDesignerState &s) { s.setQrSizeMm(v); }); });
    content->addWidget(_qrSize);
    _styleLabel = captionLabel(_qrSection);
    content->addWidget(_styleLabel);
    QWidget *shapes = chipRow(_qrSection, QStringLiteral("qr-designer-shape-controls"));
    // updateQrStyle() is given a function from the present style to the new one, and copyWith()
    // names just the field that this control sets. The other style controls below work the same
    // way.
    for (int i = 0; i < int(shapeOrder.size()); ++i) {
        ZQrDesignerChip *chip = addChip(shapes, QStringLiteral("qrDesignerShapeChip"), i);
        const ZQrShapeKind shape = shapeOrder[i];
        connect(chip, &ZQrDesignerChip::clicked, this, [this, shape] {
            _change([shape](ZQrDesignerState &s) {
                s.updateQrStyle([shape](const ZQrStyle &style) { return style.copyWith({.shape = shape}); });
            });
        });
        _shapeChips.append(chip);
    }
    content->addWidget(shapes);
    _density = new ZQrSliderWithLabel(QStringLiteral("qrDesignerModuleDensity"), 0, 10, _qrSection);
    connect(_density, &ZQrSliderWithLabel::valueChanged, this, [this](int v) {
        // Turns the slider's steps 0 to 10 into densities from 0.5 to 1.0: step 0 gives 0.5, step
        // 5 gives 0.75 and step 10 gives 1.0. _refreshValues() holds the reverse formula, so the
        // two must change together with the slider's range.
        const double density = 0.5 + 0.05 * v;
        _change([density](ZQrDesignerState &s) {
            s.updateQrStyle([density](const ZQrStyle &style) { return style.copyWith({.moduleDensity = density}); });
        });
    });
    content->addWidget(_density);
    _brushLabel = captionLabel(_qrSection);
    content->addWidget(_brushLabel);
    QWidget *brushes = chipRow(_qrSection, QStringLiteral("qrDesignerBrushChips"));
    for (int i = 0; i < int(brushPresets().size()); ++i) {
        ZQrDesignerChip *chip = addChip(brushes, QStringLiteral("qrDesignerBrushChip"), i);
        chip->setSwatch(brushPresets()[i].swatch);
        connect(chip, &ZQrDesignerChip::clicked, this, [this, i] {
            _change([i](ZQrDesignerState &s) {
                s.updateQrStyle(
                    [i](const ZQrStyle &style) { return style.copyWith({.foreground = brushPresets()[i].brush}); });
            });
        });
        _brushChips.append(chip);
    }
    content->addWidget(brushes);
    _logoSwitch = switchToggle(_qrSection, QStringLiteral("qrDesignerLogoSwitch"));
    // There is no separate on/off flag: a logo scale of 0 means off. Switching on therefore writes
    // a fixed 0.18, whatever size was set before the logo was switched off.
    connect(_logoSwitch, &QCheckBox::toggled, this, [this](bool on) {
        _change([on](ZQrDesignerState &s) {
            s.updateQrStyle([on](const ZQrStyle &style) { return style.copyWith({.logoScale = on ? 0.18 : 0.0}); });
        });
    });
    content->addWidget(_logoSwitch);
    // The range is in percent and starts at 8, so the slider cannot reach 0 and switch the logo
    // off by itself. _refreshValues() clamps to the matching 0.08 to 0.25.
    _logoSize = new ZQrSliderWithLabel(QStringLiteral("qrDesignerLogoSize"), 8, 25, _qrSection);
    connect(_logoSize, &ZQrSliderWithLabel::valueChanged, this, [this](int v) {
        // Dividing by 100.0 keeps the fraction: 18 becomes 0.18, where an integer division would
        // give 0.
        const double scale = v / 100.0;
        _change([scale](ZQrDesignerState &s) {
            s.updateQrStyle([scale](const ZQrStyle &style) { return style.copyWith({.logoScale = scale}); });
        });
    });
    content->addWidget(_logoSize);
    return _qrSection;
}

QWidget *ZQrDesignerPanel::_buildText()
{
    _textSection = new ZQrDesignerSection(QStringLiteral("qrDesignerTextSection"), false, this);
    QVBoxLayout *content = _textSection->contentLayout();
    _textColorLabel = captionLabel(_textSection);
    content->addWidget(_textColorLabel);
    QWidget *colors = chipRow(_textSection, QStringLiteral("qrDesignerTextColorChips"));
    for (int i = 0; i < int(textColorPresets.size()); ++i) {
        ZQrDesignerChip *chip = addChip(colors, QStringLiteral("qrDesignerTextColorChip"), i);
        chip->setSwatch({textColorPresets[i].color});
        const QRgb color = textColorPresets[i].color;
        connect(chip, &ZQrDesignerChip::clicked, this,
                [this, color] { _change([color](ZQrDesignerState &s) { s.setTextColor(color); }); });
        _textColorChips.append(chip);
    }
    content->addWidget(colors);
    // The limits 8 and 28 appear again as the clamp in _refreshValues(); a new range has to be set
    // in both places.
    _fontSize = new ZQrSliderWithLabel(QStringLiteral("qrDesignerFontSize"), 8, 28, _textSection);
    connect(_fontSize, &ZQrSliderWithLabel::valueChanged, this,
            [this](int v) { _change([v](ZQrDesignerState &s) { s.setTextFontSizePt(v); }); });
    content->addWidget(_fontSize);
    _tableNameSwitch = switchToggle(_textSection, QStringLiteral("qrDesignerTableNameSwitch"));
    connect(_tableNameSwitch, &QCheckBox::toggled, this,
            [this](bool on) { _change([on](ZQrDesignerState &s) { s.setShowTableName(on); }); });
    content->addWidget(_tableNameSwitch);
    _tableNamePositionLabel = captionLabel(_textSection);
    content->addWidget(_tableNamePositionLabel);
    _tableNamePosition = new ZQrTextPositionSelector(QStringLiteral("qrDesignerTableNamePosition"), _textSection);
    connect(_tableNamePosition, &ZQrTextPositionSelector::positionChosen, this,
            [this](ZQrCodeExportTextPosition p) { _change([p](ZQrDesignerState &s) { s.setTableNamePosition(p); }); });
    content->addWidget(_tableNamePosition);
    _headlineLabel = captionLabel(_textSection);
    content->addWidget(_headlineLabel);
    _headline = new QPlainTextEdit(_textSection);
    _headline->setObjectName(QStringLiteral("qrDesignerHeadline"));
    // Tab moves on to the next control instead of putting a tab character into the headline.
    _headline->setTabChangesFocus(true);
    // The height lies between two and four text lines plus 16 pixels. With a line spacing of 18
    // that is 52 to 88 pixels. The font is measured once, while the panel is built.
    const int line = _headline->fontMetrics().lineSpacing();
    _headline->setMinimumHeight(2 * line + 16);
    _headline->setMaximumHeight(4 * line + 16);
    // textChanged also fires when code replaces the text, so both places that call setPlainText()
    // block the editor's signals first.
    connect(_headline, &QPlainTextEdit::textChanged, this, &ZQrDesignerPanel::_onHeadlineEdited);
    content->addWidget(_headline);
    _headlineCounter = new QLabel(_textSection);
    _headlineCounter->setObjectName(QStringLiteral("qrDesignerHeadlineCounter"));
    _headlineCounter->setAlignment(Qt::AlignRight);
    ZStyleVariant::setProperty(_headlineCounter, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_headlineCounter, ZStyleVariant::toneProperty, "secondary");
    content->addWidget(_headlineCounter);
    _textPositionLabel = captionLabel(_textSection);
    content->addWidget(_textPositionLabel);
    _textPosition = new ZQrTextPositionSelector(QStringLiteral("qrDesignerTextPosition"), _textSection);
    connect(_textPosition, &ZQrTextPositionSelector::positionChosen, this,
            [this](ZQrCodeExportTextPosition p) { _change([p](ZQrDesignerState &s) { s.setTextPosition(p); }); });
    content->addWidget(_textPosition);
    return _textSection;
}

// Builds the copies slider and the page count under it. The slider goes through _change() like the
// other controls, which is how the page count gets updated when it moves.
QWidget *ZQrDesignerPanel::_buildCopies()
{
    auto *block = new QWidget(this);
    block->setObjectName(QStringLiteral("qrDesignerCopiesBlock"));
    auto *content = new QVBoxLayout(block);
    content->setContentsMargins(4, 0, 4, 0);
    content->setSpacing(6);
    _copies = new ZQrSliderWithLabel(QStringLiteral("qrDesignerCopies"), 1, 100, block);
    // The copy count is not part of the design: it never counts as a change of it.
    connect(_copies, &ZQrSliderWithLabel::valueChanged, this,
            [this](int v) { _change([v](ZQrDesignerState &s) { s.setCopyCount(v); }); });
    content->addWidget(_copies);
    _pageCount = new QLabel(block);
    _pageCount->setObjectName(QStringLiteral("qrDesignerPageCount"));
    _pageCount->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_pageCount, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_pageCount, ZStyleVariant::toneProperty, "secondary");
    content->addWidget(_pageCount);
    return block;
}

// Cuts the text to the limit before it reaches the state, so pasting a long text is handled like
// typing one character too many. The limit counts code points, the same unit as the counter below
// the field.
void ZQrDesignerPanel::_onHeadlineEdited()
{
    const QString text = _headline->toPlainText();
    const QString bounded = truncateToCodePoints(text, ZQrDesignerState::maxHeadlineCodePoints);
    if (bounded != text) {
        // Without the blocker, setPlainText() would call this slot again from within itself. It
        // also puts the cursor at the start, so the cursor is moved to the end where typing goes
        // on.
        const QSignalBlocker blocker(_headline);
        _headline->setPlainText(bounded);
        _headline->moveCursor(QTextCursor::End);
    }
    // Runs whether or not the text was cut. If the state keeps the text as given, _refreshValues()
    // finds the editor already equal to it and leaves the cursor alone.
    _change([bounded](ZQrDesignerState &s) { s.setHeadlineText(bounded); });
}

void ZQrDesignerPanel::setDesignActions(bool available, bool saving, const QSet<QString> &deletingIds)
{
    // Compared before the fields are overwritten. A change of saving alone does not count, since
    // the chips show delete buttons and running deletions but nothing about a save.
    const bool changed = available != _actionsAvailable || deletingIds != _deletingIds;
    _actionsAvailable = available;
    _saving = saving;
    _deletingIds = deletingIds;
    // While a save runs the button shows its spinner and takes no clicks.
    _saveButton->setInteractive(available);
    _saveButton->setBusy(saving);
    _applySaveIcon();
    if (changed)
        _showSavedDesigns();
}

// The icon's colour depends on _actionsAvailable, so this must run after that field is set.
// _applyTexts() calls it as well.
void ZQrDesignerPanel::_applySaveIcon()
{
    _saveButton->setIcon(ZIcons::icon(QStringLiteral("add"),
                                      _actionsAvailable ? ZColors::panelSurface(this) : ZColors::textSecondary(this)));
}

// Kept apart from _showSavedDesign() so that a language change can renew the texts without
// touching the deleting mark. The tool tip is passed together with the deletable flag, so both are
// set again each time.
void ZQrDesignerPanel::_applySavedDesignTexts(ZQrDesignerChip *chip, const ZQrCodeDesignRecord &record) const
{
    chip->setText(ZQrDesignerState::savedDesignLabel(record));
    // The tool tip has no catalogue text: German reads it in its own words, every other language in English.
    const bool german = ZLocalization::of().locale().languageCode() == QLatin1String("de");
    chip->setDeletable(_actionsAvailable, german ? QStringLiteral("Design löschen") : QStringLiteral("Delete design"));
}

// Used both when a chip is created and when its record is updated, so a new chip also starts with
// the current delete button and deleting mark.
void ZQrDesignerPanel::_showSavedDesign(ZQrDesignerChip *chip, const ZQrCodeDesignRecord &record) const
{
    _applySavedDesignTexts(chip, record);
    chip->setDeleting(_deletingIds.contains(record.id()));
}

// The result points into _shownSavedDesigns and holds only until _showSavedDesigns() replaces that
// list. It is null when no shown design has the id, which callers must check.
const ZQrCodeDesignRecord *ZQrDesignerPanel::_shownSavedDesign(const QString &id) const
{
    for (const ZQrCodeDesignRecord &record : _shownSavedDesigns) {
        if (record.id() == id)
            return &record;
    }
    return nullptr;
}

// Takes a copy of the state's list before showing it. The copy is what click handlers search and
// what refresh() compares against, so it has to match the chips on screen.
void ZQrDesignerPanel::_showSavedDesigns()
{
    _shownSavedDesigns = _state->savedDesigns();
    _savedDesignsShown = true;
    _savedDesignChips->show(_shownSavedDesigns);
    _savedDesignsBox->setVisible(!_shownSavedDesigns.isEmpty());
    _noSavedDesigns->setVisible(_shownSavedDesigns.isEmpty());
}

void ZQrDesignerPanel::setSkippedSavedDesigns(int count) { _skippedSavedDesigns->setCount(count); }

void ZQrDesignerPanel::refresh()
{
    // An unchanged list leaves the chips alone. The flag covers the first call: an empty state
    // list equals the initially empty copy, and without the flag the choice between chip row and
    // empty note would never be made.
    if (!_savedDesignsShown || _state->savedDesigns() != _shownSavedDesigns)
        _showSavedDesigns();
    // Comes after the list, because chips that have just been created still need their selection.
    _refreshValues();
}

// Writes the state into the controls without changing the state. Signals of the check boxes and
// the headline editor are blocked while they are set; otherwise setting them would start another
// _change() from inside this one. Labels that contain a number are set here too, so they follow
// both values and language.
void ZQrDesignerPanel::_refreshValues()
{
    const ZQrDesignerState &s = *_state;
    const ZQrCodeDesign &design = s.selectedDesign();
    const ZQrStyle &style = design.qrStyle();
    // A chosen saved design takes precedence: its design may carry the id of a built-in template,
    // which must not light up as well.
    for (ZQrDesignerChip *chip : _templateChips)
        chip->setSelected(!s.selectedSavedDesignId() && chip->property("templateId").toString() == design.templateId());
    // Without a chosen saved design the optional id is empty and equals no chip's id, so none is
    // selected.
    for (ZQrDesignerChip *chip : _savedDesignChips->widgets())
        chip->setSelected(s.selectedSavedDesignId() == chip->property("designId").toString());

    {
        // The braces around this limit the blocker to the one setChecked() call, after which the
        // switch reports clicks again.
        const QSignalBlocker blocker(_borderSwitch);
        _borderSwitch->setChecked(s.showBorder());
    }
    _frameWidth->setValue(int(std::llround(s.frameWidthMm())));
    _frameWidth->setValueText(withValue(qrDesignerMillimeterValue, "value", wholeNumber(s.frameWidthMm())));
    _frameHeight->setValue(int(std::llround(s.frameHeightMm())));
    _frameHeight->setValueText(withValue(qrDesignerMillimeterValue, "value", wholeNumber(s.frameHeightMm())));
    _portraitChip->setSelected(!s.isLandscape());
    _landscapeChip->setSelected(s.isLandscape());
    // A colour that is not among the presets leaves every chip of the row unselected.
    for (int i = 0; i < _backgroundChips.size(); ++i)
        _backgroundChips[i]->setSelected(backgroundColorPresets[i].color == design.cardBackgroundColor());

    _qrSize->setValue(int(std::llround(s.qrSizeMm())));
    // The size is part of the label itself, so the label is set here and not in _applyTexts().
    _qrSize->setLabel(withValue(exportSizeLabel, "size", wholeNumber(s.qrSizeMm())));
    _qrSize->setValueText(withValue(exportSizeValue, "size", wholeNumber(s.qrSizeMm())));
    for (int i = 0; i < _shapeChips.size(); ++i)
        _shapeChips[i]->setSelected(shapeOrder[i] == style.shape());
    // Clamped for display only; the state keeps its own value. A density of 0.8 gives (0.8 - 0.5)
    // / 0.05, about 6, and rounding guards against a result just below it. The slider is hidden
    // for the smooth shape.
    const double density = std::clamp(style.moduleDensity(), 0.5, 1.0);
    _density->setVisible(style.shape() != ZQrShapeKind::smooth);
    _density->setValue(int(std::llround((density - 0.5) / 0.05)));
    _density->setValueText(QString::number(density, 'f', 2));
    for (int i = 0; i < _brushChips.size(); ++i)
        _brushChips[i]->setSelected(brushPresets()[i].brush == style.foreground());
    // A missing address and one made of blanks both count as no logo, which hides the switch and
    // the size slider whatever the style's scale is.
    const bool hasLogo = s.context().restaurantLogoUrl && !s.context().restaurantLogoUrl->trimmed().isEmpty();
    const bool logoOn = style.logoScale() > 0;
    _logoSwitch->setVisible(hasLogo);
    {
        const QSignalBlocker blocker(_logoSwitch);
        _logoSwitch->setChecked(logoOn);
    }
    _logoSize->setVisible(hasLogo && logoOn);
    // With the logo off, the scale 0 is clamped to 0.08 and the slider rests at 8, but it is
    // hidden then. A scale of 0.18 shows as 18.
    const double logo = std::clamp(style.logoScale(), 0.08, 0.25);
    _logoSize->setValue(int(std::llround(logo * 100)));
    _logoSize->setValueText(withValue(qrDesignerPercentValue, "value", wholeNumber(logo * 100)));

    for (int i = 0; i < _textColorChips.size(); ++i)
        _textColorChips[i]->setSelected(textColorPresets[i].color == s.textColor());
    const double font = std::clamp(s.textFontSizePt(), 8.0, 28.0);
    _fontSize->setValue(int(std::llround(font)));
    _fontSize->setValueText(withValue(qrDesignerPointValue, "value", wholeNumber(font)));
    {
        const QSignalBlocker blocker(_tableNameSwitch);
        _tableNameSwitch->setChecked(s.showTableName());
    }
    _tableNamePositionLabel->setVisible(s.showTableName());
    _tableNamePosition->setVisible(s.showTableName());
    _tableNamePosition->setPosition(s.tableNamePosition());
    // The editor is rewritten only when its text differs. Replacing it on each keystroke would
    // lose the cursor position and the undo history.
    if (_headline->toPlainText() != s.headlineText()) {
        const QSignalBlocker blocker(_headline);
        _headline->setPlainText(s.headlineText());
        _headline->moveCursor(QTextCursor::End);
    }
    // toUcs4() counts code points, as the limit does: an emoji outside the basic plane counts as 1
    // although it takes two QChars.
    _headlineCounter->setText(
        QStringLiteral("%1/%2").arg(s.headlineText().toUcs4().size()).arg(ZQrDesignerState::maxHeadlineCodePoints));
    _textPosition->setPosition(s.textPosition());

    _copies->setValue(s.copyCount());
    _copies->setLabel(trArgs(exportCopiesLabel, {{QStringLiteral("count"), s.copyCount()}}));
    _copies->setValueText(tpArgs(exportCopiesValue, s.copyCount(), {{QStringLiteral("count"), s.copyCount()}}));
    // The page count is shown as at least 1, even if the state reports 0.
    const int pages = std::max(1, s.pageCount());
    _pageCount->setText(tpArgs(exportPageCountLabel, pages, {{QStringLiteral("count"), pages}}));
    _warnings->setWarnings(s.scanWarnings());
}

// Sets the texts that depend on the language alone and finishes with refresh() for those that also
// contain values. Chips are named by index, so each chip list must keep the order of its table.
void ZQrDesignerPanel::_applyTexts()
{
    const int tables = _state->context().tableCount;
    _bulkNote->setText(tpArgs(exportPreviewBulkNote, tables, {{QStringLiteral("count"), tables}}));
    _templatesSection->setTitle(::tr(qrDesignerTemplates));
    const QList<ZQrCodeTemplate> &builtIn = ZQrCodeTemplate::builtIn();
    for (int i = 0; i < _templateChips.size(); ++i)
        _templateChips[i]->setText(::tr(builtIn.at(i).nameKey()));
    _savedDesignsLabel->setText(::tr(qrDesignerSavedDesigns));
    _noSavedDesigns->setText(::tr(qrDesignerNoSavedDesigns));
    _saveButton->setText(::tr(qrDesignerCreateDesign));
    _frameSection->setTitle(::tr(qrDesignerFrameSection));
    _borderSwitch->setText(::tr(exportBorderToggle));
    _frameWidth->setLabel(::tr(qrDesignerFrameWidth));
    _frameHeight->setLabel(::tr(qrDesignerFrameHeight));
    _formatLabel->setText(::tr(qrDesignerFormat));
    _portraitChip->setText(::tr(qrDesignerPortrait));
    _landscapeChip->setText(::tr(qrDesignerLandscape));
    _backgroundLabel->setText(::tr(qrDesignerBackground));
    for (int i = 0; i < _backgroundChips.size(); ++i)
        _backgroundChips[i]->setText(::tr(backgroundColorPresets[i].label));
    _qrSection->setTitle(::tr(qrDesignerQrCodeSection));
    _styleLabel->setText(::tr(qrDesignerStyle));
    for (int i = 0; i < _shapeChips.size(); ++i)
        _shapeChips[i]->setText(::tr(shapeLabels[i]));
    _density->setLabel(::tr(qrDesignerModuleDensity));
    _brushLabel->setText(::tr(qrDesignerQrColor));
    for (int i = 0; i < _brushChips.size(); ++i)
        _brushChips[i]->setText(::tr(brushPresets()[i].label));
    _logoSwitch->setText(::tr(qrDesignerUseRestaurantLogo));
    _logoSize->setLabel(::tr(qrDesignerLogoSize));
    _textSection->setTitle(::tr(qrDesignerTextSection));
    _textColorLabel->setText(::tr(qrDesignerTextColor));
    for (int i = 0; i < _textColorChips.size(); ++i)
        _textColorChips[i]->setText(::tr(textColorPresets[i].label));
    _fontSize->setLabel(::tr(qrDesignerTextSize));
    _tableNameSwitch->setText(::tr(qrDesignerShowTableName));
    _tableNamePositionLabel->setText(::tr(qrDesignerTableNamePosition));
    _headlineLabel->setText(::tr(exportTextLabel));
    // The table's label comes from the context, not from the catalogue, and is visible while the
    // headline is empty.
    _headline->setPlaceholderText(_state->context().tableLabel);
    _textPositionLabel->setText(::tr(qrDesignerTextPosition));
    _applySaveIcon();
    // The saved designs' chips stay (and with them the keyboard focus); only their texts change.
    const QList<ZQrDesignerChip *> &chips = _savedDesignChips->widgets();
    // Chips and records are paired by position, with both lengths checked so that neither list is
    // read past its end.
    for (qsizetype i = 0; i < chips.size() && i < _shownSavedDesigns.size(); ++i)
        _applySavedDesignTexts(chips[i], _shownSavedDesigns[i]);
    // Needed even when no value has changed: units, the size and copies labels and the page count
    // are translated in _refreshValues().
    refresh();
}

#include "moc_qr_designer_panel.cpp"
