#include "features/settings/ui/widgets/theme_mode_picker.h"

#include "features/settings/ui/locale/settings_strings.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

struct Segment {
    ThemeMode mode;
    const char *objectName;
    const char *icon;
    ZSettingsStrings label;
};

constexpr std::array<Segment, 3> kSegments{{
    {ThemeMode::system, "themeModeSystem", "computer", ZSettingsStrings::themeModeSystem},
    {ThemeMode::light, "themeModeLight", "light_mode", ZSettingsStrings::themeModeLight},
    {ThemeMode::dark, "themeModeDark", "dark_mode", ZSettingsStrings::themeModeDark},
}};

constexpr int kSegmentIconSize = 18;
// The label's size in the design, and the space of a segment besides its label: the padding on each side (16, or 6
// once the label has to shrink), the border (1 on each side), the icon and the gap of 4 between icon and label.
constexpr int kLabelPixelSize = 14;
constexpr int kPadding = 16;
constexpr int kTightPadding = 6;
constexpr int chromeWith(int padding) { return 2 * padding + 2 * 1 + kSegmentIconSize + 4; }
constexpr int kMinLabelPixelSize = 6;

} // namespace

ThemeModePicker::ThemeModePicker(Change change, QWidget *parent) : QWidget(parent), _change(std::move(change))
{
    setObjectName(QStringLiteral("themeModePicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < kSegments.size(); ++i) {
        const Segment &segment = kSegments[i];
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(segment.objectName));
        button->setCheckable(true);
        button->setAutoExclusive(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(kSegmentIconSize, kSegmentIconSize));
        // The three segments share the width equally, whatever their labels; a label scales down to fit.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->installEventFilter(this);
        ZStyleVariant::set(button, ZStyleVariant::segment);
        const char *position = i == 0 ? "first" : (i + 1 == kSegments.size() ? "last" : "middle");
        ZStyleVariant::setProperty(button, "segmentPosition", position);
        connect(button, &QPushButton::clicked, this, [this, mode = segment.mode] {
            // A segment shows the mode it was given until the owner sets a new one.
            _refresh();
            if (mode != _mode && _change)
                _change(mode);
        });
        row->addWidget(button, 1);
        _segments[i] = button;
    }
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    ZLook::bind(this, [this] { _refresh(); });
}

void ThemeModePicker::setMode(ThemeMode mode)
{
    _mode = mode;
    _refresh();
}

bool ThemeModePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (QPushButton *segment : _segments) {
            if (segment == watched)
                _fitLabel(segment);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ThemeModePicker::_applyTexts()
{
    for (std::size_t i = 0; i < kSegments.size(); ++i) {
        _segments[i]->setText(::tr(kSegments[i].label));
        _fitLabel(_segments[i]);
    }
}

void ThemeModePicker::_fitLabel(QPushButton *segment)
{
    // Measured in the selected segment's heavier weight, so that selecting a segment never needs more room.
    QFont font = segment->font();
    font.setWeight(QFont::DemiBold);
    const auto fits = [&](int size, int padding) {
        font.setPixelSize(size);
        return QFontMetrics(font).horizontalAdvance(segment->text()) <= segment->width() - chromeWith(padding);
    };
    QString sheet;
    if (!fits(kLabelPixelSize, kPadding)) {
        int size = kLabelPixelSize;
        while (size > kMinLabelPixelSize && !fits(size, kTightPadding))
            --size;
        sheet =
            QStringLiteral("padding-left: %1px; padding-right: %1px; font-size: %2px;").arg(kTightPadding).arg(size);
    }
    if (segment->styleSheet() != sheet)
        segment->setStyleSheet(sheet);
}

void ThemeModePicker::_refresh()
{
    for (std::size_t i = 0; i < kSegments.size(); ++i) {
        const bool selected = kSegments[i].mode == _mode;
        _segments[i]->setChecked(selected);
        const QColor color = selected ? ZColors::primary(this) : ZColors::textSecondary(this);
        _segments[i]->setIcon(ZIcons::icon(QString::fromLatin1(kSegments[i].icon), color));
    }
}

#include "moc_theme_mode_picker.cpp"
