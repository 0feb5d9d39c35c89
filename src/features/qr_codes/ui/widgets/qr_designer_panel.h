#pragma once

#include "features/qr_codes/domain/qr_code_design_record.h"
#include "features/qr_codes/domain/qr_designer_state.h"
#include "ui/widgets/keyed_rows.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
class ZButton;
class ZFlowLayout;
class ZQrDesignerChip;
class ZQrDesignerSection;
class ZQrScanWarningsPanel;
class ZQrSliderWithLabel;
class ZQrTextPositionSelector;
class ZSkippedRowsNotice;

// The options panel of the card designer, top to bottom: the bulk note (more than one table), the sections
// Templates (expanded at first), Frame, QR Code and Text, the Copies block (when copies count) and the scan
// warnings. Every control changes the designer's state directly and then emits changed(); refresh() shows the
// state again. Saving and deleting saved designs are the page's: the panel asks for them.
//
// Object names: sections "qrDesignerTemplatesSection", "qrDesignerFrameSection", "qrDesignerQrCodeSection",
// "qrDesignerTextSection"; chips "qrDesignerTemplateChip", "qrDesignerSavedDesignChip", "qrDesignerBackgroundChip",
// "qrDesignerShapeChip", "qrDesignerBrushChip", "qrDesignerTextColorChip", "qrDesignerPortraitChip",
// "qrDesignerLandscapeChip" (one property "presetIndex" each); "qrDesignerSaveDesignButton",
// "qrDesignerNoSavedDesigns", "qrDesignerBorderSwitch", "qrDesignerFrameWidth", "qrDesignerFrameHeight",
// "qrDesignerQrSize", "qrDesignerModuleDensity", "qrDesignerLogoSwitch", "qrDesignerLogoSize", "qrDesignerFontSize",
// "qrDesignerTableNameSwitch", "qrDesignerTableNamePosition", "qrDesignerHeadline", "qrDesignerHeadlineCounter",
// "qrDesignerTextPosition", "qrDesignerCopies", "qrDesignerPageCount", "qrDesignerBulkNote"; the chip groups
// "qr-designer-orientation-controls" and "qr-designer-shape-controls".
class ZQrDesignerPanel : public QWidget {
    Q_OBJECT
public:
    explicit ZQrDesignerPanel(ZQrDesignerState *state, QWidget *parent = nullptr);

    // Shows the state again (after a change made elsewhere: a loaded design, a saved one).
    void refresh();
    // The save button is enabled when saving is possible and no save runs; chips of saved designs carry delete
    // buttons when deleting is possible.
    void setDesignActions(bool available, bool saving, const QSet<QString> &deletingIds);
    // How many saved designs could not be read; said under the saved designs while there are any.
    void setSkippedSavedDesigns(int count);

Q_SIGNALS:
    void changed();
    void saveRequested();
    void deleteRequested(const ZQrCodeDesignRecord &record);

private:
    void _build();
    QWidget *_buildTemplates();
    QWidget *_buildFrame();
    QWidget *_buildQrCode();
    QWidget *_buildText();
    QWidget *_buildCopies();
    void _applyTexts();
    void _showSavedDesigns();
    void _showSavedDesign(ZQrDesignerChip *chip, const ZQrCodeDesignRecord &record) const;
    const ZQrCodeDesignRecord *_shownSavedDesign(const QString &id) const;
    void _applySaveIcon();
    void _applySavedDesignTexts(ZQrDesignerChip *chip, const ZQrCodeDesignRecord &record) const;
    void _refreshValues();
    void _onHeadlineEdited();
    // Runs a change of the state and reports it.
    template <typename Change>
    void _change(Change change);

    ZQrDesignerState *_state;
    bool _actionsAvailable = false;
    bool _saving = false;
    QSet<QString> _deletingIds;
    QList<ZQrCodeDesignRecord> _shownSavedDesigns;
    bool _savedDesignsShown = false;

    QLabel *_bulkNote = nullptr;
    ZQrDesignerSection *_templatesSection = nullptr;
    ZQrDesignerSection *_frameSection = nullptr;
    ZQrDesignerSection *_qrSection = nullptr;
    ZQrDesignerSection *_textSection = nullptr;
    QList<ZQrDesignerChip *> _templateChips;
    QLabel *_savedDesignsLabel = nullptr;
    QWidget *_savedDesignsBox = nullptr;
    std::unique_ptr<ZKeyedRows<ZQrCodeDesignRecord, ZQrDesignerChip, ZFlowLayout>> _savedDesignChips;
    QLabel *_noSavedDesigns = nullptr;
    ZSkippedRowsNotice *_skippedSavedDesigns = nullptr;
    ZButton *_saveButton = nullptr;

    QCheckBox *_borderSwitch = nullptr;
    ZQrSliderWithLabel *_frameWidth = nullptr;
    ZQrSliderWithLabel *_frameHeight = nullptr;
    QLabel *_formatLabel = nullptr;
    ZQrDesignerChip *_portraitChip = nullptr;
    ZQrDesignerChip *_landscapeChip = nullptr;
    QLabel *_backgroundLabel = nullptr;
    QList<ZQrDesignerChip *> _backgroundChips;

    ZQrSliderWithLabel *_qrSize = nullptr;
    QLabel *_styleLabel = nullptr;
    QList<ZQrDesignerChip *> _shapeChips;
    ZQrSliderWithLabel *_density = nullptr;
    QLabel *_brushLabel = nullptr;
    QList<ZQrDesignerChip *> _brushChips;
    QCheckBox *_logoSwitch = nullptr;
    ZQrSliderWithLabel *_logoSize = nullptr;

    QLabel *_textColorLabel = nullptr;
    QList<ZQrDesignerChip *> _textColorChips;
    ZQrSliderWithLabel *_fontSize = nullptr;
    QCheckBox *_tableNameSwitch = nullptr;
    QLabel *_tableNamePositionLabel = nullptr;
    ZQrTextPositionSelector *_tableNamePosition = nullptr;
    QLabel *_headlineLabel = nullptr;
    QPlainTextEdit *_headline = nullptr;
    QLabel *_headlineCounter = nullptr;
    QLabel *_textPositionLabel = nullptr;
    ZQrTextPositionSelector *_textPosition = nullptr;

    QWidget *_copiesBlock = nullptr;
    ZQrSliderWithLabel *_copies = nullptr;
    QLabel *_pageCount = nullptr;
    ZQrScanWarningsPanel *_warnings = nullptr;
};
