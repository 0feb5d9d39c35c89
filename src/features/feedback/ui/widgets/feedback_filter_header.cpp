#include "features/feedback/ui/widgets/feedback_filter_header.h"

#include "features/feedback/domain/feedback_table_label.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/filter_chip.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_sheet.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/elided_button.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A text of a catalogue or a colour of the theme: made when the widget is built and again after every switch.
using Text = std::function<QString()>;
using Tint = std::function<QColor(const QWidget *)>;

QLabel *headerLabel(Text text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    ZLocaleState::bindTexts(label, [label, text = std::move(text)] { label->setText(text()); });
    return label;
}

// Gives `widget` the style sheet that `sheet` makes, now and after every switch.
// A label in the colour `tint` makes.
QLabel *tintedLabel(Text text, const char *style, QWidget *parent, Tint tint, const char *extra = "")
{
    QLabel *label = headerLabel(std::move(text), style, parent);
    ZLook::bindStyleSheet(label, [tint = std::move(tint), extra](const QWidget *context) {
        return QString::fromLatin1(extra) + QStringLiteral("color: %1;").arg(ZStyleSheet::colorText(tint(context)));
    });
    return label;
}

// A button whose label and icon (tinted with the primary colour) follow both kinds of switch.
ZButton *outlinedButton(Text text, const QString &icon, QWidget *parent)
{
    auto *button = new ZButton(QString(), ZButton::Variant::outlined, parent);
    ZLook::bind(button, [button, text = std::move(text), icon] {
        button->setText(text());
        button->setIcon(ZIcons::icon(icon, ZColors::primary(button)));
    });
    return button;
}

// A saved filter: its name applies it, the close button deletes it.
QWidget *savedFilterChip(const FeedbackFilterPreset &preset, const FeedbackFilterHeader::Callbacks &callbacks,
                         QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("savedFeedbackFilterChip"));
    chip->setProperty("presetId", preset.id());
    ZLook::bindStyleSheet(chip, [](const QWidget *context) {
        return QStringLiteral("QFrame#savedFeedbackFilterChip { border: 1px solid %1; border-radius: 8px; }")
            .arg(ZStyleSheet::colorText(ZColors::border(context)));
    });
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    auto *apply = new ZElidedButton(preset.name(), chip);
    apply->setObjectName(QStringLiteral("savedFeedbackFilterApply"));
    apply->setFlat(true);
    apply->setCursor(Qt::PointingHandCursor);
    QObject::connect(apply, &QPushButton::clicked, chip, [preset, callback = callbacks.applySaved] {
        if (callback)
            callback(preset);
    });
    auto *remove = new QToolButton(chip);
    remove->setObjectName(QStringLiteral("savedFeedbackFilterDelete"));
    ZLook::bind(remove, [remove] {
        remove->setIcon(ZIcons::icon(QStringLiteral("close"), ZColors::textSecondary(remove)));
        remove->setToolTip(::tr(ZGeneralStrings::delete_));
    });
    remove->setIconSize(QSize(18, 18));
    remove->setAutoRaise(true);
    QObject::connect(remove, &QToolButton::clicked, chip, [preset, callback = callbacks.deleteSaved] {
        if (callback)
            callback(preset);
    });
    row->addWidget(apply, 1);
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

QWidget *FeedbackFilterHeader::_section(Text title, QWidget *content)
{
    auto *section = new QWidget(_content);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(tintedLabel([title = std::move(title)] { return title().toUpper(); }, "labelSmall", section,
                                  [](const QWidget *context) { return ZColors::textSecondary(context); },
                                  "font-weight: 700; "));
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
        ZLocaleState::bindTexts(chip, [chip, label, value] { chip->setLabel(label(value)); });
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
    if (_presented == state)
        return;
    _presented = state;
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
        auto *headline =
            headerLabel([] { return ::tr(ZFeedbackStrings::feedbackFeedDesktopHeadline); }, "headlineSmall", _content);
        headline->setObjectName(QStringLiteral("feedbackFeedHeadline"));
        ZStyleVariant::setProperty(headline, ZStyleVariant::emphasisProperty, "bold");
        top->addWidget(headline, 1);
        top->addSpacing(16);
        ZButton *refresh =
            outlinedButton([] { return ::tr(ZGeneralStrings::refresh); }, QStringLiteral("refresh"), _content);
        refresh->setObjectName(QStringLiteral("feedbackRefreshButton"));
        ZLook::bindStyleSheet(refresh, [](const QWidget *context) {
            return QStringLiteral("QPushButton { border-radius: 18px; color: %1; background: %2; "
                                  "border: 1px solid %3; padding: 8px 16px; }")
                .arg(ZStyleSheet::colorText(ZColors::primary(context)),
                     ZStyleSheet::colorText(ZColors::primarySoft(context)),
                     ZStyleSheet::colorText(ZColors::border(context)));
        });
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
    ZLook::bindStyleSheet(panel, [](const QWidget *context) {
        return QStringLiteral("QFrame#feedbackFilterPanel { background: %1; border: 1px solid %2; "
                              "border-radius: 14px; }")
            .arg(ZStyleSheet::colorText(ZColors::panelSurface(context)),
                 ZStyleSheet::colorText(ZColors::border(context)));
    });
    auto *inside = new QVBoxLayout(panel);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(16);
    const int active = int(activeFilterLabels(state.filters, state.tables).size());
    ZButton *toggle = outlinedButton(
        [active] {
            return active == 0 ? ::tr(ZFeedbackStrings::feedbackFiltersButton)
                               : trArgs(ZFeedbackStrings::feedbackFiltersButtonActive,
                                        {{QStringLiteral("count"), QString::number(active)}});
        },
        state.expanded ? QStringLiteral("expand_less") : QStringLiteral("tune"), panel);
    toggle->setObjectName(QStringLiteral("feedbackFiltersToggle"));
    connect(toggle, &QPushButton::clicked, this, [this] {
        if (_callbacks.toggle)
            _callbacks.toggle();
    });
    auto *toggleRow = new QHBoxLayout;
    toggleRow->addWidget(toggle);
    toggleRow->addStretch(1);
    inside->addLayout(toggleRow);

    if (state.expanded) {
        ZButton *save = outlinedButton([] { return ::tr(ZFeedbackStrings::saveCurrentFeedbackFilter); },
                                       QStringLiteral("bookmark_add"), panel);
        save->setObjectName(QStringLiteral("saveCurrentFeedbackFilterButton"));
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
            auto *holder = new QWidget(panel);
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            auto *spinner = new ZSpinner(20, 2.0, holder);
            spinner->setObjectName(QStringLiteral("savedFeedbackFiltersSpinner"));
            row->addWidget(spinner);
            row->addStretch(1);
            saved = holder;
        } else if (state.savedFilters.hasError() && !state.savedFilters.hasValue()) {
            auto *error = tintedLabel([] { return ::tr(ZFeedbackStrings::feedbackFiltersLoadFailed); }, "bodySmall",
                                      panel, [](const QWidget *context) { return ZColors::error(context); });
            error->setObjectName(QStringLiteral("savedFeedbackFiltersError"));
            saved = error;
        } else if (!state.savedFilters.hasValue() || state.savedFilters.valueOrNull()->isEmpty()) {
            auto *none = tintedLabel([] { return ::tr(ZFeedbackStrings::noSavedFeedbackFilters); }, "bodySmall", panel,
                                     [](const QWidget *context) { return ZColors::textSecondary(context); });
            none->setObjectName(QStringLiteral("savedFeedbackFiltersEmpty"));
            saved = none;
        } else {
            auto *row = new QWidget(panel);
            auto *flow = new ZFlowLayout(row, 8, 8);
            flow->setContentsMargins(0, 0, 0, 0);
            for (const FeedbackFilterPreset &preset : *state.savedFilters.valueOrNull())
                flow->addWidget(savedFilterChip(preset, _callbacks, row));
            saved = row;
        }
        if (state.savedFilters.hasValue() && state.skippedSavedFilters > 0) {
            auto *holder = new QWidget(panel);
            auto *column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            saved->setParent(holder);
            column->addWidget(saved);
            auto *notice = new ZSkippedRowsNotice(holder);
            notice->setCount(state.skippedSavedFilters);
            column->addWidget(notice);
            saved = holder;
        }
        inside->addWidget(_section([] { return ::tr(ZFeedbackStrings::savedFeedbackFilters); }, saved));

        using P = FeedbackPeriodScope;
        inside->addWidget(
            _section([] { return ::tr(ZFeedbackStrings::filterSectionPeriod); },
                     _chipRow<P>({P::all, P::last24h, P::last7Days, P::last30Days}, state.filters.period(),
                                 &FeedbackFilterHeader::periodLabel, _callbacks.period)));
        using R = FeedbackRatingScope;
        inside->addWidget(
            _section([] { return ::tr(ZFeedbackStrings::filterSectionStars); },
                     _chipRow<R>({R::all, R::oneStar, R::twoStars, R::threeStars, R::fourStars, R::fiveStars},
                                 state.filters.rating(), &FeedbackFilterHeader::ratingLabel, _callbacks.rating)));

        auto *tables = new QWidget(panel);
        auto *tableFlow = new ZFlowLayout(tables, 8, 8);
        tableFlow->setContentsMargins(0, 0, 0, 0);
        auto *allTables = new FeedbackFilterChip(QString(), !state.filters.tableId(), tables);
        ZLocaleState::bindTexts(allTables,
                                [allTables] { allTables->setLabel(::tr(ZFeedbackStrings::tableFilterAll)); });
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
        inside->addWidget(_section([] { return ::tr(ZFeedbackStrings::filterSectionTable); }, tables));

        using F = FeedbackFilter;
        inside->addWidget(
            _section([] { return ::tr(ZFeedbackStrings::filterSectionCategory); },
                     _chipRow<F>({F::all, F::food, F::drinks, F::service, F::atmosphere, F::value},
                                 state.filters.category(), &FeedbackFilterHeader::categoryLabel, _callbacks.category)));
        using S = FeedbackPolarityScope;
        inside->addWidget(
            _section([] { return ::tr(ZFeedbackStrings::filterSectionSentiment); },
                     _chipRow<S>({S::all, S::positiveOnly, S::neutralOnly, S::negativeOnly, S::issueEvidence},
                                 state.filters.polarity(), &FeedbackFilterHeader::polarityLabel, _callbacks.polarity)));
    }
    column->addWidget(panel);
}

#include "moc_feedback_filter_header.cpp"
