#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_design_record.h"
#include "features/qr_codes/domain/qr_code_export_options.h"
#include "features/qr_codes/domain/qr_code_export_page_layout.h"
#include "features/qr_codes/domain/qr_code_template.h"

#include <QList>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// What the card designer edits, and the rules that keep it consistent: frame 50 to 160 mm, QR code 35 to 100 mm
// and never larger than the frame holds when the frame shrinks, a frame that grows (never shrinks) to hold the
// texts around a larger QR code, one colour and size for every text, and the restaurant's own logo as the only
// logo a design can carry. Two text blocks have a meaning: "headline" (the free text) and "table" (the table
// name); other blocks keep their text and side.
class ZQrDesignerState {
public:
    // What the designer was opened for; fixed while it is open.
    struct Context {
        // The first table's label: the "{tableName}" of measurements and the headline hint.
        QString tableLabel;
        int tableCount = 1;
        QString restaurantName;
        std::optional<QString> restaurantLogoUrl;
        bool allowCopies = false;
        // The longest table label of the export (by code points), the one most likely to crowd its card.
        QString longestTableLabel;
    };

    static constexpr double minFrameMm = 50;
    static constexpr double maxFrameMm = 160;
    static constexpr double minQrMm = 35;
    static constexpr double maxQrMm = 100;
    static constexpr double minFontPt = 8;
    static constexpr double maxFontPt = 28;
    static constexpr int maxHeadlineCodePoints = 120;
    static const QString headlineBlockId;
    static const QString tableBlockId;

    // Loads the design of `initialOptions` (the built-in default design when it has none) without growing the frame.
    ZQrDesignerState(const ZQrCodeExportOptions &initialOptions, Context context,
                     QList<ZQrCodeDesignRecord> savedDesigns = {});

    const Context &context() const { return _context; }
    const QList<ZQrCodeDesignRecord> &savedDesigns() const { return _savedDesigns; }
    void setSavedDesigns(QList<ZQrCodeDesignRecord> records) { _savedDesigns = std::move(records); }
    // A newly resolved initial design while the designer is open: taken (and true) only while the owner has
    // changed nothing and it differs from the last one (ids, template ids and JSON texts).
    bool offerInitialDesign(const ZQrCodeDesign &design);

    // Loads a design into every control; the typed headline stays when the owner edited it, and the frame grows
    // for the QR code. `localizeHeadline` puts a template's headline in the current language.
    void applyDesign(const ZQrCodeDesign &design, bool userInitiated = true,
                     std::optional<QString> selectedSavedDesignId = std::nullopt, bool localizeHeadline = false);
    void selectTemplate(const ZQrCodeTemplate &designTemplate);
    void selectSavedDesign(const ZQrCodeDesignRecord &record);
    // The design now stored under `record`: it becomes the selection; the controls keep their values.
    void designSaved(const ZQrCodeDesignRecord &record);
    // The saved design `record` is gone: when it was the selected one, the first other default design, else the
    // first other saved design, else the built-in default design takes its place.
    void savedDesignDeleted(const ZQrCodeDesignRecord &record);

    // The design built back from the controls: what the preview shows, the warnings check and a save stores.
    ZQrCodeDesign currentDesign() const;
    ZQrCodeExportOptions currentOptions() const;
    // The design's own warnings, then whether the texts leave the code of the first or the longest-named table's
    // card too small to scan (the export refuses such cards).
    QList<ZQrScanWarning> scanWarnings() const;

    // The smallest frame that holds the texts around a QR code of `qrSizeMm`, and growing the frame to it.
    QSizeF minimumFrameSizeForQrSize(double qrSizeMm) const;
    void growFrameForQrSize(double qrSizeMm);
    double maxQrSizeForFrame() const;

    void setFrameWidthMm(double mm);
    void setFrameHeightMm(double mm);
    void setQrSizeMm(double mm);
    // Landscape is width > height; a square frame counts as portrait and is nudged by 1 mm to become landscape.
    void setLandscape(bool landscape);
    bool isLandscape() const { return _frameWidthMm > _frameHeightMm; }
    void setShowBorder(bool show);
    void updateBackgroundColor(QRgb color);
    void updateQrStyle(const std::function<ZQrStyle(const ZQrStyle &)> &change);
    void setTextColor(QRgb color);
    void setTextFontSizePt(double pt);
    void setShowTableName(bool show);
    void setTableNamePosition(ZQrCodeExportTextPosition position);
    // An edit of the headline field (cut to 120 code points).
    void setHeadlineText(const QString &text);
    void setTextPosition(ZQrCodeExportTextPosition position);
    void setCopyCount(int count);

    // Cards of the export, the grid of a PDF page and the pages they fill (at least 1).
    int cardCount() const;
    ZQrCodeExportPageLayout pageLayout() const;
    int pageCount() const;

    const ZQrCodeDesign &selectedDesign() const { return _selectedDesign; }
    const std::optional<QString> &selectedSavedDesignId() const { return _selectedSavedDesignId; }
    double frameWidthMm() const { return _frameWidthMm; }
    double frameHeightMm() const { return _frameHeightMm; }
    double qrSizeMm() const { return _qrSizeMm; }
    bool showBorder() const { return _showBorder; }
    const QString &headlineText() const { return _headlineText; }
    ZQrCodeExportTextPosition textPosition() const { return _textPosition; }
    bool showTableName() const { return _showTableName; }
    ZQrCodeExportTextPosition tableNamePosition() const { return _tableNamePosition; }
    QRgb textColor() const { return _textColor; }
    double textFontSizePt() const { return _textFontSizePt; }
    int copyCount() const { return _copyCount; }
    bool hasEditedHeadline() const { return _hasEditedHeadline; }
    bool hasUserChangedDesign() const { return _hasUserChangedDesign; }

    // The restaurant logo is the only logo: set from a non-blank `logoUrl` (scale kept), else removed (scale 0).
    static ZQrCodeDesign withRestaurantLogo(const ZQrCodeDesign &design, const std::optional<QString> &logoUrl);
    // The QR code's background set to the card's.
    static ZQrCodeDesign withUnifiedBackground(const ZQrCodeDesign &design);
    // The design without its logo link when that is the restaurant's own (both trimmed); unchanged otherwise.
    static ZQrCodeDesign withoutInjectedRestaurantLogo(const ZQrCodeDesign &design,
                                                       const std::optional<QString> &logoUrl);
    // "Design N+1" for the largest N of the saved names "Design N" (trimmed, case-sensitive).
    static QString nextGeneratedDesignName(const QList<ZQrCodeDesignRecord> &records);
    // The record's trimmed name, or for a blank one the name of its design's template.
    static QString savedDesignLabel(const ZQrCodeDesignRecord &record);
    // The localized name of a built-in template, else `fallback`.
    static QString templateLabelForId(const QString &templateId, const QString &fallback);

private:
    void loadTextControls(const ZQrCodeDesign &design);
    std::optional<QString> savedDesignIdForDesign(const ZQrCodeDesign &design) const;

    Context _context;
    QList<ZQrCodeDesignRecord> _savedDesigns;
    ZQrCodeDesign _initialDesign;
    ZQrCodeDesign _selectedDesign;
    std::optional<QString> _selectedSavedDesignId;
    double _frameWidthMm = 80;
    double _frameHeightMm = 110;
    double _qrSizeMm = 58;
    bool _showBorder = true;
    QString _headlineText;
    ZQrCodeExportTextPosition _textPosition = ZQrCodeExportTextPosition::bottom;
    bool _showTableName = false;
    ZQrCodeExportTextPosition _tableNamePosition = ZQrCodeExportTextPosition::bottom;
    QRgb _textColor = 0xFF000000;
    double _textFontSizePt = 14;
    int _copyCount = 1;
    bool _hasEditedHeadline = false;
    bool _hasUserChangedDesign = false;
};
