/*
 * Presents the feedback list's filters from a State value and reports clicks through callbacks,
 * without changing any filter itself. The constructor makes the headline row and the toggle; the
 * larger expanded panel is made when present first receives an expanded state. Each present call
 * with a changed state stores it in _presented, updates the toggle and then brings saved filters,
 * table chips and the enum chip rows in line with it. Chips for saved filters and tables are
 * matched by id, so existing ones are reused and only the difference is made or removed.
 */
#include "features/feedback/ui/widgets/feedback_filter_header.h"

#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/filter_chip.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/elided_button.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/state_views.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A text of a catalogue or a colour of the theme: made when the widget is built and again after every switch.
using Text = std::function<QString()>;

// The text function is handed to the language binding, so callers pass a function and not a
// finished string. Plain text format keeps characters such as "<" from being read as markup.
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
// A label in a tone ("error", "secondary") and an emphasis ("bold") of its text style.
QLabel *tintedLabel(Text text, const char *style, QWidget *parent, const char *tone, const char *emphasis = "")
{
    // The text style comes from headerLabel; tone and emphasis are added as separate style
    // properties. The default emphasis is an empty string, which leaves the weight to the text
    // style.
    QLabel *label = headerLabel(std::move(text), style, parent);
    ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, tone);
    ZStyleVariant::setProperty(label, ZStyleVariant::emphasisProperty, emphasis);
    return label;
}

// A button whose label and icon (tinted with the primary colour) follow both kinds of switch.
ZButton *outlinedButton(Text text, const QString &icon, QWidget *parent)
{
    // Created without a text: the bound function supplies text and icon together, since a language
    // switch changes one and a theme switch the other.
    auto *button = new ZButton(QString(), ZButton::Variant::outlined, parent);
    ZLook::bind(button, [button, text = std::move(text), icon] {
        button->setText(text());
        button->setIcon(ZIcons::icon(icon, ZColors::primary(button)));
    });
    return button;
}

// A saved filter: its name applies it, the close button deletes it.
QWidget *savedFilterChip(const QString &id, std::function<void()> apply, std::function<void()> remove, QWidget *parent)
{
    // The chip is built without its name. _showSavedFilters finds the apply button by its object
    // name and sets the text there, so a renamed filter keeps its chip. Changing that object name
    // means changing the lookup too.
    auto *chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("savedFeedbackFilterChip"));
    // The id is stored on the widget, so the next update can match existing chips to filters
    // without a separate table.
    chip->setProperty("presetId", id);
    ZStyleVariant::set(chip, ZStyleVariant::outlinedChip);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    auto *name = new ZElidedButton(QString(), chip);
    name->setObjectName(QStringLiteral("savedFeedbackFilterApply"));
    name->setFlat(true);
    name->setCursor(Qt::PointingHandCursor);
    // The chip is the context object of both connections, so they end with it and the callbacks
    // can't run for a chip that has been destroyed.
    QObject::connect(name, &QPushButton::clicked, chip, std::move(apply));
    auto *close = new QToolButton(chip);
    close->setObjectName(QStringLiteral("savedFeedbackFilterDelete"));
    ZLook::bind(close, [close] {
        close->setIcon(ZIcons::icon(QStringLiteral("close"), ZColors::textSecondary(close)));
        close->setToolTip(::tr(ZGeneralStrings::delete_));
    });
    close->setIconSize(QSize(18, 18));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, chip, std::move(remove));
    // The name gets all the spare width and the close button keeps its own, so a long name is
    // shortened before it can push the button out.
    row->addWidget(name, 1);
    row->addWidget(close);
    return chip;
}

// Brings the widgets of `flow` to `order`: the widgets are kept, only their places change.
void placeInOrder(ZFlowLayout *flow, const QList<QWidget *> &order)
{
    // All widgets leave the layout before the first is added back. Since adding appends, the final
    // order is exactly that of the list, whatever the order was before.
    for (QWidget *widget : order)
        flow->removeWidget(widget);
    for (QWidget *widget : order) {
        flow->addWidget(widget);
        // A child created after its parent became visible stays hidden until it is shown, so new
        // chips need this call. For chips already visible it changes nothing.
        widget->show();
    }
}

} // namespace

// Callbacks may be left empty; each click handler tests its own before calling, because calling an
// empty std::function throws. Nothing here depends on a State, so the header can stand in a layout
// before the first present.
FeedbackFilterHeader::FeedbackFilterHeader(Callbacks callbacks, QWidget *parent)
    : QWidget(parent), _callbacks(std::move(callbacks)), _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("feedbackFilterHeader"));
    _layout->setContentsMargins(0, 0, 0, 12);
    _content = new QWidget(this);
    _layout->addWidget(_content);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(0, 16, 0, 0);
    _column->setSpacing(0);

    // The wide layout's headline and Refresh button.
    _top = new QWidget(_content);
    auto *top = new QHBoxLayout(_top);
    top->setContentsMargins(0, 0, 0, 20);
    auto *headline =
        headerLabel([] { return ::tr(ZFeedbackStrings::feedbackFeedDesktopHeadline); }, "headlineSmall", _top);
    headline->setObjectName(QStringLiteral("feedbackFeedHeadline"));
    ZStyleVariant::setProperty(headline, ZStyleVariant::emphasisProperty, "bold");
    top->addWidget(headline, 1);
    top->addSpacing(16);
    ZButton *refresh = outlinedButton([] { return ::tr(ZGeneralStrings::refresh); }, QStringLiteral("refresh"), _top);
    refresh->setObjectName(QStringLiteral("feedbackRefreshButton"));
    ZStyleVariant::set(refresh, ZStyleVariant::tonalOutlined);
    connect(refresh, &QPushButton::clicked, this, [this] {
        if (_callbacks.refresh)
            _callbacks.refresh();
    });
    top->addWidget(refresh);
    // Hidden until present says the layout is wide, so the narrow layout doesn't briefly show the
    // headline.
    _top->hide();
    _column->addWidget(_top);

    auto *panel = new QFrame(_content);
    panel->setObjectName(QStringLiteral("feedbackFilterPanel"));
    ZStyleVariant::set(panel, ZStyleVariant::panel);
    ZStyleVariant::setProperty(panel, ZStyleVariant::cornersProperty, "small");
    auto *inside = new QVBoxLayout(panel);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(16);
    _toggle = new ZButton(QString(), ZButton::Variant::outlined, panel);
    _toggle->setObjectName(QStringLiteral("feedbackFiltersToggle"));
    // The binding may run before any state was presented, which is why _showToggle accepts an
    // empty _presented.
    ZLook::bind(_toggle, [this] { _showToggle(); });
    connect(_toggle, &QPushButton::clicked, this, [this] {
        if (_callbacks.toggle)
            _callbacks.toggle();
    });
    auto *toggleRow = new QHBoxLayout;
    toggleRow->addWidget(_toggle);
    toggleRow->addStretch(1);
    inside->addLayout(toggleRow);

    // Kept so that _buildExpanded can later append its panel below the toggle row.
    _panelColumn = inside;
    _column->addWidget(panel);
}

// Runs once, from present, when _expanded is still null. It creates widgets without current
// values: selection, saved filters and tables are filled in by the rest of that same present call.
void FeedbackFilterHeader::_buildExpanded()
{
    QWidget *panel = _panelColumn->parentWidget();
    _expanded = new QWidget(panel);
    auto *open = new QVBoxLayout(_expanded);
    open->setContentsMargins(0, 0, 0, 0);
    open->setSpacing(16);
    ZButton *save = outlinedButton([] { return ::tr(ZFeedbackStrings::saveCurrentFeedbackFilter); },
                                   QStringLiteral("bookmark_add"), _expanded);
    save->setObjectName(QStringLiteral("saveCurrentFeedbackFilterButton"));
    connect(save, &QPushButton::clicked, this, [this] {
        if (_callbacks.save)
            _callbacks.save();
    });
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(save);
    saveRow->addStretch(1);
    open->addLayout(saveRow);

    auto *saved = new QWidget(_expanded);
    auto *savedColumn = new QVBoxLayout(saved);
    savedColumn->setContentsMargins(0, 0, 0, 0);
    savedColumn->setSpacing(8);
    // The spinner sits in a row with a stretch, so it stays at the left edge instead of being
    // centred in the width of the panel.
    _savedSpinner = new QWidget(saved);
    auto *spinnerRow = new QHBoxLayout(_savedSpinner);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new ZSpinner(20, 2.0, _savedSpinner);
    spinner->setObjectName(QStringLiteral("savedFeedbackFiltersSpinner"));
    spinnerRow->addWidget(spinner);
    spinnerRow->addStretch(1);
    _savedError =
        tintedLabel([] { return ::tr(ZFeedbackStrings::feedbackFiltersLoadFailed); }, "bodySmall", saved, "error");
    _savedError->setObjectName(QStringLiteral("savedFeedbackFiltersError"));
    _savedNone =
        tintedLabel([] { return ::tr(ZFeedbackStrings::noSavedFeedbackFilters); }, "bodySmall", saved, "secondary");
    _savedNone->setObjectName(QStringLiteral("savedFeedbackFiltersEmpty"));
    _savedChips = new QWidget(saved);
    _savedFlow = new ZFlowLayout(_savedChips, 8, 8);
    _savedFlow->setContentsMargins(0, 0, 0, 0);
    // The notice stands outside the switched views, because it can appear below the chips as well
    // as below the "none saved" text.
    _savedNotice = new ZSkippedRowsNotice(saved);
    _savedViews = new ZStateViews(saved);
    // The list needs one element type, so the labels are cast to QWidget. _showSavedFilters later
    // picks exactly one of these four.
    for (QWidget *view :
         {_savedSpinner, static_cast<QWidget *>(_savedError), static_cast<QWidget *>(_savedNone), _savedChips})
        _savedViews->add(view);
    savedColumn->addWidget(_savedViews);
    savedColumn->addWidget(_savedNotice);
    open->addWidget(_section([] { return ::tr(ZFeedbackStrings::savedFeedbackFilters); }, saved));

    using P = FeedbackPeriodScope;
    // The values are listed in display order. The two member pointers tie the row to its filter:
    // the first reads the chosen value from the state, the last names the callback that a click
    // calls.
    open->addWidget(
        _section([] { return ::tr(ZFeedbackStrings::filterSectionPeriod); },
                 _chipRow<P>({P::all, P::last24h, P::last7Days, P::last30Days}, &FeedbackFiltersState::period,
                             &FeedbackFilterHeader::periodLabel, &Callbacks::period)));
    using R = FeedbackRatingScope;
    open->addWidget(
        _section([] { return ::tr(ZFeedbackStrings::filterSectionStars); },
                 _chipRow<R>({R::all, R::oneStar, R::twoStars, R::threeStars, R::fourStars, R::fiveStars},
                             &FeedbackFiltersState::rating, &FeedbackFilterHeader::ratingLabel, &Callbacks::rating)));

    _tables = new QWidget(_expanded);
    _tableFlow = new ZFlowLayout(_tables, 8, 8);
    _tableFlow->setContentsMargins(0, 0, 0, 0);
    // Created as selected, matching a state without a table filter; _showTables sets the real
    // value in the same present call.
    _allTables = new FeedbackFilterChip(QString(), true, _tables);
    ZLocaleState::bindTexts(_allTables, [this] { _allTables->setLabel(::tr(ZFeedbackStrings::tableFilterAll)); });
    connect(_allTables, &QPushButton::clicked, this, [this] {
        // An empty optional asks for no table filter, while the chips of single tables pass their
        // id through the same callback.
        if (_callbacks.table)
            _callbacks.table(std::nullopt);
    });
    _tableFlow->addWidget(_allTables);
    open->addWidget(_section([] { return ::tr(ZFeedbackStrings::filterSectionTable); }, _tables));

    using F = FeedbackFilter;
    open->addWidget(_section([] { return ::tr(ZFeedbackStrings::filterSectionCategory); },
                             _chipRow<F>({F::all, F::food, F::drinks, F::service, F::atmosphere, F::value},
                                         &FeedbackFiltersState::category, &FeedbackFilterHeader::categoryLabel,
                                         &Callbacks::category)));
    using S = FeedbackPolarityScope;
    open->addWidget(_section([] { return ::tr(ZFeedbackStrings::filterSectionSentiment); },
                             _chipRow<S>({S::all, S::positiveOnly, S::neutralOnly, S::negativeOnly, S::issueEvidence},
                                         &FeedbackFiltersState::polarity, &FeedbackFilterHeader::polarityLabel,
                                         &Callbacks::polarity)));
    // Stays hidden while it is filled. present makes it visible as its last step, so it opens with
    // its contents in place.
    _expanded->hide();
    _panelColumn->addWidget(_expanded);
}

// The switch has no default case, so a compiler that warns about unhandled enum values can point
// here when a scope is added. The empty string after it is for values outside the enum.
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
    // A scope without a star count is labelled as "all". One that stands for a number shows that
    // number: a count of 4 gives the text "4", which needs no translation.
    const std::optional<int> stars = FeedbackFilterNames::starsOf(rating);
    return stars ? QString::number(*stars) : ::tr(ZFeedbackStrings::filterAll);
}

QString FeedbackFilterHeader::categoryLabel(FeedbackFilter category)
{
    // The name of a category comes from the shared category labels, so the chip reads the same as
    // elsewhere; a filter without a category falls back to "all".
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

// Puts a small heading above `content` and takes it over as a child. The section starts under
// _content and moves when the caller adds it to the open panel's layout.
QWidget *FeedbackFilterHeader::_section(Text title, QWidget *content)
{
    auto *section = new QWidget(_content);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Upper case is applied inside the text function, so it is done again on the translated title
    // after a language switch.
    column->addWidget(tintedLabel([title = std::move(title)] { return title().toUpper(); }, "labelSmall", section,
                                  "secondary", "bold"));
    content->setParent(section);
    column->addWidget(content);
    return section;
}

// Makes one row of chips for an enum filter. `current` is the getter that reads the filter from
// the state, `label` names a value and `choose` points at the matching callback. The row registers
// itself in _rows, so present can update it without knowing the enum type.
template <typename E>
QWidget *FeedbackFilterHeader::_chipRow(const QList<E> &values, E (FeedbackFiltersState::*current)() const,
                                        QString (*label)(E), std::function<void(E)> Callbacks::*choose)
{
    auto *row = new QWidget(_content);
    auto *flow = new ZFlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    ChipRow chips;
    for (E value : values) {
        auto *chip = new FeedbackFilterChip(label(value), false, row);
        ZLocaleState::bindTexts(chip, [chip, label, value] { chip->setLabel(label(value)); });
        // A click only reports its value. The chip is marked when the owner presents a state with
        // that value, so the marks follow the state even if the owner ignores the click.
        connect(chip, &QPushButton::clicked, chip, [this, choose, value] {
            if (_callbacks.*choose)
                (_callbacks.*choose)(value);
        });
        flow->addWidget(chip);
        chips.chips.append(chip);
    }
    // Written after the loop because the capture copies the finished list of chips. Chips and
    // values are matched by position: if the state's period is the third value, the chip at index
    // 2 is selected and the others are cleared.
    chips.select = [chips = chips.chips, values, current](const FeedbackFiltersState &filters) {
        for (qsizetype i = 0; i < values.size(); ++i)
            chips.at(i)->setSelected(values.at(i) == (filters.*current)());
    };
    _rows.append(std::move(chips));
    return row;
}

// Reads _presented and takes no argument, because the look binding calls it as well as present.
// Without a state it shows a closed panel with no active filters.
void FeedbackFilterHeader::_showToggle()
{
    const bool expanded = _presented && _presented->expanded;
    const int active = _presented ? _presented->filters.activeCount() : 0;
    // With no active filter the plain title is used instead of a count of zero; with two, the text
    // is made from the counted form with "2" in place of "count".
    _toggle->setText(active == 0 ? ::tr(ZFeedbackStrings::feedbackFiltersButton)
                                 : trArgs(ZFeedbackStrings::feedbackFiltersButtonActive,
                                          {{QStringLiteral("count"), QString::number(active)}}));
    _toggle->setIcon(
        ZIcons::icon(expanded ? QStringLiteral("expand_less") : QStringLiteral("tune"), ZColors::primary(_toggle)));
}

// Does two things: picks the view for the loading state, then matches the chips to the list. The
// second part also runs when there is no value, and it then removes the chips that are left.
void FeedbackFilterHeader::_showSavedFilters(const State &state)
{
    const ZAsyncValue<QList<FeedbackFilterPreset>> &saved = state.savedFilters;
    QWidget *view = _savedChips;
    // The spinner and the error need the value to be missing. A list that is being reloaded, or
    // whose reload failed, therefore stays visible and usable.
    if (saved.isLoading() && !saved.hasValue())
        view = _savedSpinner;
    else if (saved.hasError() && !saved.hasValue())
        view = _savedError;
    else if (!saved.hasValue() || saved.valueOrNull()->isEmpty())
        view = _savedNone;
    _savedViews->setCurrent(view);
    // The number of skipped filters is passed on only together with a list; without one the notice
    // is set to 0.
    _savedNotice->setCount(saved.hasValue() ? state.skippedSavedFilters : 0);

    // One chip per saved filter, kept by its id; a click applies or deletes the filter as it is now.
    const QList<FeedbackFilterPreset> presets = saved.hasValue() ? *saved.valueOrNull() : QList<FeedbackFilterPreset>();
    // Starts with all present chips. Each one still needed is taken out below, so what remains at
    // the end belongs to filters that are gone.
    QHash<QString, QWidget *> chips;
    for (QWidget *chip : std::as_const(_savedChipOrder))
        chips.insert(chip->property("presetId").toString(), chip);
    // Rebuilt on every update, so the click handlers find the filter as it was last presented.
    _savedById.clear();
    QList<QWidget *> order;
    for (const FeedbackFilterPreset &preset : presets) {
        _savedById.insert(preset.id(), preset);
        // Example: chips A, B, C and the new list C, A, D. C and A are taken and reused, D finds
        // nothing and is made, and B remains for removal. The new order C, A, D differs from the
        // old one, so the flow is laid out again.
        QWidget *chip = chips.take(preset.id());
        if (!chip) {
            const QString id = preset.id();
            chip = savedFilterChip(
                id,
                [this, id] {
                    const auto found = _savedById.constFind(id);
                    if (_callbacks.applySaved && found != _savedById.cend())
                        _callbacks.applySaved(*found);
                },
                [this, id] {
                    const auto found = _savedById.constFind(id);
                    if (_callbacks.deleteSaved && found != _savedById.cend())
                        _callbacks.deleteSaved(*found);
                },
                _savedChips);
        }
        // Set for reused chips too, since a filter can be renamed without changing its id.
        chip->findChild<ZElidedButton *>(QStringLiteral("savedFeedbackFilterApply"))->setFullText(preset.name());
        order.append(chip);
    }
    // The chips of filters that are gone: a click on one may have led here, so they go on the next turn.
    for (QWidget *gone : std::as_const(chips)) {
        // Taken out of the flow and hidden at once, so the chip leaves no space while it waits to
        // be destroyed.
        _savedFlow->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    if (order != _savedChipOrder)
        placeInOrder(_savedFlow, order);
    // Replaced even when the order is unchanged, and after the comparison; the next update takes
    // its existing chips from this list.
    _savedChipOrder = order;
}

// Follows the same pattern as the saved filters, with the chip for all tables as a permanent first
// entry outside the matching.
void FeedbackFilterHeader::_showTables(const State &state)
{
    // Selected exactly when the state has no table id. If the id belongs to a table that isn't in
    // the list, neither this chip nor any table chip is selected.
    _allTables->setSelected(!state.filters.tableId());
    // One chip per table, kept by its id.
    QHash<QString, FeedbackFilterChip *> chips;
    for (FeedbackFilterChip *chip : std::as_const(_tableChips))
        chips.insert(chip->property("tableId").toString(), chip);
    QList<FeedbackFilterChip *> order;
    for (const TableModel &table : state.tables) {
        FeedbackFilterChip *chip = chips.take(table.id());
        if (!chip) {
            chip = new FeedbackFilterChip(table.label(), false, _tables);
            chip->setProperty("tableId", table.id());
            // The id is copied into the handler. It stays valid for the life of the chip, since a
            // chip is only reused for a table with the same id.
            connect(chip, &QPushButton::clicked, this, [this, id = table.id()] {
                if (_callbacks.table)
                    _callbacks.table(id);
            });
        } else if (chip->label() != table.label()) {
            // Reached only for a reused chip whose table has another label now; an unchanged label
            // is not set again.
            chip->setLabel(table.label());
        }
        chip->setSelected(state.filters.tableId() == table.id());
        order.append(chip);
    }
    // Destruction is put off to the event loop here as well, because the update may have been
    // started by a click on the very chip that goes.
    for (FeedbackFilterChip *gone : std::as_const(chips)) {
        _tableFlow->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    if (order != _tableChips) {
        // The permanent chip is put in front, because placeInOrder appends what it is given:
        // without it here, new table chips would be added behind it but the reordering would not
        // cover it.
        QList<QWidget *> widgets{_allTables};
        for (FeedbackFilterChip *chip : std::as_const(order))
            widgets.append(chip);
        placeInOrder(_tableFlow, widgets);
    }
    _tableChips = order;
}

// The one entry point for new values. It can be called as often as the owner likes, since a state
// equal to the last one ends at the first test.
void FeedbackFilterHeader::present(const State &state)
{
    if (_presented == state)
        return;
    // Stored before anything is updated, because _showToggle reads the member and not the
    // argument.
    _presented = state;
    _column->setContentsMargins(0, state.wide ? 28 : 16, 0, 0);
    _top->setVisible(state.wide);
    _showToggle();
    // The open panel is made when it first opens; until then there is nothing of it to show.
    if (state.expanded && !_expanded)
        _buildExpanded();
    // Once the panel exists, it is kept up to date even while closed, so opening it again needs no
    // rebuilding. Before its first opening the work below is skipped altogether.
    if (!_expanded)
        return;
    _showSavedFilters(state);
    _showTables(state);
    for (const ChipRow &row : std::as_const(_rows))
        row.select(state.filters);
    // Comes after the updates, so a panel being opened appears with its chips already marked and
    // in order.
    _expanded->setVisible(state.expanded);
}

#include "moc_feedback_filter_header.cpp"
