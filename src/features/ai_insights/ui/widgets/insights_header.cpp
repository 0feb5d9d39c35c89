#include "features/ai_insights/ui/widgets/insights_header.h"

#include "features/ai_insights/ui/widgets/next_summary_banner.h"
#include "features/ai_insights/ui/widgets/summary_formats.h"
#include "features/ai_insights/ui/widgets/summary_label.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/spinner.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

using enum ZInsightsStrings;

InsightsHeader::InsightsHeader(Inputs inputs, QWidget *parent)
    : QWidget(parent), _heading(new QWidget), _layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("insightsHeader"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(kGap);

    auto *headingColumn = new QVBoxLayout(_heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(12);
    if (inputs.wide) {
        QLabel *title = summaryLabel([] { return ::tr(aiInsightsAppBarTitle); }, "headlineSmall");
        title->setObjectName(QStringLiteral("insightsHeading"));
        headingColumn->addWidget(title);
    }
    if (inputs.weekday && inputs.minutes && inputs.timezone)
        headingColumn->addWidget(new NextSummaryBanner(*inputs.weekday, *inputs.minutes, *inputs.timezone));
    _heading->setMaximumWidth(kHeadingMaxWidth);
    _heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _layout->addWidget(_heading);

    if (inputs.hasRestaurant && wantsButton(inputs)) {
        _action = new QWidget;
        _action->setObjectName(QStringLiteral("insightsActionBlock"));
        _action->setMaximumWidth(kActionMaxWidth);
        auto *column = new QVBoxLayout(_action);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        _button = new ZButton({}, ZButton::Variant::filled);
        _button->setObjectName(QStringLiteral("generateSummaryButton"));
        if (inputs.generating) {
            ZLocaleState::bindTexts(_button, [this] { _button->setText(::tr(generatingSummaryNow)); });
            _button->setEnabled(false);
            // An empty icon keeps the icon's room beside the label; the spinner turns there.
            QPixmap room(16, 16);
            room.fill(Qt::transparent);
            _button->setIcon(QIcon(room));
            _button->setIconSize(QSize(16, 16));
            _spinner = new ZSpinner(16, 2.0, _button);
            _spinner->setObjectName(QStringLiteral("generateSummarySpinner"));
            ZLook::bind(_spinner, [this] { _spinner->setColor(ZColors::textSecondary(this)); });
            _button->installEventFilter(this);
        } else {
            ZLocaleState::bindTexts(_button, [this, stale = inputs.isStale] {
                _button->setText(::tr(stale ? regenerateSummaryNow : generateSummaryNow));
            });
            _button->setIcon(ZIcons::icon(QStringLiteral("auto_awesome"), Qt::white));
            _button->setIconSize(QSize(18, 18));
            const std::function<void()> onGenerate = inputs.onGenerate;
            connect(_button, &QPushButton::clicked, this, [onGenerate] {
                if (onGenerate)
                    onGenerate();
            });
        }
        column->addWidget(_button, 0, Qt::AlignLeft);
        if (inputs.period) {
            QLabel *period = summaryLabel(
                [analysed = *inputs.period] {
                    return ::trArgs(currentAnalysisPeriod,
                                    {{QStringLiteral("period"), formatCurrentAnalysisPeriod(analysed)}});
                },
                "bodySmall", "secondary");
            period->setObjectName(QStringLiteral("currentAnalysisPeriod"));
            column->addWidget(period);
        }
        _layout->addWidget(_action);
    }
    // Texts of another length after a language switch may place the button anew (bound after its texts).
    ZLook::bind(this, [this] { arrange(width()); });
}

bool InsightsHeader::wantsButton(const Inputs &inputs)
{
    return inputs.generating || inputs.statusComputing || !inputs.hasCurrentSummary || inputs.isStale;
}

bool InsightsHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _button && _spinner && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        const int label = _button->fontMetrics().horizontalAdvance(_button->text());
        const int content = _button->iconSize().width() + 4 + label;
        _spinner->move((_button->width() - content) / 2, (_button->height() - _spinner->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}

void InsightsHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void InsightsHeader::arrange(int width)
{
    if (!_action)
        return;
    const int headingWidth = std::min(kHeadingMaxWidth, width);
    const int actionWidth = std::min(kActionMaxWidth, _action->sizeHint().width());
    const bool sideBySide = width >= headingWidth + kGap + actionWidth;
    const QBoxLayout::Direction direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (_layout->direction() == direction)
        return;
    _layout->setDirection(direction);
    _layout->setAlignment(_heading, sideBySide ? Qt::AlignVCenter : Qt::Alignment());
    _layout->setAlignment(_action, sideBySide ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft);
}

#include "moc_insights_header.cpp"
