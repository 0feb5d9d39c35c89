/*
 * Lays out the page heading, the next-summary banner and the button that starts a generation, and
 * keeps them in step with one set of inputs. New inputs go through setInputs, which shows or hides
 * the parts, then writes the texts in applyLook, then lets arrange choose between a row and a
 * column. That order matters because arrange measures the button with its current text. Resizes
 * and layout requests lead back to arrange, and the spinner is placed by hand inside the button.
 */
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
#include "ui/widgets/part_slot.h"
#include "ui/widgets/spinner.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

using enum ZInsightsStrings;

// The spinner is a child of the button, so the button has to be constructed first; members are
// initialised in the order of their declaration in the class, which puts `_button` before
// `_spinner`.
InsightsHeader::InsightsHeader(bool wide, QWidget *parent)
    : QWidget(parent), _heading(new QWidget), _banner(new NextSummaryBanner), _action(new QWidget),
      _button(new ZButton({}, ZButton::Variant::filled)), _spinner(new ZSpinner(16, 2.0, _button)),
      _layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("insightsHeader"));
    // Stored before the first setInputs, which keeps the header's own `wide` and ignores the one
    // passed in.
    _inputs.wide = wide;
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(kGap);

    auto *headingColumn = new QVBoxLayout(_heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(12);
    _title = summaryLabel([] { return ::tr(aiInsightsAppBarTitle); }, "headlineSmall");
    _title->setObjectName(QStringLiteral("insightsHeading"));
    _title->setVisible(wide);
    headingColumn->addWidget(_title);
    headingColumn->addWidget(_banner);
    _heading->setMaximumWidth(kHeadingMaxWidth);
    _heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _layout->addWidget(_heading);

    _action->setObjectName(QStringLiteral("insightsActionBlock"));
    _action->setMaximumWidth(kActionMaxWidth);
    auto *column = new QVBoxLayout(_action);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _button->setObjectName(QStringLiteral("generateSummaryButton"));
    _spinner->setObjectName(QStringLiteral("generateSummarySpinner"));
    _spinner->hide();
    // The spinner isn't in a layout, so the header watches the button's events to move it along.
    _button->installEventFilter(this);
    // The handler looks up `onGenerate` at the time of the click, so inputs set later take effect
    // without connecting again. An empty function or a running generation makes the click do
    // nothing.
    connect(_button, &QPushButton::clicked, this, [this] {
        if (_inputs.onGenerate && !_inputs.generating)
            _inputs.onGenerate();
    });
    column->addWidget(_button, 0, Qt::AlignLeft);
    _period = summaryLabel(QString(), "bodySmall", "secondary");
    _period->setObjectName(QStringLiteral("currentAnalysisPeriod"));
    _periodSlot = new ZPartSlot(_period, {}, {}, _action);
    column->addWidget(_periodSlot);
    _actionSlot = new ZPartSlot(_action, {}, {}, this);
    _actionSlot->setMaximumWidth(kActionMaxWidth);
    _layout->addWidget(_actionSlot);
    // Texts of another length after a language switch may place the button anew (bound after its texts).
    ZLook::bind(this, [this] {
        applyLook();
        arrange(width());
    });
    setInputs(_inputs);
}

// Replaces the inputs as a whole, so a value left out of the new ones is gone rather than kept
// from before. The slots are set before arrange, which asks the action slot whether it is shown.
void InsightsHeader::setInputs(Inputs inputs)
{
    inputs.wide = _inputs.wide;
    _inputs = std::move(inputs);
    // A schedule needs all three values; with one of them absent the banner is cleared.
    if (_inputs.weekday && _inputs.minutes && _inputs.timezone)
        _banner->setSchedule(*_inputs.weekday, *_inputs.minutes, *_inputs.timezone);
    else
        _banner->clearSchedule();
    _actionSlot->setShown(_inputs.hasRestaurant && wantsButton(_inputs));
    _button->setEnabled(!_inputs.generating);
    _spinner->setVisible(_inputs.generating);
    _periodSlot->setShown(_inputs.period.has_value());
    applyLook();
    arrange(width());
}

void InsightsHeader::setWide(bool wide)
{
    if (wide == _inputs.wide)
        return;
    _inputs.wide = wide;
    _title->setVisible(wide);
    arrange(width());
}

// Writes the button's text and icon and the period's caption from the stored inputs. It runs again
// on a change of look or language, so it must not depend on what was shown before.
void InsightsHeader::applyLook()
{
    if (_inputs.generating) {
        _button->setText(::tr(generatingSummaryNow));
        // An empty icon keeps the icon's room beside the label; the spinner turns there.
        QPixmap room(16, 16);
        room.fill(Qt::transparent);
        _button->setIcon(QIcon(room));
        _button->setIconSize(QSize(16, 16));
        _spinner->setColor(ZColors::textSecondary(this));
        placeSpinner();
    } else {
        _button->setText(::tr(_inputs.isStale ? regenerateSummaryNow : generateSummaryNow));
        _button->setIcon(ZIcons::icon(QStringLiteral("auto_awesome"), Qt::white));
        _button->setIconSize(QSize(18, 18));
    }
    // Without a period the caption keeps its old text, which isn't seen because setInputs hides
    // its slot.
    if (_inputs.period)
        _period->setText(::trArgs(currentAnalysisPeriod,
                                  {{QStringLiteral("period"), formatCurrentAnalysisPeriod(*_inputs.period)}}));
}

// Puts the spinner over the transparent icon, assuming the button centres its icon, a gap of 4 and
// its text. With an icon 16 wide and a text of 120 the content is 140; in a button 200 wide the
// spinner starts at (200 - 140) / 2 = 30.
void InsightsHeader::placeSpinner()
{
    const int label = _button->fontMetrics().horizontalAdvance(_button->text());
    const int content = _button->iconSize().width() + 4 + label;
    _spinner->move((_button->width() - content) / 2, (_button->height() - _spinner->height()) / 2);
}

// A current summary that isn't stale hides the button, unless a generation or a status computation
// is running. The restaurant is checked separately in setInputs.
bool InsightsHeader::wantsButton(const Inputs &inputs)
{
    return inputs.generating || inputs.statusComputing || !inputs.hasCurrentSummary || inputs.isStale;
}

bool InsightsHeader::event(QEvent *event)
{
    // A part asks for another size (the button's text, the caption wrapping at another width, the texts' fonts once
    // polished): whether the button fits beside the heading is decided again before the layout places the parts.
    if (event->type() == QEvent::LayoutRequest)
        arrange(width());
    return QWidget::event(event);
}

bool InsightsHeader::eventFilter(QObject *watched, QEvent *event)
{
    // The spinner's position depends on the button's size, which may change after applyLook has
    // placed it. The event is passed on, so the button still handles it.
    if (watched == _button && _inputs.generating && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeSpinner();
    return QWidget::eventFilter(watched, event);
}

void InsightsHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

// Decides between a row and a column from the given width. The heading counts with its maximum of
// 720, or the whole width if that is less, so a header of 720 or narrower is stacked.
void InsightsHeader::arrange(int width)
{
    if (!_actionSlot->isShown()) {
        // The heading alone, as a header without the button is laid out.
        _layout->setDirection(QBoxLayout::TopToBottom);
        _layout->setAlignment(_heading, Qt::Alignment());
        _layout->setAlignment(_actionSlot, Qt::Alignment());
        return;
    }
    const int headingWidth = std::min(kHeadingMaxWidth, width);
    const int actionWidth = std::min(kActionMaxWidth, _action->sizeHint().width());
    // With an action block 200 wide the row needs 720 + 16 + 200 = 936: a width of 936 gives a row
    // and 935 a column.
    const bool sideBySide = width >= headingWidth + kGap + actionWidth;
    const QBoxLayout::Direction direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (_layout->direction() == direction)
        return;
    _layout->setDirection(direction);
    _layout->setAlignment(_heading, sideBySide ? Qt::AlignVCenter : Qt::Alignment());
    _layout->setAlignment(_actionSlot, sideBySide ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft);
}

#include "moc_insights_header.cpp"
