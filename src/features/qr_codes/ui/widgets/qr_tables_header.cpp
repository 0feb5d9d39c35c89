/*
 * Holds the page's title texts beside or above three controls and routes their clicks to the
 * current Actions. _enableControls ties each control's enabled state to whether its action is set,
 * while the click handlers look the action up at the moment of use, so setActions needs no
 * reconnecting. _arrange picks one row or two from the size hints; it runs again after changes of
 * width, visibility, text or style, since each can alter what fits.
 */
#include "features/qr_codes/ui/widgets/qr_tables_header.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/widgets/qr_action_menu.h"
#include "ui/design/color_scheme.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/button.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

using enum ZQrCodesStrings;

namespace {

constexpr int kControlGap = 12;
// Used both as the layout's spacing and in the width test of _arrange, which would misjudge the
// fit if the two differed.
constexpr int kRowGap = 16;

struct BulkMenuEntry {
    QrBulkAction action;
    const char *name;
    const char *icon;
    ZQrCodesStrings text;
};

// The order here is the order in the menu; `name` becomes the end of the action's object name.
constexpr BulkMenuEntry kBulkMenu[] = {
    {QrBulkAction::printAll, "printAll", "print", printAllQRCodes},
    {QrBulkAction::saveAllPdf, "saveAllPdf", "picture_as_pdf", saveAllQRCodesAsPdf},
    {QrBulkAction::saveAllImages, "saveAllImages", "image", downloadAllQRCodes},
};

// Without a `tone` the tone property is left unset. Word wrap lets the titles take several lines
// in a narrow header.
QLabel *headerLabel(const char *objectName, const char *style, const char *tone = nullptr)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    if (tone)
        ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, tone);
    return label;
}

} // namespace

// The child widgets start without a parent and are adopted through the layouts. The row direction
// set here is what _arrange later compares against.
QrTablesHeader::QrTablesHeader(Actions actions, QWidget *parent)
    : QWidget(parent), _actions(std::move(actions)), _layout(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      _titleBlock(new QWidget), _controls(new QWidget), _exportAll(new QToolButton),
      _addMultiple(new ZButton({}, ZButton::Variant::outlined)), _addTable(new ZButton({}, ZButton::Variant::filled))
{
    setObjectName(QStringLiteral("qrTablesHeader"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(kRowGap);

    auto *titles = new QVBoxLayout(_titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(6);
    _title = headerLabel("qrTablesTitle", "headlineSmall");
    QFont bold = _title->font();
    bold.setWeight(QFont::Bold);
    _title->setFont(bold);
    titles->addWidget(_title);
    _subtitle = headerLabel("qrTablesSubtitle", "bodyMedium", "secondary");
    titles->addWidget(_subtitle);
    titles->addStretch(1);
    _titleBlock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto *controls = new QHBoxLayout(_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(kControlGap);
    _exportAll->setObjectName(QStringLiteral("qrExportAllButton"));
    ZStyleVariant::set(_exportAll, ZStyleVariant::icon);
    _exportAll->setIconSize(QSize(22, 22));
    _exportAll->setFixedSize(44, 44);
    _exportAll->setCursor(Qt::PointingHandCursor);
    _addMultiple->setObjectName(QStringLiteral("qrAddMultipleButton"));
    _addTable->setObjectName(QStringLiteral("qrAddTableButton"));
    for (QWidget *control :
         {static_cast<QWidget *>(_exportAll), static_cast<QWidget *>(_addMultiple), static_cast<QWidget *>(_addTable)})
        controls->addWidget(control);
    _controls->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The buttons know their final sizes only once the style sheet has reached them.
    for (QWidget *control :
         {static_cast<QWidget *>(_exportAll), static_cast<QWidget *>(_addMultiple), static_cast<QWidget *>(_addTable)})
        control->installEventFilter(this);

    // The title block takes the spare width; the controls keep their own.
    _layout->addWidget(_titleBlock, 1);
    _layout->addWidget(_controls, 0);
    connect(_exportAll, &QToolButton::clicked, this, &QrTablesHeader::_openMenu);
    connect(_addMultiple, &QPushButton::clicked, this, [this] {
        if (_actions.addMultiple)
            _actions.addMultiple();
    });
    connect(_addTable, &QPushButton::clicked, this, [this] {
        if (_actions.addTable)
            _actions.addTable();
    });
    _enableControls();
    // Bound last, because _applyLook writes to the labels and all three buttons and then measures
    // them.
    ZLook::bind(this, [this] { _applyLook(); });
}

// Replaces the whole set: an action left empty in `actions` disables its control even if it was
// set before.
void QrTablesHeader::setActions(Actions actions)
{
    _actions = std::move(actions);
    _enableControls();
}

void QrTablesHeader::_enableControls()
{
    _exportAll->setEnabled(bool(_actions.exportAll));
    _addMultiple->setEnabled(bool(_actions.addMultiple));
    _addTable->setEnabled(bool(_actions.addTable));
}

// Hidden buttons no longer count in the size hint of the controls, so the header may fit on one
// row again.
void QrTablesHeader::setCompact(bool compact)
{
    _addMultiple->setVisible(!compact);
    _addTable->setVisible(!compact);
    _arrange(width());
}

// Finds the menu by the object name that _openMenu gives it; the two must match.
QMenu *QrTablesHeader::menu() const { return QrActionMenu::shown(this, QStringLiteral("qrExportAllMenu")); }

void QrTablesHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _arrange(event->size().width());
}

// The filter sees the event before the control does, so its size hint is still the old one. The
// zero timer measures after the control has handled the event, and having `this` as context drops
// the call if the header is destroyed first. The event itself is passed on.
bool QrTablesHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish || ZLook::changesMetrics(event) || event->type() == QEvent::Show)
        QTimer::singleShot(0, this, [this] { _arrange(width()); });
    return QWidget::eventFilter(watched, event);
}

void QrTablesHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _arrange(width());
}

void QrTablesHeader::_arrange(int width)
{
    // Side by side while the controls fit beside a title block of its natural width.
    const int titleWidth = std::min(_titleBlock->sizeHint().width(), 420);
    const bool sideBySide = width >= titleWidth + kRowGap + _controls->sizeHint().width();
    const QBoxLayout::Direction direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Most resizes do not cross the limit; leaving here avoids a new layout pass for each of them.
    if (_layout->direction() == direction)
        return;
    _layout->setDirection(direction);
    // Stacked, the title block has no alignment and so fills the row's width, giving its texts all
    // the room to wrap in.
    _layout->setAlignment(_titleBlock, sideBySide ? Qt::AlignVCenter : Qt::Alignment());
    _layout->setAlignment(_controls, sideBySide ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft);
}

// Sets the texts as well as the tints, since a language switch and a theme switch both arrive
// here.
void QrTablesHeader::_applyLook()
{
    _title->setText(::tr(yourTablesHeader));
    _subtitle->setText(::tr(yourTablesSubtitle));
    _exportAll->setToolTip(::tr(exportAllTooltip));
    _exportAll->setAccessibleName(::tr(exportAllTooltip));
    _addMultiple->setText(::tr(addMultipleAction));
    _addTable->setText(::tr(addTableDialogTitle));
    const QColor primary = ZColors::primary(this);
    _exportAll->setIcon(ZIcons::icon(QStringLiteral("share"), ZColors::textPrimary(this)));
    _addMultiple->setIcon(ZIcons::icon(QStringLiteral("playlist_add"), primary));
    _addMultiple->setIconSize(QSize(18, 18));
    // The icon on the filled button has to stand out from the primary colour, so it takes the
    // scheme's onPrimary; the outlined button's icon uses primary itself.
    const ZColorScheme scheme = ZColors::isDark(this) ? ZColorScheme::dark() : ZColorScheme::light();
    _addTable->setIcon(ZIcons::icon(QStringLiteral("add"), scheme.onPrimary));
    _addTable->setIconSize(QSize(18, 18));
    // The texts' widths decide whether the controls fit beside the titles.
    _arrange(width());
}

// The entries are built at each opening, so their texts follow the current language.
void QrTablesHeader::_openMenu()
{
    if (!_actions.exportAll)
        return;
    QList<QrActionMenu::Entry> entries;
    for (const BulkMenuEntry &entry : kBulkMenu) {
        // Copied for the lambda, which runs after this loop has ended.
        const QrBulkAction chosen = entry.action;
        entries.append({QStringLiteral("qrBulkAction-") + QString::fromLatin1(entry.name),
                        QString::fromLatin1(entry.icon), ::tr(entry.text), [this, chosen] {
                            // Checked again, because setActions may have removed the action while
                            // the menu was open.
                            if (_actions.exportAll)
                                _actions.exportAll(chosen);
                        }});
    }
    QrActionMenu::popup(this, _exportAll, QStringLiteral("qrExportAllMenu"), entries);
}

#include "moc_qr_tables_header.cpp"
