/*
 * Runs the card designer as a routed page whose result is the chosen export options, or nothing
 * when it is cancelled. One state object, owned by the page, holds the edited design: the panel
 * edits it, each change it signals is copied into the preview as fresh inputs, and the confirm
 * button closes the page with the state's current options. A single preview and a single panel are
 * moved between three arrangements as the width or full-screen mode changes. Saving and deleting
 * named designs run as coroutines that can outlast the page, so they check a guard after each wait
 * before touching it.
 */
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"

#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/widgets/qr_design_name_dialog.h"
#include "features/qr_codes/ui/widgets/qr_designer_panel.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/layout/width_watcher.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/tab_order.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The content is resized to the viewport's width, so it scrolls vertically only. With a null
// parent the caller must hand the area to a container, as _buildUi does with the stacked body.
QScrollArea *scrollArea(QWidget *parent, const QString &objectName)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(objectName);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// The first table supplies the sample label, while the longest label comes from the whole list.
// With no tables the labels stay empty but the count is still 1.
ZQrDesignerState::Context contextOf(const QRExportPreviewPage::Arguments &arguments)
{
    ZQrDesignerState::Context context;
    context.tableLabel = arguments.tables.isEmpty() ? QString() : arguments.tables.first().label();
    context.tableCount = int(std::max<qsizetype>(1, arguments.tables.size()));
    context.restaurantName = arguments.restaurantName;
    context.restaurantLogoUrl = arguments.restaurantLogoUrl;
    context.allowCopies = arguments.allowCopies;
    for (const TableModel &table : arguments.tables) {
        // Length is counted in code points, so a character stored as a surrogate pair counts once.
        // The strict comparison keeps the earlier label on a tie: of "A1", "B12" and "C34", "B12"
        // stays.
        if (table.label().toUcs4().size() > context.longestTableLabel.toUcs4().size())
            context.longestTableLabel = table.label();
    }
    return context;
}

} // namespace

QCoro::Task<std::optional<ZQrCodeExportOptions>>
QRExportPreviewPage::open(ZRouterEngine &router, Arguments arguments,
                          std::function<void(QRExportPreviewPage *)> onShown)
{
    // The builder gets the handle through which the page later closes or dismisses itself. onShown
    // may be empty; otherwise it receives the finished page before the router does, which lets the
    // caller keep a pointer for later setArguments calls.
    return pushPageForResult<ZQrCodeExportOptions>(
        router, QStringLiteral("qr-designer"),
        [arguments = std::move(arguments), onShown = std::move(onShown)](ZPageHandle<ZQrCodeExportOptions> handle) {
            auto *page = new QRExportPreviewPage(arguments, handle);
            if (onShown)
                onShown(page);
            return static_cast<QWidget *>(page);
        });
}

// The state is built from the member _arguments because the parameter has already been moved from
// by then. This needs _arguments to be declared ahead of _state in the class.
QRExportPreviewPage::QRExportPreviewPage(Arguments arguments, ZPageHandle<ZQrCodeExportOptions> handle, QWidget *parent)
    : QWidget(parent), _arguments(std::move(arguments)), _handle(handle),
      _state(
          std::make_unique<ZQrDesignerState>(_arguments.initialOptions, contextOf(_arguments), _arguments.savedDesigns))
{
    setObjectName(QStringLiteral("qrExportPreviewPage"));
    // The one layout that is wide from a width of its own (inside its content constraint), not the window's.
    new ZWidthWatcher(
        this, [this] { _relayout(); }, ZWidthWatcher::Measure::widget);
    // It takes the focus for its keys (Escape), but is no Tab stop: the keys of its controls reach it too.
    setFocusPolicy(Qt::ClickFocus);
    // The widgets must exist before the steps below, since _applyTexts and _refresh use them
    // without null checks.
    _buildUi();
    // The guard is tested first, so a back request arriving after the page is gone returns false
    // without reaching a member.
    _handle.setBackHandler([this, alive = ZOwnerGuard(this)] { return alive && _handleBack(); });
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    _refresh();
}

QRExportPreviewPage::~QRExportPreviewPage() = default;

// The panel takes 36 % of the content width within 360 to 460 pixels: 1100 gives 396, 900 gives
// 324 and is raised to 360, 1400 gives 504 and is cut to 460.
int QRExportPreviewPage::panelWidthFor(int contentWidth)
{
    return std::clamp(int(std::lround(0.36 * contentWidth)), 360, 460);
}

// The preview is slightly taller than wide, within 338 to 560 pixels: a content width of 400 gives
// 426, 300 gives 320 and is raised to 338, 600 gives 640 and is cut to 560.
int QRExportPreviewPage::narrowPreviewHeightFor(int contentWidth)
{
    return std::clamp(int(std::lround(1.066 * contentWidth)), 338, 560);
}

// Builds the bars and three empty arrangements, then leaves it to _relayout to place the preview
// and the panel in one of them.
void QRExportPreviewPage::_buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    _appBar = new QFrame(this);
    _appBar->setObjectName(QStringLiteral("qrDesignerAppBar"));
    ZStyleVariant::set(_appBar, ZStyleVariant::appBar);
    auto *bar = new QHBoxLayout(_appBar);
    bar->setContentsMargins(8, 8, 16, 8);
    bar->setSpacing(8);
    _back = new QToolButton(_appBar);
    _back->setObjectName(QStringLiteral("qrDesignerBackButton"));
    ZStyleVariant::set(_back, ZStyleVariant::icon);
    _back->setIconSize(QSize(24, 24));
    connect(_back, &QToolButton::clicked, this, &QRExportPreviewPage::_cancel);
    bar->addWidget(_back);
    _title = new ZElidedLabel(QString(), _appBar);
    _title->setObjectName(QStringLiteral("qrDesignerTitle"));
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "titleLarge");
    bar->addWidget(_title, 1);
    root->addWidget(_appBar);

    // Created without a parent, like the panel below; the _relayout call at the end puts both into
    // a layout, which gives them their parent.
    _preview = new ZQrExportPreview;
    _preview->setObjectName(QStringLiteral("qrDesignerPreview"));
    connect(_preview, &ZQrExportPreview::fullScreenToggleRequested, this,
            &QRExportPreviewPage::_togglePreviewFullscreen);
    // The panel works on the page's own state through a plain pointer, so the state object must
    // not be replaced while the panel exists.
    _panel = new ZQrDesignerPanel(_state.get());
    _panel->setSkippedSavedDesigns(_arguments.skippedSavedDesigns);
    // A change made in the panel updates just the preview; the panel is not refreshed from here.
    connect(_panel, &ZQrDesignerPanel::changed, this, &QRExportPreviewPage::_refreshPreview);
    // Chips the panel builds anew (saved designs) take their place in the Tab order again.
    connect(_panel, &ZQrDesignerPanel::changed, this, [this] {
        zSetTabOrder({_appBar, _preview, _panel, _bottomBar});
    });
    connect(_panel, &ZQrDesignerPanel::saveRequested, this,
            [this] { fireAndForget(_saveCurrentDesign(), QStringLiteral("QRExportPreviewPage.saveDesign")); });
    connect(_panel, &ZQrDesignerPanel::deleteRequested, this, [this](const ZQrCodeDesignRecord &record) {
        fireAndForget(_deleteSavedDesign(record), QStringLiteral("QRExportPreviewPage.deleteDesign"));
    });

    // The body's three arrangements: a row, a scrolling column, and the preview alone.
    _body = new QStackedWidget(this);
    _body->setObjectName(QStringLiteral("qrDesignerBody"));
    _wideHost = new QWidget;
    auto *wideContent = new QWidget;
    _wideLayout = new QHBoxLayout(wideContent);
    _wideLayout->setContentsMargins(0, 28, 0, 28);
    _wideLayout->setSpacing(28);
    _panelScroll = scrollArea(wideContent, QStringLiteral("qrDesignerPanelScroll"));
    _wideLayout->addWidget(_panelScroll);
    auto *wideRoot = new QVBoxLayout(_wideHost);
    wideRoot->setContentsMargins(0, 0, 0, 0);
    wideRoot->addWidget(new ZContentConstraint(wideContent, ZContentConstraint::kMainPageWidth));
    _body->addWidget(_wideHost);

    _scroll = scrollArea(nullptr, QStringLiteral("qrDesignerScroll"));
    _scrollContent = new QWidget;
    _narrowLayout = new QVBoxLayout(_scrollContent);
    // Narrower than the wide layout, the content constraint is only its side margins (the column's height then
    // follows the panel's width).
    _narrowLayout->setContentsMargins(ZContentConstraint::kSideMargin, 16, ZContentConstraint::kSideMargin, 16);
    _narrowLayout->setSpacing(20);
    _scroll->setWidget(_scrollContent);
    _body->addWidget(_scroll);

    _fullscreenHost = new QWidget;
    _fullscreenHost->setObjectName(QStringLiteral("qrDesignerFullscreen"));
    _fullscreenLayout = new QVBoxLayout(_fullscreenHost);
    _fullscreenLayout->setContentsMargins(0, 0, 0, 0);
    _body->addWidget(_fullscreenHost);
    root->addWidget(_body, 1);

    _bottomBar = new QFrame(this);
    _bottomBar->setObjectName(QStringLiteral("qrDesignerBottomBar"));
    ZStyleVariant::set(_bottomBar, ZStyleVariant::navigationBar);
    auto *actions = new QHBoxLayout(_bottomBar);
    actions->setContentsMargins(24, 12, 24, 12);
    actions->setSpacing(12);
    actions->addStretch(1);
    _cancelButton = new ZButton({}, ZButton::Variant::text, _bottomBar);
    _cancelButton->setObjectName(QStringLiteral("qrDesignerCancelButton"));
    connect(_cancelButton, &QPushButton::clicked, this, &QRExportPreviewPage::_cancel);
    actions->addWidget(_cancelButton);
    _actionButton = new ZButton({}, ZButton::Variant::filled, _bottomBar);
    _actionButton->setObjectName(QStringLiteral("qrDesignerActionButton"));
    _actionButton->setIconSize(QSize(18, 18));
    connect(_actionButton, &QPushButton::clicked, this, &QRExportPreviewPage::_submit);
    actions->addWidget(_actionButton);
    root->addWidget(_bottomBar);
    ZMessageToast::keepClearOf(_bottomBar);
    // Must stay last: it uses both bars, the stacked body and all three hosts.
    _relayout();
}

// Title and action label are functions, called anew on each run so that they can follow the
// language. A missing function gives an empty text.
void QRExportPreviewPage::_applyTexts()
{
    _back->setIcon(ZIcons::icon(QStringLiteral("arrow_back"), ZColors::textPrimary(this)));
    _title->setFullText(_arguments.title ? _arguments.title() : QString());
    _cancelButton->setText(::tr(ZGeneralStrings::cancel));
    _actionButton->setText(_arguments.actionLabel ? _arguments.actionLabel() : QString());
    if (!_arguments.actionIcon.isEmpty())
        _actionButton->setIcon(ZIcons::icon(_arguments.actionIcon, ZColors::panelSurface(this)));
}

// The page width less both side margins, kept between 0 and the main page width. The choice of
// arrangement and the sizes of panel and preview all start from this one number.
int QRExportPreviewPage::_contentWidth() const
{
    return std::min(ZContentConstraint::kMainPageWidth, std::max(0, width() - 2 * ZContentConstraint::kSideMargin));
}

// Can be run repeatedly: each move is skipped when the widget already sits in its target, so a
// plain resize only updates sizes.
void QRExportPreviewPage::_relayout()
{
    const int contentWidth = _contentWidth();
    const bool wide = contentWidth >= wideLayoutMinWidth;
    _appBar->setVisible(!_isPreviewFullscreen);
    _bottomBar->setVisible(!_isPreviewFullscreen);
    if (_isPreviewFullscreen) {
        // The narrow arrangement fixes the height by setting minimum and maximum alike, so both
        // limits must be lifted here or the preview could not fill the screen. The panel stays in
        // the arrangement it was in.
        _preview->setMinimumHeight(0);
        _preview->setMaximumHeight(QWIDGETSIZE_MAX);
        if (_preview->parentWidget() != _fullscreenHost)
            _fullscreenLayout->addWidget(_preview);
        _body->setCurrentWidget(_fullscreenHost);
        _laidOut = true;
        return;
    }
    if (wide) {
        _preview->setMinimumHeight(0);
        _preview->setMaximumHeight(QWIDGETSIZE_MAX);
        // The scroll area's parent is the wide row's content widget. Index 0 puts the preview
        // before the panel, and stretch 1 gives it the width the fixed-width panel leaves over.
        if (_preview->parentWidget() != _panelScroll->parentWidget())
            _wideLayout->insertWidget(0, _preview, 1);
        if (_panelScroll->widget() != _panel) {
            // The scroll area takes ownership of the panel and reparents it, which also takes it
            // out of the narrow column.
            _panelScroll->setWidget(_panel);
        }
        _panelScroll->setFixedWidth(panelWidthFor(contentWidth));
        _body->setCurrentWidget(_wideHost);
    } else {
        // takeWidget hands the panel back without deleting it. Without this step the scroll area
        // would still report the panel as its widget, and the check in the wide branch would later
        // skip putting it back.
        if (_panelScroll->widget() == _panel)
            _panelScroll->takeWidget();
        if (_preview->parentWidget() != _scrollContent) {
            // Inserted at index 0 because the panel may already be in the column, for example on
            // return from full screen; appending would put the preview below it.
            _narrowLayout->insertWidget(0, _preview);
        }
        if (_panel->parentWidget() != _scrollContent)
            _narrowLayout->addWidget(_panel);
        _preview->setFixedHeight(narrowPreviewHeightFor(contentWidth));
        _body->setCurrentWidget(_scroll);
    }
    _wide = wide;
    _laidOut = true;
    // Reading order in either arrangement: the app bar, the preview, the options, then the actions below them.
    // (A widget moved to another parent goes to the end of the Tab order.)
    zSetTabOrder({_appBar, _preview, _panel, _bottomBar});
}

// Escape and the Back key go through the handle first; if that reports false, the page tries its
// own step, leaving full screen. The event is accepted either way, so it does not travel on to a
// parent widget.
void QRExportPreviewPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        if (!_handle.back())
            _handleBack();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// True means the request was used up by leaving full screen; false leaves it to the caller to go
// back further.
bool QRExportPreviewPage::_handleBack()
{
    if (!_isPreviewFullscreen)
        return false;
    _togglePreviewFullscreen();
    return true;
}

void QRExportPreviewPage::_togglePreviewFullscreen()
{
    // The flag changes first because both calls read it: _relayout to choose the host,
    // _refreshPreview to tell the preview its mode.
    _isPreviewFullscreen = !_isPreviewFullscreen;
    _relayout();
    _refreshPreview();
}

// Takes over just the saved designs, the skipped ones, the two callbacks and the initial options.
// Tables, restaurant, texts and format stay as they were at construction, even if the new
// arguments differ.
void QRExportPreviewPage::setArguments(Arguments arguments)
{
    const std::optional<ZQrCodeDesign> initial = arguments.initialOptions.design();
    _arguments.savedDesigns = arguments.savedDesigns;
    _arguments.skippedSavedDesigns = arguments.skippedSavedDesigns;
    _panel->setSkippedSavedDesigns(_arguments.skippedSavedDesigns);
    _arguments.onSaveDesign = std::move(arguments.onSaveDesign);
    _arguments.onDeleteDesign = std::move(arguments.onDeleteDesign);
    _arguments.initialOptions = arguments.initialOptions;
    _state->setSavedDesigns(_arguments.savedDesigns);
    // The design is offered after the saved list is updated. Without one, nothing is offered and
    // the state goes on with what it has.
    if (initial)
        _state->offerInitialDesign(*initial);
    _refresh();
}

void QRExportPreviewPage::_refresh()
{
    // Design actions need both callbacks; with just one of them set they are reported as
    // unavailable. The busy flag and the ids being deleted are passed along before the panel
    // refreshes.
    _panel->setDesignActions(bool(_arguments.onSaveDesign) && bool(_arguments.onDeleteDesign), _isSavingDesign,
                             _deletingDesignIds);
    _panel->refresh();
    _refreshPreview();
}

// Hands the preview a complete set of inputs each time. The first table stands for the whole
// export; without tables its address and label are empty.
void QRExportPreviewPage::_refreshPreview()
{
    ZQrExportPreviewInputs inputs;
    const TableModel *first = _arguments.tables.isEmpty() ? nullptr : &_arguments.tables.first();
    inputs.qrUrl = first ? first->qrUrl() : QString();
    inputs.options = _state->currentOptions();
    inputs.restaurantName = _arguments.restaurantName;
    inputs.tableLabel = first ? first->label() : QString();
    inputs.cardCount = _state->cardCount();
    inputs.pageLayout = _state->pageLayout();
    inputs.format = _arguments.format;
    inputs.fullScreen = _isPreviewFullscreen;
    _preview->setInputs(inputs);
}

// Closes with the options as they are at this moment, whereas _cancel dismisses the page without a
// result.
void QRExportPreviewPage::_submit() { _handle.close(_state->currentOptions()); }

void QRExportPreviewPage::_cancel() { _handle.dismiss(); }

void QRExportPreviewPage::_showNotice(const QString &text, ZMessageToast::Kind kind)
{
    ZMessageToast::showPlain(this, text, kind);
}

QCoro::Task<void> QRExportPreviewPage::_saveCurrentDesign()
{
    if (!_arguments.onSaveDesign || _isSavingDesign)
        co_return;
    // Taken before the first wait, because the page may be destroyed while the name dialog or the
    // save is running.
    const ZOwnerGuard alive(this);
    QCoro::Task<std::optional<QString>> asking =
        ZQrDesignNameDialog::ask(this, ZQrDesignerState::nextGeneratedDesignName(_arguments.savedDesigns));
    const std::optional<QString> name = co_await std::move(asking);
    // The guard comes first since the last test reads a member. The callback is tested again
    // because setArguments can clear it while the dialog is open.
    if (!alive || !name || !_arguments.onSaveDesign)
        co_return;
    _isSavingDesign = true;
    _refresh();
    ZQrCodeDesign::Changes changes;
    changes.name = *name;
    // The named copy drops the id of the design it was made from, so it is handed over without
    // one. The design being edited is not changed here.
    changes.clearId = true;
    const ZQrCodeDesign design = ZQrDesignerState::withoutInjectedRestaurantLogo(
        _state->currentDesign().copyWith(changes), _arguments.restaurantLogoUrl);
    // A local copy keeps the callback alive until its task ends, even if setArguments replaces the
    // member meanwhile.
    const SaveDesign save = _arguments.onSaveDesign;
    std::optional<ZQrCodeDesignRecord> record;
    bool failed = false;
    try {
        QCoro::Task<std::optional<ZQrCodeDesignRecord>> saving = save(design);
        // A failure is caught and only noted, so that the code below still resets _isSavingDesign;
        // left set, it would make each later save return at once.
        record = co_await std::move(saving);
    } catch (...) {
        failed = true;
    }
    if (!alive)
        co_return;
    // There are three endings: a record is passed to the state and confirmed, an exception shows
    // the error, and no record without an exception ends silently.
    if (record) {
        _state->designSaved(*record);
        _showNotice(::tr(ZQrCodesStrings::qrDesignerDesignSavedToast), ZMessageToast::Kind::success);
    } else if (failed) {
        _showNotice(::tr(ZQrCodesStrings::qrDesignerDesignSaveFailedToast), ZMessageToast::Kind::error);
    }
    _isSavingDesign = false;
    _refresh();
}

// The record is taken by value because the coroutine outlives the signal that delivered it by
// reference.
QCoro::Task<void> QRExportPreviewPage::_deleteSavedDesign(ZQrCodeDesignRecord record)
{
    const ZOwnerGuard alive(this);
    ZConfirmDialog::Options options;
    options.title = ::tr(ZQrCodesStrings::qrDesignerDeleteDesignTitle);
    options.paragraphs = {trArgs(ZQrCodesStrings::qrDesignerDeleteDesignMessage,
                                 {{QStringLiteral("name"), ZQrDesignerState::savedDesignLabel(record)}})};
    options.confirmLabel = ::tr(ZGeneralStrings::delete_);
    options.destructive = true;
    options.confirmObjectName = QStringLiteral("qrDesignerDeleteDesignConfirm");
    QCoro::Task<bool> asking = ZConfirmDialog::ask(this, options);
    const bool confirmed = co_await std::move(asking);
    // The id is looked up after the dialog, so a second confirmation for a record already being
    // deleted does nothing. Different records can be deleted at the same time, which is why ids
    // are kept in a set.
    if (!alive || !confirmed || !_arguments.onDeleteDesign || _deletingDesignIds.contains(record.id()))
        co_return;
    _deletingDesignIds.insert(record.id());
    _refresh();
    const DeleteDesign remove = _arguments.onDeleteDesign;
    bool failed = false;
    try {
        QCoro::Task<void> deleting = remove(record);
        co_await std::move(deleting);
    } catch (...) {
        failed = true;
    }
    if (!alive)
        co_return;
    if (failed) {
        _showNotice(::tr(ZQrCodesStrings::qrDesignerDesignDeleteFailedToast), ZMessageToast::Kind::error);
    } else {
        // The state drops the design only once the deletion has succeeded; after a failure it
        // stays and a notice is shown.
        _state->savedDesignDeleted(record);
    }
    // Removed after success and failure alike, so a failed deletion can be tried again.
    _deletingDesignIds.remove(record.id());
    _refresh();
}

#include "moc_qr_export_preview_page.cpp"
