/*
 * Draws the frame around a setup wizard: a branded side panel with progress bar and step rows, and
 * a card with back button, step pill, title, subtitle and the caller's widget. The constructor
 * builds all widgets once; after that setStep stores the state and refreshTexts writes it into
 * them. Changes of look go through applyColors, changes of size through updateLayoutMode. Nothing
 * here listens for a change of language, so the owner has to call setStep again to have the texts
 * translated anew.
 */
#include "features/onboarding/ui/widgets/setup_frame.h"

#include "features/onboarding/ui/locale/onboarding_strings.h"
#include "platform/layout/width_watcher.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/soft_shadow.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The number of rows is fixed and does not follow the total given to setStep. With a total of 5
// the pill and the bar would count to 5 beside three rows.
constexpr int kRowCount = 3;
constexpr int kContentMaxWidth = 1240;
constexpr int kSideMargin = 24;
constexpr int kVerticalSpace = 32;
// This equals the 24 plus the downward 14 given to ZSoftShadow in applyColors. If those change,
// this room below the card has to change with them.
constexpr int kShadowReach = 38;

// Makes a wrapping plain-text label, so long translations grow in height instead of widening the
// panel or card.
QLabel *styledLabel(const char *textStyle, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, textStyle);
    return label;
}

// The texts of the side panel's rows, in step order.
struct StepRowTexts {
    ZOnboardingStrings title;
    ZOnboardingStrings subtitle;
};
// The position in this table is the step index: refreshStepRows reads kRowTexts[index] for the row
// at the same place in _stepRows. A new row needs an entry here and a higher kRowCount.
constexpr StepRowTexts kRowTexts[kRowCount] = {
    {ZOnboardingStrings::restaurantDetailsStepRowTitle, ZOnboardingStrings::restaurantDetailsStepRowSubtitle},
    {ZOnboardingStrings::tableSetupStepRowTitle, ZOnboardingStrings::tableSetupStepRowSubtitle},
    {ZOnboardingStrings::readyToLaunchStepRowTitle, ZOnboardingStrings::readyToLaunchStepRowSubtitle},
};

} // namespace

// Paints the app icon into a square with rounded corners at twice the label's resolution, so it
// stays sharp on dense screens. A size of 48 gives a pixmap of 96 by 96 pixels shown in a label of
// 48 by 48.
QLabel *SetupFrame::logo(int size, int radius, QWidget *parent)
{
    const QImage source(QStringLiteral(":/assets/app/app_icon.png"));
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    // With the ratio set before painting, the painter works in label units: the rectangle of
    // `size` by `size` below covers the whole pixmap, not a quarter of it.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the label. The corners
        // outside the clip keep the transparent fill.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(0, 0, size, size), source);
    }
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("setupLogo"));
    label->setFixedSize(size, size);
    label->setPixmap(pixmap);
    return label;
}

// The widgets must exist before setStep writes into them, and the step must be stored before
// applyColors draws the badges from it. The child, if there is one, moves into the card, which
// then owns it.
SetupFrame::SetupFrame(int currentStep, int totalSteps, const QString &title, const QString &subtitle, QWidget *child,
                       std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SetupFrame"));
    // A plain subclass of QWidget does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    ZStyleVariant::set(this, ZStyleVariant::page);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("setupFrameScroll"));
    ZStyleVariant::set(_scroll, ZStyleVariant::page);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(_scroll);

    _content = new QWidget;
    _content->setObjectName(QStringLiteral("setupFrameContent"));
    ZStyleVariant::set(_content, ZStyleVariant::page);
    auto *column = new QVBoxLayout(_content);
    // The card's shadow reaches 38 pixels below it; that room replaces the space below the content.
    column->setContentsMargins(kSideMargin, kVerticalSpace, kSideMargin, 0);
    column->setSpacing(0);

    auto *constraint = new QWidget(_content);
    constraint->setObjectName(QStringLiteral("setupFrameConstraint"));
    constraint->setMaximumWidth(kContentMaxWidth);
    _row = new QHBoxLayout(constraint);
    _row->setContentsMargins(0, 0, 0, kShadowReach);
    _row->setSpacing(24);
    _sidePanel = buildSidePanel();
    _card = buildCard(child);
    // In the wide layout the card has a fixed width and no stretch, so the side panel takes all
    // the width that is left.
    _row->addWidget(_sidePanel, 1);
    _row->addWidget(_card, 0);
    // Centred and at most kContentMaxWidth wide; below that as wide as the window allows.
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    // The spacers have no stretch factor, so they get room only once the middle has reached its
    // maximum. A viewport 1500 wide leaves 1452 between the side margins; the content stops at
    // 1240 and the spacers share the other 212, 106 on each side.
    centre->addStretch(0);
    centre->addWidget(constraint, 1);
    centre->addStretch(0);
    column->addLayout(centre);
    column->addStretch(1);
    _scroll->setWidget(_content);

    setStep(currentStep, totalSteps, title, subtitle, std::move(onBack));
    ZLook::bind(this, [this] { applyColors(); });
    new ZWidthWatcher(this, [this] { updateLayoutMode(); });
    // Sets the first layout without waiting for an event, so the side panel and card widths are
    // defined from the start.
    updateLayoutMode();
}

SetupFrame::~SetupFrame() = default;

QFrame *SetupFrame::buildSidePanel()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("_SetupSidePanel"));
    ZStyleVariant::set(panel, ZStyleVariant::brandPanel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(logo(48, 12, panel));
    // Unlike the labels from styledLabel, this one does not wrap, so it stays on one line beside
    // the logo.
    _setupLabel = new QLabel(panel);
    _setupLabel->setObjectName(QStringLiteral("_SetupLabel"));
    _setupLabel->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_setupLabel, ZStyleVariant::textStyleProperty, "headlineLarge");
    ZStyleVariant::setProperty(_setupLabel, ZStyleVariant::toneProperty, "onBrand");
    ZStyleVariant::setProperty(_setupLabel, ZStyleVariant::emphasisProperty, "bold");
    header->addWidget(_setupLabel, 1);
    column->addLayout(header);
    // This stretch and the one after the rows share the spare height. The header stays at the top
    // and the block from headline to last row sits in the middle of the rest.
    column->addStretch(1);

    _headline = styledLabel("displaySmall", panel);
    _headline->setObjectName(QStringLiteral("setupWorkflowHeadline"));
    ZStyleVariant::setProperty(_headline, ZStyleVariant::toneProperty, "onBrand");
    ZStyleVariant::setProperty(_headline, ZStyleVariant::emphasisProperty, "bold");
    column->addWidget(_headline);
    column->addSpacing(18);
    _subheadline = styledLabel("bodyLarge", panel);
    _subheadline->setObjectName(QStringLiteral("setupWorkflowSubheadline"));
    ZStyleVariant::setProperty(_subheadline, ZStyleVariant::toneProperty, "onBrandMuted");
    column->addWidget(_subheadline);
    column->addSpacing(28);

    _progress = new QProgressBar(panel);
    _progress->setObjectName(QStringLiteral("setupProgressBar"));
    ZStyleVariant::set(_progress, ZStyleVariant::onBrand);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(10);
    column->addWidget(_progress);
    column->addSpacing(24);

    for (int index = 0; index < kRowCount; ++index) {
        if (index > 0)
            column->addSpacing(14);
        QWidget *row = buildStepRow(index);
        row->setParent(panel);
        column->addWidget(row);
        // Rows are appended in step order, because refreshStepRows takes the position in this list
        // as the step index.
        _stepRows.append(row);
    }
    column->addStretch(1);
    return panel;
}

// Builds an empty row; refreshStepRows fills it. It finds the badge, title and subtitle by their
// object names, so a name changed here must be changed there too.
QWidget *SetupFrame::buildStepRow(int index)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("_StepRow%1").arg(index));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *badge = new QLabel(row);
    badge->setObjectName(QStringLiteral("stepBadge"));
    ZStyleVariant::set(badge, ZStyleVariant::stepBadge);
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setTextFormat(Qt::PlainText);
    // Top alignment keeps the badge beside the title when the subtitle wraps onto several lines.
    layout->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    auto *title = styledLabel("titleSmall", row);
    title->setObjectName(QStringLiteral("stepTitle"));
    ZStyleVariant::setProperty(title, ZStyleVariant::toneProperty, "onBrandStrong");
    ZStyleVariant::setProperty(title, ZStyleVariant::emphasisProperty, "bold");
    auto *subtitle = styledLabel("bodyMedium", row);
    subtitle->setObjectName(QStringLiteral("stepSubtitle"));
    ZStyleVariant::setProperty(subtitle, ZStyleVariant::toneProperty, "onBrandFaint");
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    return row;
}

// Builds the card from top to bottom and puts the caller's widget under the subtitle. A null child
// is allowed and leaves that place empty.
QFrame *SetupFrame::buildCard(QWidget *child)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("_SetupCard"));
    ZStyleVariant::set(card, ZStyleVariant::panel);
    ZStyleVariant::setProperty(card, ZStyleVariant::cornersProperty, "extraLarge");
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(0);

    _backButton = new QToolButton(card);
    _backButton->setObjectName(QStringLiteral("setupBackButton"));
    ZStyleVariant::set(_backButton, ZStyleVariant::surfaceIcon);
    _backButton->setFixedSize(40, 40);
    _backButton->setIconSize(QSize(22, 22));
    _backButton->setCursor(Qt::PointingHandCursor);
    connect(_backButton, &QToolButton::clicked, this, [this] {
        if (_onBack) {
            // Copy first: the action may hand this frame a new step and so a new action.
            const std::function<void()> action = _onBack;
            action();
        }
    });
    column->addWidget(_backButton, 0, Qt::AlignLeft);
    // The gap is a widget and not layout spacing, so that it can be hidden together with the back
    // button. Otherwise 20 empty pixels would stay above the pill.
    _backGap = new QWidget(card);
    _backGap->setFixedHeight(20);
    column->addWidget(_backGap);

    _pill = new QLabel(card);
    _pill->setObjectName(QStringLiteral("setupStepPill"));
    ZStyleVariant::set(_pill, ZStyleVariant::stepPill);
    _pill->setTextFormat(Qt::PlainText);
    column->addWidget(_pill, 0, Qt::AlignLeft);
    column->addSpacing(18);

    _titleLabel = styledLabel("headlineMedium", card);
    _titleLabel->setObjectName(QStringLiteral("setupTitle"));
    ZStyleVariant::setProperty(_titleLabel, ZStyleVariant::emphasisProperty, "bold");
    column->addWidget(_titleLabel);
    column->addSpacing(8);
    _subtitleLabel = styledLabel("bodyLarge", card);
    _subtitleLabel->setObjectName(QStringLiteral("setupSubtitle"));
    ZStyleVariant::setProperty(_subtitleLabel, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_subtitleLabel);
    column->addSpacing(28);

    if (child) {
        child->setParent(card);
        column->addWidget(child);
    }
    column->addStretch(1);
    return card;
}

// Takes a step counted from 0 and replaces the whole state, including the back action; an empty
// function means there is no way back.
void SetupFrame::setStep(int currentStep, int totalSteps, const QString &title, const QString &subtitle,
                         std::function<void()> onBack)
{
    _currentStep = currentStep;
    // A total of 0 or less becomes 1. A QProgressBar with the range 0 to 0 would show an endless
    // busy animation instead of progress.
    _totalSteps = totalSteps > 0 ? totalSteps : 1;
    _title = title;
    _subtitle = subtitle;
    _onBack = std::move(onBack);
    refreshTexts();
}

void SetupFrame::refreshTexts()
{
    _setupLabel->setText(::tr(ZOnboardingStrings::quenlarSetupLabel));
    _headline->setText(::tr(ZOnboardingStrings::setupWorkflowHeadline));
    _subheadline->setText(::tr(ZOnboardingStrings::setupWorkflowSubheadline));

    // Progress (currentStep + 1) / total, kept within the bar.
    _progress->setRange(0, _totalSteps);
    // The current step counts as reached: step 0 of 3 fills one third and step 2 the whole bar.
    // The clamp turns -1 into an empty bar and a step past the end into a full one.
    _progress->setValue(std::clamp(_currentStep + 1, 0, _totalSteps));

    _backButton->setVisible(static_cast<bool>(_onBack));
    _backGap->setVisible(static_cast<bool>(_onBack));
    _pill->setText(
        ::trArgs(ZOnboardingStrings::stepProgressLabel, {{QStringLiteral("step"), QString::number(_currentStep + 1)},
                                                         {QStringLiteral("total"), QString::number(_totalSteps)}}));
    _titleLabel->setText(_title);
    _subtitleLabel->setText(_subtitle);
    // A hidden label takes no room in the layout, so an empty subtitle leaves no blank line.
    _subtitleLabel->setVisible(!_subtitle.isEmpty());
    refreshStepRows();
}

// Called for new texts and for new colours, since a badge shows either a number or a check mark
// whose colour is part of its pixmap.
void SetupFrame::refreshStepRows()
{
    for (int index = 0; index < _stepRows.size(); ++index) {
        QWidget *row = _stepRows[index];
        row->findChild<QLabel *>(QStringLiteral("stepTitle"))->setText(::tr(kRowTexts[index].title));
        row->findChild<QLabel *>(QStringLiteral("stepSubtitle"))->setText(::tr(kRowTexts[index].subtitle));

        auto *badge = row->findChild<QLabel *>(QStringLiteral("stepBadge"));
        // With _currentStep 1, row 0 is "done", row 1 "current" and row 2 "upcoming". The state
        // goes into a style property, so the badge's look is left to the style.
        const char *state = index < _currentStep ? "done" : index == _currentStep ? "current" : "upcoming";
        ZStyleVariant::setProperty(badge, ZStyleVariant::stepStateProperty, state);
        if (index < _currentStep) {
            // A QLabel holds either text or a pixmap, and setting one clears the other. The
            // content to be shown is therefore set last in both branches; swapping the calls here
            // would leave the badge empty.
            badge->setText(QString());
            badge->setPixmap(ZIcons::pixmap(QStringLiteral("check"), ZColors::primary(this), 16));
        } else {
            badge->setPixmap(QPixmap());
            badge->setText(QString::number(index + 1));
        }
    }
}

void SetupFrame::applyColors()
{
    // The icon is made in the text colour of the current look, so it must be made again when the
    // look changes.
    _backButton->setIcon(ZIcons::icon(QStringLiteral("arrow_back"), ZColors::textPrimary(this)));

    // The dark look goes without a shadow. In the light look one is created only if there is none
    // yet, so repeated calls do not stack shadows on the card.
    if (ZColors::isDark(this)) {
        delete _cardShadow;
    } else if (!_cardShadow) {
        // The card's corners are those of its panel variant (extraLarge).
        _cardShadow = new ZSoftShadow(_card, 28, 24, QPointF(0, 14), QColor(0x0D, 0x1B, 0x2A, 0x12));
    }
    // The check marks of finished steps carry the primary colour in their pixmaps and have to be
    // drawn again.
    refreshStepRows();
}

// Chooses between side panel plus card and the card alone. It derives everything from the current
// size, so it can run any number of times and from several events.
void SetupFrame::updateLayoutMode()
{
    const bool wide = ZWidthWatcher::isWide(this);
    _wide = wide;
    _sidePanel->setVisible(wide);
    if (wide)
        _card->setFixedWidth(cardWidth);
    else {
        // setFixedWidth sets both the minimum and the maximum, so both are released here. If
        // either stayed, the card could not follow a narrow window.
        _card->setMinimumWidth(0);
        _card->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // At least as tall as the visible area minus the space above and below.
    _content->setMinimumHeight(std::max(0, _scroll->viewport()->height()));
}

void SetupFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new parent can put the frame into a different window, so the choice of layout is made
    // again.
    if (event->type() == QEvent::ParentChange)
        updateLayoutMode();
}

void SetupFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Sizes read before the first show may not be final, so the layout is worked out again once
    // the frame appears.
    updateLayoutMode();
}

void SetupFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // This is also needed when only the height changes, because the minimum height of the content
    // follows that of the viewport.
    updateLayoutMode();
}

#include "moc_setup_frame.cpp"
