/*
 * Shows four checkable buttons side by side and reports clicks on them as a text position. A
 * button's id in the group is its position's number, so casts between int and
 * ZQrCodeExportTextPosition serve both directions: a click becomes positionChosen, and setPosition
 * looks up the button to check. The texts are bound to the locale state.
 */
#include "features/qr_codes/ui/widgets/qr_text_position_selector.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The index is the button id and is cast to ZQrCodeExportTextPosition, so both arrays must keep
// the order of that enum's values.
constexpr ZQrCodesStrings segmentKeys[] = {
    ZQrCodesStrings::exportTextPositionTop, ZQrCodesStrings::exportTextPositionBottom,
    ZQrCodesStrings::exportTextPositionLeft, ZQrCodesStrings::exportTextPositionRight};
const char *const segmentNames[] = {"Top", "Bottom", "Left", "Right"};

} // namespace

ZQrTextPositionSelector::ZQrTextPositionSelector(const QString &objectName, QWidget *parent)
    : QWidget(parent), _group(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(objectName + QLatin1String(segmentNames[i]));
        button->setCheckable(true);
        ZStyleVariant::set(button, ZStyleVariant::segment);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        _group->addButton(button, i);
        layout->addWidget(button);
    }
    _group->setExclusive(true);
    connect(_group, &QButtonGroup::idClicked, this,
            [this](int id) { Q_EMIT positionChosen(ZQrCodeExportTextPosition(id)); });
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
}

// Moves the check without emitting positionChosen, since idClicked answers clicks and not
// setChecked.
void ZQrTextPositionSelector::setPosition(ZQrCodeExportTextPosition position)
{
    if (QAbstractButton *button = _group->button(int(position)))
        button->setChecked(true);
}

ZQrCodeExportTextPosition ZQrTextPositionSelector::position() const
{
    // With no button checked, checkedId() is -1 and max gives 0, the Top segment.
    return ZQrCodeExportTextPosition(std::max(0, _group->checkedId()));
}

QPushButton *ZQrTextPositionSelector::segment(ZQrCodeExportTextPosition position) const
{
    return static_cast<QPushButton *>(_group->button(int(position)));
}

void ZQrTextPositionSelector::_applyTexts()
{
    for (int i = 0; i < 4; ++i)
        _group->button(i)->setText(::tr(segmentKeys[i]));
}

#include "moc_qr_text_position_selector.cpp"
