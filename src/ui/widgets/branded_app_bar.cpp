/*
 * Assembles the bar as one horizontal row: a fixed-width leading area, a gap, the title that takes
 * the spare width, and a box of actions when there is something to put in it. Both overloads end
 * in the one that takes a title function. The switcher factory is process-wide state, read while a
 * bar is being built, so registering one later leaves existing bars as they are. The bar is
 * returned without a parent, and the caller has to give it one or delete it.
 */
#include "ui/widgets/branded_app_bar.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/app_logo.h"
#include "ui/widgets/elided_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

constexpr int kBarHeight = 64;
constexpr int kTitleSpacing = 12;

// The setter and the builder share this one object through the reference. Being local to the
// function, it is created on first use, so registration does not depend on the order in which
// static objects are initialised.
ZRestaurantSwitcherFactory &registeredFactory()
{
    static ZRestaurantSwitcherFactory factory;
    return factory;
}

// The label starts empty and gets its text from the binding. The lambda holds its own copy of
// `title`, which may run long after the builder has returned.
ZElidedLabel *titleLabel(const std::function<QString()> &title, QWidget *parent)
{
    auto *label = new ZElidedLabel(QString(), parent);
    label->setObjectName(QStringLiteral("appBarTitle"));
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, "titleLarge");
    ZLook::bind(label, [label, title] { label->setFullText(title()); });
    return label;
}

} // namespace

void setRestaurantSwitcherFactory(ZRestaurantSwitcherFactory factory) { registeredFactory() = std::move(factory); }

// A fixed title becomes a function that returns the same text each time, so a language switch
// leaves it unchanged.
QWidget *buildBrandedAppBar(const QString &title, ZBrandedAppBarOptions options)
{
    return buildBrandedAppBar([title] { return title; }, std::move(options));
}

QWidget *buildBrandedAppBar(std::function<QString()> title, ZBrandedAppBarOptions options)
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("brandedAppBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    ZStyleVariant::set(bar, ZStyleVariant::appBar);
    bar->setFixedHeight(kBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *leading = new QWidget(bar);
    leading->setObjectName(QStringLiteral("appBarLeading"));
    auto *leadingRow = new QHBoxLayout(leading);
    leadingRow->setSpacing(0);
    if (options.showBackButton) {
        leading->setFixedWidth(56);
        leadingRow->setContentsMargins(0, 0, 0, 0);
        auto *back = new QToolButton(leading);
        back->setObjectName(QStringLiteral("appBarBackButton"));
        ZStyleVariant::set(back, ZStyleVariant::icon);
        back->setIconSize(QSize(24, 24));
        ZLook::bind(back, [back] {
            back->setIcon(ZIcons::icon(QStringLiteral("arrow_back"), ZColors::textPrimary(back)));
            back->setToolTip(tr(ZGeneralStrings::back));
        });
        back->setCursor(Qt::PointingHandCursor);
        // The callback is copied into the connection because `options` is gone once the bar is
        // built. An empty one makes the click do nothing.
        QObject::connect(back, &QToolButton::clicked, back, [onBack = options.onBack] {
            if (onBack)
                onBack();
        });
        leadingRow->addWidget(back, 0, Qt::AlignCenter);
    } else {
        // The left margin of 12 leaves 48 of the 60 pixels, and the 32-pixel logo centred there
        // starts at 12 + 8 = 20. The title then starts at 60 + 12 = 72.
        leading->setFixedWidth(60);
        leadingRow->setContentsMargins(12, 0, 0, 0);
        leadingRow->addWidget(new ZAppLogo(32, 8, leading), 0, Qt::AlignCenter);
    }
    row->addWidget(leading);
    row->addSpacing(kTitleSpacing);

    if (options.showBackButton) {
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(10);
        titleRow->addWidget(new ZAppLogo(28, 8, bar), 0, Qt::AlignVCenter);
        titleRow->addWidget(titleLabel(title, bar), 1);
        row->addLayout(titleRow, 1);
    } else {
        row->addWidget(titleLabel(title, bar), 1);
    }

    std::vector<QWidget *> actions;
    // Both branches are existing objects, so the reference copies no factory. The factory is
    // called only when this bar wants a switcher, and it may return null, which counts as having
    // none.
    const ZRestaurantSwitcherFactory &factory =
        options.restaurantSwitcher ? options.restaurantSwitcher : registeredFactory();
    QWidget *switcher = options.showRestaurantSwitcher && factory ? factory(bar) : nullptr;
    // Null entries are dropped first, so a list of nothing but nulls creates no empty actions box.
    for (QWidget *action : options.actions) {
        if (action)
            actions.push_back(action);
    }
    if (switcher || !actions.empty()) {
        auto *actionsBox = new QWidget(bar);
        actionsBox->setObjectName(QStringLiteral("appBarActions"));
        auto *actionsRow = new QHBoxLayout(actionsBox);
        actionsRow->setContentsMargins(0, 0, 0, 0);
        actionsRow->setSpacing(0);
        if (switcher) {
            // The factory was given the bar as parent; the switcher now moves into the box, which
            // owns it from here on.
            switcher->setParent(actionsBox);
            actionsRow->addWidget(switcher);
            actionsRow->addSpacing(8);
        }
        for (QWidget *action : actions) {
            action->setParent(actionsBox);
            actionsRow->addWidget(action);
        }
        row->addWidget(actionsBox);
    }
    return bar;
}
