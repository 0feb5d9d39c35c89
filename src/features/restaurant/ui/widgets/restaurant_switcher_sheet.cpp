/*
 * Lays a full-window child widget over its window, dims what is behind it and places a panel at
 * the bottom edge. The constructor builds the whole content while hidden; open() then shows,
 * measures and focuses it. An event filter on the window repeats the placement on each resize
 * while the sheet is open. Entry clicks, backdrop clicks and Escape all end in close(), which
 * works once and then schedules deletion, so a new sheet is needed for each opening.
 */
#include "features/restaurant/ui/widgets/restaurant_switcher_sheet.h"
#include "ui/widgets/elided_text.h"

#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "platform/text/display_text.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Entries have a fixed height, so place() can compute the list's height from the entry count
// without measuring rows.
constexpr int entryHeight = 52;
constexpr int handleHeight = 4;

// A one-line plain-text label that cuts its text with an ellipsis to the width it gets.
class SheetTitle : public QLabel {
public:
    SheetTitle(const QString &text, QWidget *parent) : QLabel(parent), _full(text)
    {
        setTextFormat(Qt::PlainText);
        // With an ignored width hint a long title cannot widen the entry, and changing the text in
        // resizeEvent() does not change the width again.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cuts from the stored full text, so a title shortened earlier grows back when the width
        // allows it.
        setText(ZElidedText::elideRight(fontMetrics(), _full, width()));
    }

private:
    QString _full;
};

} // namespace

RestaurantSwitcherSheet::RestaurantSwitcherSheet(QWidget *window, QList<RestaurantModel> restaurants, QString currentId)
    : QFrame(window), _window(window), _panel(new QFrame(this)), _scroll(new QScrollArea(_panel)),
      _list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("restaurantSwitcherSheet"));
    // The backdrop is drawn in paintEvent(), not by the style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    // An explicitly hidden child stays hidden when its window is shown, so nothing appears before
    // open().
    hide();
    if (window)
        window->installEventFilter(this);

    _panel->setObjectName(QStringLiteral("restaurantSheetPanel"));
    ZStyleVariant::set(_panel, ZStyleVariant::panel);
    auto *panelLayout = new QVBoxLayout(_panel);
    panelLayout->setContentsMargins(0, 10, 0, 8);
    panelLayout->setSpacing(0);

    auto *handle = new QFrame(_panel);
    handle->setObjectName(QStringLiteral("restaurantSheetHandle"));
    handle->setFixedSize(32, handleHeight);
    ZStyleVariant::set(handle, ZStyleVariant::sheetHandle);
    panelLayout->addWidget(handle, 0, Qt::AlignHCenter);
    panelLayout->addSpacing(14);

    // The heading is kept in a member because place() needs its measured height.
    auto *heading = _heading = new QLabel(::tr(ZRestaurantStrings::switcherLabel), _panel);
    heading->setObjectName(QStringLiteral("restaurantSheetHeading"));
    heading->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "titleMedium");
    ZStyleVariant::setProperty(heading, ZStyleVariant::emphasisProperty, "bold");
    heading->setContentsMargins(20, 4, 20, 8);
    panelLayout->addWidget(heading);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("restaurantSheetList"));
    // _list was created without a parent; from here on the content widget owns it, and entries
    // added to it become children of that widget.
    content->setLayout(_list);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(0);
    for (int i = 0; i < restaurants.size(); ++i) {
        const RestaurantModel &restaurant = restaurants[i];
        const bool current = restaurant.id() == currentId;
        QWidget *entry =
            buildEntry(current ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"), current,
                       displayText(restaurant.name(), ::tr(ZGeneralStrings::yourRestaurantPlaceholder)), false);
        entry->setObjectName(QStringLiteral("restaurantSheetEntry%1").arg(i));
        entry->setProperty("current", current);
        // The id is copied into the handlers, as `restaurants` is gone once the constructor
        // returns.
        const QString id = restaurant.id();
        // The cast holds because buildEntry() creates a QPushButton and merely returns it as a
        // QWidget.
        connect(static_cast<QPushButton *>(entry), &QPushButton::clicked, this,
                [this, id] { close([this, id] { Q_EMIT restaurantChosen(id); }); });
        _list->addWidget(entry);
    }
    _scroll->setObjectName(QStringLiteral("restaurantSheetScroll"));
    _scroll->setWidget(content);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list has the stretch, while the handle, heading, divider and add entry stay outside the
    // scroll area and remain visible with a long list.
    panelLayout->addWidget(_scroll, 1);

    auto *divider = new QFrame(_panel);
    ZStyleVariant::set(divider, ZStyleVariant::divider);
    divider->setFixedHeight(1);
    panelLayout->addWidget(divider);

    QWidget *add =
        buildEntry(QStringLiteral("add_circle_outline"), true, ::tr(ZRestaurantStrings::addRestaurant), true);
    add->setObjectName(QStringLiteral("restaurantSheetAdd"));
    connect(static_cast<QPushButton *>(add), &QPushButton::clicked, this,
            [this] { close([this] { Q_EMIT addRestaurantChosen(); }); });
    panelLayout->addWidget(add);
}

RestaurantSwitcherSheet::~RestaurantSwitcherSheet()
{
    // _window is null when no window was given or when it was destroyed first.
    if (_window)
        _window->removeEventFilter(this);
}

QWidget *RestaurantSwitcherSheet::buildEntry(const QString &icon, bool primaryIcon, const QString &title,
                                             bool emphasised)
{
    // The button has no text of its own; icon and title are child labels, which allows an elided
    // title and separate styling.
    auto *button = new QPushButton(_panel);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setFixedHeight(entryHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ZStyleVariant::set(button, ZStyleVariant::sheetEntry);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(16);
    auto *iconLabel = new QLabel(button);
    // The pixmap carries its colour, so it is produced inside the look binding and not just once.
    // iconLabel is both the bound object and the source of the colours.
    ZLook::bind(iconLabel, [iconLabel, icon, primaryIcon] {
        iconLabel->setPixmap(
            ZIcons::pixmap(icon, primaryIcon ? ZColors::primary(iconLabel) : ZColors::textSecondary(iconLabel), 24));
    });
    iconLabel->setFixedSize(24, 24);
    auto *text = new SheetTitle(title, button);
    text->setObjectName(QStringLiteral("restaurantSheetEntryTitle"));
    ZStyleVariant::set(text, ZStyleVariant::sheetEntryTitle);
    if (emphasised) {
        ZStyleVariant::setProperty(text, ZStyleVariant::toneProperty, "primary");
        ZStyleVariant::setProperty(text, ZStyleVariant::emphasisProperty, "bold");
    }
    // Without this the labels would be the mouse targets instead of the button beneath them.
    for (QWidget *part : {static_cast<QWidget *>(iconLabel), static_cast<QWidget *>(text)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(iconLabel);
    layout->addWidget(text, 1);
    return button;
}

void RestaurantSwitcherSheet::open()
{
    // Without a window there is nothing to cover, and a repeated call must not place the sheet or
    // take the focus again.
    if (!_window || _open)
        return;
    _open = true;
    show();
    // Measured once shown, when the style sheet has given every text its font.
    place();
    // Lifts the sheet above the window's other children; the focus then brings Escape to
    // keyPressEvent().
    raise();
    setFocus(Qt::PopupFocusReason);
}

void RestaurantSwitcherSheet::dismiss() { close({}); }

void RestaurantSwitcherSheet::close(std::function<void()> afterClose)
{
    // _closing is never reset, so a second click or Escape cannot run another choice or emit
    // closed() twice.
    if (_closing)
        return;
    _closing = true;
    _open = false;
    hide();
    // The sheet closes before the choice runs, as the choice may start a dialog or change the whole window.
    if (afterClose)
        afterClose();
    Q_EMIT closed();
    // Deletion waits for the event loop, because close() is often called from the click of a
    // button that the sheet owns.
    deleteLater();
}

void RestaurantSwitcherSheet::place()
{
    if (!_window)
        return;
    setGeometry(_window->rect());
    // A window 1000 px high allows 720 px. With a 36 px heading the fixed parts take 10 + 4 + 14 +
    // 36 + 1 + 52 + 8 = 125 px, which leaves 595 for the list. Three entries need 156, so the
    // panel is 281 px high and starts at 719; twenty would need 1040, so the list gets 595 and
    // scrolls.
    const int maxHeight = int(_window->height() * maxHeightFactor);
    const int width = std::min(_window->width(), 640);
    _panel->setFixedWidth(width);
    _panel->setMaximumHeight(maxHeight);
    // As tall as the content up to the limit; beyond it the list scrolls.
    _panel->ensurePolished();
    const QMargins margins = _panel->layout()->contentsMargins();
    // Handle, the space below it, heading, divider and the "Add restaurant" entry.
    const int chrome =
        margins.top() + handleHeight + 14 + _heading->sizeHint().height() + 1 + entryHeight + margins.bottom();
    // The outer limit of zero covers a window too low even for the fixed parts, where the
    // remaining space would be negative.
    const int listHeight = std::max(0, std::min(_list->count() * entryHeight, maxHeight - chrome));
    _scroll->setFixedHeight(listHeight);
    const int height = std::min(chrome + listHeight, maxHeight);
    // Centred horizontally and flush with the bottom: in a window 1000 px wide the 640 px panel
    // starts at 180.
    _panel->setGeometry((_window->width() - width) / 2, _window->height() - height, width, height);
}

bool RestaurantSwitcherSheet::eventFilter(QObject *watched, QEvent *event)
{
    // A child widget does not follow its parent's size, so the sheet has to be fitted again. The
    // event is only observed and still reaches the window.
    if (watched == _window && event->type() == QEvent::Resize && _open)
        place();
    return QFrame::eventFilter(watched, event);
}

void RestaurantSwitcherSheet::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's children leave unhandled arrive here too, so the position decides
    // whether the backdrop was hit.
    if (!_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    else
        QFrame::mousePressEvent(event);
}

void RestaurantSwitcherSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QFrame::keyPressEvent(event);
}

void RestaurantSwitcherSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Black at 82 of 255, about 32 % opaque. Qt paints children after their parent, so the panel
    // itself is not dimmed.
    painter.fillRect(rect(), QColor(0, 0, 0, 82));
}

#include "moc_restaurant_switcher_sheet.cpp"
