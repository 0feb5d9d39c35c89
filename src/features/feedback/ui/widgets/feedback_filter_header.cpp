#include "features/feedback/ui/widgets/feedback_filter_header.h"

#include "features/feedback/domain/feedback_table_label.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/filter_chip.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/literal_button_text.h"
#include "ui/widgets/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *headerLabel(const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    return label;
}

// A saved filter: its name applies it, the close button deletes it.
QWidget *savedFilterChip(const FeedbackFilterPreset &preset, const FeedbackFilterHeader::Callbacks &callbacks,
                         QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("savedFeedbackFilterChip"));
    chip->setProperty("presetId", preset.id());
    chip->setStyleSheet(QStringLiteral("QFrame#savedFeedbackFilterChip { border: 1px solid %1; border-radius: 8px; }")
                            .arg(ZColors::border(parent).name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    auto *apply = new QPushButton(zLiteralButtonText(preset.name()), chip);
    apply->setObjectName(QStringLiteral("savedFeedbackFilterApply"));
    apply->setFlat(true);
    apply->setCursor(Qt::PointingHandCursor);
    QObject::connect(apply, &QPushButton::clicked, chip, [preset, callback = callbacks.applySaved] {
        if (callback)
            callback(preset);
    });
    auto *remove = new QToolButton(chip);
    remove->setObjectName(QStringLiteral("savedFeedbackFilterDelete"));
    remove->setIcon(ZIcons::icon(QStringLiteral("close"), ZColors::textSecondary(parent)));
    remove->setIconSize(QSize(18, 18));
    remove->setAutoRaise(true);
    remove->setToolTip(::tr(ZGeneralStrings::delete_));
    QObject::connect(remove, &QToolButton::clicked, chip, [preset, callback = callbacks.deleteSaved] {
        if (callback)
            callback(preset);
    });
    row->addWidget(apply);
    row->addWidget(remove);
    return chip;
}

} // namespace

FeedbackFilterHeader::FeedbackFilterHeader(Callbacks callbacks, QWidget *parent)
    : QWidget(parent), _callbacks(std::move(callbacks)), _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("feedbackFilterHeader"));
    _layout->setContentsMargins(0, 0, 0, 12);
}

QString FeedbackFilterHeader::periodLabel(FeedbackPeriodScope period)
{
    switch (period) {
    case FeedbackPeriodScope::all:
        return ::tr(ZFeedbackStrings::periodFilterAllTime);
    case FeedbackPeriodScope::last24h:
        return ::tr(ZFeedbackStrings::periodFilterLast24h);
    case FeedbackPeriodScope::last7Days:
        return ::tr(ZFeedbackStrings::periodFilterLast7Days);
    case FeedbackPeriodScope::last30Days:
        return ::tr(ZFeedbackStrings::periodFilterLast30Days);
    }
    return {};
}

QString FeedbackFilterHeader::ratingLabel(FeedbackRatingScope rating)
{
    const std::optional<int> stars = FeedbackFilterNames::starsOf(rating);
    return stars ? QString::number(*stars) : ::tr(ZFeedbackStrings::filterAll);
}

QString FeedbackFilterHeader::categoryLabel(FeedbackFilter category)
{
    const std::optional<FeedbackCategory> selected = FeedbackFilterNames::categoryOf(category);
    return selected ? feedbackCategoryLabel(*selected) : ::tr(ZFeedbackStrings::filterAll);
}

QString FeedbackFilterHeader::polarityLabel(FeedbackPolarityScope polarity)
{
    switch (polarity) {
    case FeedbackPolarityScope::all:
        return ::tr(ZFeedbackStrings::polarityFilterAll);
    case FeedbackPolarityScope::positiveOnly:
        return ::tr(ZFeedbackStrings::polarityFilterPositiveOnly);
    case FeedbackPolarityScope::neutralOnly:
        return ::tr(ZFeedbackStrings::polarityFilterNeutralOnly);
    case FeedbackPolarityScope::negativeOnly:
        return ::tr(ZFeedbackStrings::polarityFilterNegativeOnly);
    case FeedbackPolarityScope::issueEvidence:
        return ::tr(ZFeedbackStrings::polarityFilterIssueEvidence);
    }
    return {};
}

QStringList FeedbackFilterHeader::activeFilterLabels(const FeedbackFiltersState &filters,
                                                     const QList<TableModel> &tables)
{
    QStringList labels;
    if (filters.period() != FeedbackPeriodScope::all)
        labels << periodLabel(filters.period());
    if (filters.rating() != FeedbackRatingScope::all)
        labels << ratingLabel(filters.rating());
    if (filters.tableId())
        labels
            << resolveFeedbackTableLabel(filters.tableId(), tables).value_or(::tr(ZFeedbackStrings::tableUnavailable));
    if (filters.category() != FeedbackFilter::all)
        labels << categoryLabel(filters.category());
    if (filters.polarity() != FeedbackPolarityScope::all)
        labels << polarityLabel(filters.polarity());
    return labels;
}

QWidget *FeedbackFilterHeader::_section(const QString &title, QWidget *content)
{
    auto *section = new QWidget(_content);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *heading = headerLabel(title.toUpper(), "labelSmall", section);
    heading->setStyleSheet(
        QStringLiteral("font-weight: 700; color: %1;").arg(ZColors::textSecondary(this).name(QColor::HexArgb)));
    column->addWidget(heading);
    content->setParent(section);
    column->addWidget(content);
    return section;
}

template <typename E>
QWidget *FeedbackFilterHeader::_chipRow(const QList<E> &values, E current, QString (*label)(E),
                                        std::function<void(E)> choose)
{
    auto *row = new QWidget(_content);
    auto *flow = new ZFlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (E value : values) {
        auto *chip = new FeedbackFilterChip(label(value), value == current, row);
        connect(chip, &QPushButton::clicked, chip, [choose, value] {
            if (choose)
                choose(value);
        });
        flow->addWidget(chip);
    }
    return row;
}

void FeedbackFilterHeader::present(const State &state)
{
    // A chip's click can lead here: the old content goes on the next turn, not while its signal runs.
    if (_content) {
        _layout->removeWidget(_content);
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    _layout->addWidget(_content);
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, state.wide ? 28 : 16, 0, 0);
    column->setSpacing(0);

    if (state.wide) {
        auto *top = new QHBoxLayout;
        auto *headline = headerLabel(::tr(ZFeedbackStrings::feedbackFeedDesktopHeadline), "headlineSmall", _content);
        headline->setObjectName(QStringLiteral("feedbackFeedHeadline"));
        headline->setStyleSheet(QStringLiteral("font-weight: 700;"));
        top->addWidget(headline, 1);
        top->addSpacing(16);
        auto *refresh = new ZButton(::tr(ZGeneralStrings::refresh), ZButton::Variant::outlined, _content);
        refresh->setObjectName(QStringLiteral("feedbackRefreshButton"));
        refresh->setIcon(ZIcons::icon(QStringLiteral("refresh"), ZColors::primary(this)));
        refresh->setStyleSheet(QStringLiteral("QPushButton { border-radius: 18px; color: %1; background: %2; "
                                              "border: 1px solid %3; padding: 8px 16px; }")
                                   .arg(ZColors::primary(this).name(), ZColors::primarySoft(this).name(QColor::HexArgb),
                                        ZColors::border(this).name(QColor::HexArgb)));
        connect(refresh, &QPushButton::clicked, this, [this] {
            if (_callbacks.refresh)
                _callbacks.refresh();
        });
        top->addWidget(refresh);
        column->addLayout(top);
        column->addSpacing(20);
    }

    auto *panel = new QFrame(_content);
    panel->setObjectName(QStringLiteral("feedbackFilterPanel"));
    panel->setStyleSheet(
        QStringLiteral("QFrame#feedbackFilterPanel { background: %1; border: 1px solid %2; "
                       "border-radius: 14px; }")
            .arg(ZColors::panelSurface(this).name(QColor::HexArgb), ZColors::border(this).name(QColor::HexArgb)));
    auto *inside = new QVBoxLayout(panel);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(16);
    const int active = int(activeFilterLabels(state.filters, state.tables).size());
    const QString toggleText = active == 0 ? ::tr(ZFeedbackStrings::feedbackFiltersButton)
                                           : trArgs(ZFeedbackStrings::feedbackFiltersButtonActive,
                                                    {{QStringLiteral("count"), QString::number(active)}});
    auto *toggle = new ZButton(toggleText, ZButton::Variant::outlined, panel);
    toggle->setObjectName(QStringLiteral("feedbackFiltersToggle"));
    toggle->setIcon(
        ZIcons::icon(state.expanded ? QStringLiteral("expand_less") : QStringLiteral("tune"), ZColors::primary(this)));
    connect(toggle, &QPushButton::clicked, this, [this] {
        if (_callbacks.toggle)
            _callbacks.toggle();
    });
    auto *toggleRow = new QHBoxLayout;
    toggleRow->addWidget(toggle);
    toggleRow->addStretch(1);
    inside->addLayout(toggleRow);

    if (state.expanded) {
        auto *save = new ZButton(::tr(ZFeedbackStrings::saveCurrentFeedbackFilter), ZButton::Variant::outlined, panel);
        save->setObjectName(QStringLiteral("saveCurrentFeedbackFilterButton"));
        save->setIcon(ZIcons::icon(QStringLiteral("bookmark_add"), ZColors::primary(this)));
        connect(save, &QPushButton::clicked, this, [this] {
            if (_callbacks.save)
                _callbacks.save();
        });
        auto *saveRow = new QHBoxLayout;
        saveRow->addWidget(save);
        saveRow->addStretch(1);
        inside->addLayout(saveRow);

        QWidget *saved = nullptr;
        if (state.savedFilters.isLoading() && !state.savedFilters.hasValue()) {
            auto *holder = new QWidget;
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            auto *spinner = new ZSpinner(20, 2.0, holder);
            spinner->setObjectName(QStringLiteral("savedFeedbackFiltersSpinner"));
            row->addWidget(spinner);
            row->addStretch(1);
            saved = holder;
        } else if (state.savedFilters.hasError() && !state.savedFilters.hasValue()) {
            auto *error = headerLabel(::tr(ZFeedbackStrings::feedbackFiltersLoadFailed), "bodySmall", nullptr);
            error->setObjectName(QStringLiteral("savedFeedbackFiltersError"));
            error->setStyleSheet(QStringLiteral("color: %1;").arg(feedbackErrorColor(this).name()));
            saved = error;
        } else if (!state.savedFilters.hasValue() || state.savedFilters.valueOrNull()->isEmpty()) {
            auto *none = headerLabel(::tr(ZFeedbackStrings::noSavedFeedbackFilters), "bodySmall", nullptr);
            none->setObjectName(QStringLiteral("savedFeedbackFiltersEmpty"));
            none->setStyleSheet(QStringLiteral("color: %1;").arg(ZColors::textSecondary(this).name(QColor::HexArgb)));
            saved = none;
        } else {
            auto *row = new QWidget;
            auto *flow = new ZFlowLayout(row, 8, 8);
            flow->setContentsMargins(0, 0, 0, 0);
            for (const FeedbackFilterPreset &preset : *state.savedFilters.valueOrNull())
                flow->addWidget(savedFilterChip(preset, _callbacks, row));
            saved = row;
        }
        inside->addWidget(_section(::tr(ZFeedbackStrings::savedFeedbackFilters), saved));

        using P = FeedbackPeriodScope;
        inside->addWidget(
            _section(::tr(ZFeedbackStrings::filterSectionPeriod),
                     _chipRow<P>({P::all, P::last24h, P::last7Days, P::last30Days}, state.filters.period(),
                                 &FeedbackFilterHeader::periodLabel, _callbacks.period)));
        using R = FeedbackRatingScope;
        inside->addWidget(
            _section(::tr(ZFeedbackStrings::filterSectionStars),
                     _chipRow<R>({R::all, R::oneStar, R::twoStars, R::threeStars, R::fourStars, R::fiveStars},
                                 state.filters.rating(), &FeedbackFilterHeader::ratingLabel, _callbacks.rating)));

        auto *tables = new QWidget;
        auto *tableFlow = new ZFlowLayout(tables, 8, 8);
        tableFlow->setContentsMargins(0, 0, 0, 0);
        auto *allTables =
            new FeedbackFilterChip(::tr(ZFeedbackStrings::tableFilterAll), !state.filters.tableId(), tables);
        connect(allTables, &QPushButton::clicked, this, [this] {
            if (_callbacks.table)
                _callbacks.table(std::nullopt);
        });
        tableFlow->addWidget(allTables);
        for (const TableModel &table : state.tables) {
            auto *chip = new FeedbackFilterChip(table.label(), state.filters.tableId() == table.id(), tables);
            connect(chip, &QPushButton::clicked, this, [this, id = table.id()] {
                if (_callbacks.table)
                    _callbacks.table(id);
            });
            tableFlow->addWidget(chip);
        }
        inside->addWidget(_section(::tr(ZFeedbackStrings::filterSectionTable), tables));

        using F = FeedbackFilter;
        inside->addWidget(
            _section(::tr(ZFeedbackStrings::filterSectionCategory),
                     _chipRow<F>({F::all, F::food, F::drinks, F::service, F::atmosphere, F::value},
                                 state.filters.category(), &FeedbackFilterHeader::categoryLabel, _callbacks.category)));
        using S = FeedbackPolarityScope;
        inside->addWidget(
            _section(::tr(ZFeedbackStrings::filterSectionSentiment),
                     _chipRow<S>({S::all, S::positiveOnly, S::neutralOnly, S::negativeOnly, S::issueEvidence},
                                 state.filters.polarity(), &FeedbackFilterHeader::polarityLabel, _callbacks.polarity)));
    }
    column->addWidget(panel);
}

#include "moc_feedback_filter_header.cpp"
