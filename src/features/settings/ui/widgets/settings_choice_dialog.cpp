/*
 * Shows a modal-style list of choices and hands the picked value back to a coroutine. ask() builds
 * the dialog, waits for it to close, copies the result out and deletes it, so a caller holds no
 * pointer to it. Inside, each row keeps its value in the item's user data; a click or activation
 * moves that value into _chosen and accepts. Every other way of closing leaves _chosen empty,
 * which is how a dismissal differs from a choice whose value is a null QVariant.
 */
#include "features/settings/ui/widgets/settings_choice_dialog.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

SettingsChoiceDialog::SettingsChoiceDialog(Options options, QWidget *parent) : QDialog(parent), _list(new QListWidget)
{
    setObjectName(QStringLiteral("settingsChoiceDialog"));
    setWindowTitle(options.title);
    if (options.dismissOnOutsideClick) {
        // A pop-up window: Qt closes it (which rejects the dialog) on a press anywhere outside it and swallows
        // that press, so nothing underneath reacts to it.
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Popup);
        setAttribute(Qt::WA_NoMouseReplay);
    }
    setMinimumWidth(340);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, options.cancelButton ? 16 : 24);
    layout->setSpacing(14);
    auto *heading = new QLabel(options.title, this);
    heading->setObjectName(QStringLiteral("settingsChoiceTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    ZStyleVariant::setProperty(heading, ZStyleVariant::textStyleProperty, "headlineSmall");
    layout->addWidget(heading);

    _list->setObjectName(QStringLiteral("settingsChoiceList"));
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Uniform sizes let the view measure the first row for all of them, and the fixed height below
    // relies on the same assumption.
    _list->setUniformItemSizes(true);
    ZStyleVariant::set(_list, ZStyleVariant::divided);
    for (const Choice &choice : options.choices) {
        auto *item = new QListWidgetItem(_list);
        item->setData(Qt::UserRole, choice.value);
        // The item has no display text, since the label widget draws it, so the name for assistive
        // tools must be set apart.
        item->setData(Qt::AccessibleTextRole, choice.label);
        // If several choices equal the current value, each is marked, but only the last stays
        // selected; if none does, no row is.
        const bool current = choice.value == options.current;
        // The row: the label, and the check mark at its end for the current choice.
        auto *row = new QWidget;
        // The row widget covers its item; without this it would take the presses and the list
        // would not emit itemClicked.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 10, 12, 10);
        auto *label = new QLabel(choice.label, row);
        label->setObjectName(QStringLiteral("settingsChoiceLabel"));
        label->setTextFormat(Qt::PlainText);
        ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, "bodyLarge");
        if (current)
            ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, "primary");
        rowLayout->addWidget(label, 1);
        if (current && options.checkMark) {
            auto *mark = new QLabel(row);
            mark->setObjectName(QStringLiteral("settingsChoiceCheck"));
            ZLook::bind(
                mark, [mark] { mark->setPixmap(ZIcons::pixmap(QStringLiteral("check"), ZColors::primary(mark), 20)); });
            rowLayout->addWidget(mark);
        }
        // An item does not take its size from its widget, so the hint is copied by hand.
        item->setSizeHint(row->sizeHint());
        _list->setItemWidget(item, row);
        if (current) {
            _list->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    // An empty list has no first row and reports -1, hence the fallback of 40. With a maximum of
    // 460, five rows of 44 give 5 * 44 + 4 = 224, while twelve give 532 and are cut to 460, so the
    // list scrolls.
    const int rowHeight = _list->sizeHintForRow(0) > 0 ? _list->sizeHintForRow(0) : 40;
    _list->setFixedHeight(qMin(options.maxListHeight, rowHeight * int(options.choices.size()) + 4));
    layout->addWidget(_list);
    const auto choose = [this](QListWidgetItem *item) {
        // One double click can raise both signals connected below; the first one wins and accept()
        // runs once.
        if (!item || _chosen)
            return;
        _chosen = item->data(Qt::UserRole);
        accept();
    };
    connect(_list, &QListWidget::itemClicked, this, choose);
    // Enter (or a double click) on the current row chooses it; the arrow keys move between the rows.
    connect(_list, &QListWidget::itemActivated, this, choose);
    _list->setFocus();

    if (options.cancelButton) {
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        _cancelButton = new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text);
        _cancelButton->setObjectName(QStringLiteral("settingsChoiceCancelButton"));
        // Enter that reaches a dialog presses its auto-default button, which here would cancel
        // instead of choosing the row.
        _cancelButton->setAutoDefault(false);
        connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
        actions->addWidget(_cancelButton);
        layout->addLayout(actions);
    }
}

void SettingsChoiceDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (windowType() != Qt::Popup)
        return;
    // Without a window frame, the outline tells the dialog from the page behind it.
    QPainter painter(this);
    painter.setPen(ZColors::border(this));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so a 340-pixel-wide
    // dialog needs 339 to keep its right edge visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QCoro::Task<std::optional<QVariant>> SettingsChoiceDialog::ask(QWidget *context, Options options)
{
    // The parent window may be destroyed during the wait and take the dialog with it; the QPointer
    // then turns null, the result is none and the delete does nothing.
    QPointer<SettingsChoiceDialog> dialog =
        new SettingsChoiceDialog(std::move(options), context ? context->window() : nullptr);
    const int result = co_await ZDialog::show(dialog, false);
    std::optional<QVariant> chosen;
    if (dialog && result == QDialog::Accepted)
        chosen = dialog->chosen();
    delete dialog.data();
    co_return chosen;
}

#include "moc_settings_choice_dialog.cpp"
