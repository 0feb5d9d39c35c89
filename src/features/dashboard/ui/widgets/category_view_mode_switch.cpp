/*
 * Keeps a check box, two labels and the current mode in step. A turn by the user goes through the
 * toggled handler, which updates the mode and calls the action; setMode changes the same state
 * silently. Both end in applyMode, which sets the check box and label styles from _mode.
 */
#include "features/dashboard/ui/widgets/category_view_mode_switch.h"

#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Sets both properties in either case, so a label that becomes inactive loses its earlier
// emphasis.
void styleLabel(QLabel *label, bool active)
{
    ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, active ? "primary" : "secondary");
    ZStyleVariant::setProperty(label, ZStyleVariant::emphasisProperty, active ? "bold" : "medium");
}

} // namespace

CategoryViewModeSwitch::CategoryViewModeSwitch(DashboardCategoryViewMode mode, ModeAction onMode, QWidget *parent)
    : QWidget(parent), _mode(mode), _onMode(std::move(onMode)), _direct(new QLabel(this)), _toggle(new QCheckBox(this)),
      _expanded(new QLabel(this))
{
    setObjectName(QStringLiteral("categoryViewModeSwitchRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QLabel *label : {_direct, _expanded}) {
        label->setTextFormat(Qt::PlainText);
        ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, "bodySmall");
    }
    _direct->setObjectName(QStringLiteral("categoryViewModeDirectLabel"));
    _expanded->setObjectName(QStringLiteral("categoryViewModeExpandedLabel"));
    _expanded->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _toggle->setObjectName(QStringLiteral("categoryViewModeSwitch"));
    ZStyleVariant::set(_toggle, ZStyleVariant::switchToggle);
    // Both labels have the same stretch and the toggle has none, so spare width goes to the two
    // sides.
    row->addWidget(_direct, 1);
    row->addWidget(_toggle, 0);
    row->addWidget(_expanded, 1);
    connect(_toggle, &QCheckBox::toggled, this, [this](bool on) {
        const DashboardCategoryViewMode chosen =
            on ? DashboardCategoryViewMode::expanded : DashboardCategoryViewMode::direct;
        // Only a real change of mode goes on to the action.
        if (chosen == _mode)
            return;
        // Stored before the action is called, so mode() already gives the new value inside it.
        _mode = chosen;
        applyMode();
        if (_onMode)
            _onMode(chosen);
    });
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
    // Brings check box and styles to the initial mode without calling the action.
    applyMode();
}

// For changes from outside: the action is not called, so a caller cannot set off its own handler.
void CategoryViewModeSwitch::setMode(DashboardCategoryViewMode mode)
{
    if (mode == _mode)
        return;
    _mode = mode;
    applyMode();
}

void CategoryViewModeSwitch::applyTexts()
{
    _direct->setText(::tr(ZDashboardStrings::directCategoryViewLabel));
    _expanded->setText(::tr(ZDashboardStrings::expandedCategoryViewLabel));
}

void CategoryViewModeSwitch::applyMode()
{
    const bool expanded = _mode == DashboardCategoryViewMode::expanded;
    {
        // setChecked emits toggled when the state changes. The blocker stops that for this block
        // only, so neither the handler nor a listener on toggle() takes it for a user's turn.
        const QSignalBlocker blocker(_toggle);
        _toggle->setChecked(expanded);
    }
    styleLabel(_direct, !expanded);
    styleLabel(_expanded, expanded);
}

#include "moc_category_view_mode_switch.cpp"
