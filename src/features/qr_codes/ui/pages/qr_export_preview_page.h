#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_design_record.h"
#include "features/qr_codes/domain/qr_code_export_options.h"
#include "features/qr_codes/domain/qr_designer_state.h"
#include "features/qr_codes/domain/table_model.h"
#include "features/qr_codes/ui/widgets/qr_export_preview.h"
#include "platform/router/page_handle.h"
#include "ui/widgets/message_toast.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QToolButton;
class ZButton;
class ZElidedLabel;
class ZQrDesignerPanel;

// The card designer: a full page pushed above the table page for every export. The owner picks a template or a
// saved design, adjusts frame, QR code, texts and copies with the live preview and the scan warnings following
// every change, may save the design under a name or delete saved ones, and confirms with the action button: the
// page then closes with the export options, which carry the finished design. Cancel, the back arrow and the back
// key close it without a result (while the preview fills the page, back only leaves full screen).
//
// Object names: "qrExportPreviewPage", "qrDesignerBackButton", "qrDesignerTitle", "qrDesignerPreview",
// "qrDesignerPanel", "qrDesignerCancelButton", "qrDesignerActionButton"; the panel's controls are named in
// ZQrDesignerPanel.
class QRExportPreviewPage : public QWidget {
    Q_OBJECT
public:
    // Saves a named design; later the stored record, or none when nothing was stored; may fail.
    using SaveDesign = std::function<QCoro::Task<std::optional<ZQrCodeDesignRecord>>(ZQrCodeDesign)>;
    // Deletes a saved design; may fail.
    using DeleteDesign = std::function<QCoro::Task<void>(ZQrCodeDesignRecord)>;

    struct Arguments {
        // Its design is the initial design (the built-in default design when it has none).
        ZQrCodeExportOptions initialOptions;
        // At least one; the first gives the preview's link and label and the "{tableName}" of measurements.
        QList<TableModel> tables;
        QString restaurantName;
        std::optional<QString> restaurantLogoUrl;
        // The captured restaurant's saved designs; empty while they are not loaded.
        QList<ZQrCodeDesignRecord> savedDesigns;
        // Saved designs that could not be read, left out of savedDesigns.
        int skippedSavedDesigns = 0;
        // Both present, or both absent while the captured restaurant's designs may not be changed.
        SaveDesign onSaveDesign;
        DeleteDesign onDeleteDesign;
        // The title and the confirm button's label in the current language (made again after a language switch).
        std::function<QString()> title;
        std::function<QString()> actionLabel;
        // A Material icon name ("save", "print").
        QString actionIcon;
        bool allowCopies = false;
        QRExportPreviewFormat format = QRExportPreviewFormat::image;
    };

    // Pushes the designer above the router's current page (inside its shell) and waits for it to close: the
    // export options when the owner confirmed, none otherwise (Cancel, back, or the page left the stack another
    // way). `onShown` gets the page once it is built, to hand it new arguments while it is open (setArguments).
    static QCoro::Task<std::optional<ZQrCodeExportOptions>>
    open(ZRouterEngine &router, Arguments arguments, std::function<void(QRExportPreviewPage *)> onShown = {});

    QRExportPreviewPage(Arguments arguments, ZPageHandle<ZQrCodeExportOptions> handle, QWidget *parent = nullptr);
    ~QRExportPreviewPage() override;

    // New arguments from the table page while the designer is open: the saved designs and the save and delete
    // actions take effect at once; a new initial design only while the owner has not changed anything.
    void setArguments(Arguments arguments);
    const Arguments &arguments() const { return _arguments; }

    const ZQrDesignerState &designerState() const { return *_state; }
    bool isPreviewFullscreen() const { return _isPreviewFullscreen; }
    // Whether the body is laid out as a row (preview beside the panel).
    bool isWideLayout() const { return _wide; }
    ZQrExportPreview *preview() const { return _preview; }
    ZQrDesignerPanel *panel() const { return _panel; }

    // The layout rules: wide from 900 px inside the content constraint, the panel's width there and the preview's
    // height in the narrow layout.
    static constexpr int wideLayoutMinWidth = 900;
    static int panelWidthFor(int contentWidth);
    static int narrowPreviewHeightFor(int contentWidth);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _buildUi();
    void _applyTexts();
    int _contentWidth() const;
    void _relayout();
    void _refresh();
    void _refreshPreview();
    void _submit();
    void _cancel();
    bool _handleBack();
    void _togglePreviewFullscreen();
    QCoro::Task<void> _saveCurrentDesign();
    QCoro::Task<void> _deleteSavedDesign(ZQrCodeDesignRecord record);
    void _showNotice(const QString &text, ZMessageToast::Kind kind);

    Arguments _arguments;
    ZPageHandle<ZQrCodeExportOptions> _handle;
    std::unique_ptr<ZQrDesignerState> _state;
    bool _isPreviewFullscreen = false;
    bool _isSavingDesign = false;
    QSet<QString> _deletingDesignIds;
    bool _wide = false;

    QWidget *_appBar = nullptr;
    QToolButton *_back = nullptr;
    ZElidedLabel *_title = nullptr;
    QStackedWidget *_body = nullptr;
    QWidget *_wideHost = nullptr;
    QHBoxLayout *_wideLayout = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_scrollContent = nullptr;
    QVBoxLayout *_narrowLayout = nullptr;
    QWidget *_fullscreenHost = nullptr;
    QVBoxLayout *_fullscreenLayout = nullptr;
    bool _laidOut = false;
    ZQrExportPreview *_preview = nullptr;
    QScrollArea *_panelScroll = nullptr;
    ZQrDesignerPanel *_panel = nullptr;
    QWidget *_bottomBar = nullptr;
    ZButton *_cancelButton = nullptr;
    ZButton *_actionButton = nullptr;
};
