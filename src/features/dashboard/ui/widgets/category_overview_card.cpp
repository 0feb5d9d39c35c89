/*
 * Turns statistics and a view mode into a list of rows, one per category with signals. Both
 * setData and the mode switch end in showRows, which rebuilds the row data from the stored
 * statistics, hands it to the keyed rows and then calls applyTexts. A language change calls
 * applyTexts alone: each row carries a function that makes its detail text, so the words can be
 * made again without recalculating the rows.
 */
#include "features/dashboard/ui/widgets/category_overview_card.h"

#include "features/dashboard/ui/locale/category_detail_strings.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/dashboard/ui/widgets/breakdown_row.h"
#include "features/dashboard/ui/widgets/dashboard_text_label.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "ui/design/colors.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "utils/number_format.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

// Tests the limits from the top down: 70.0 is good, 69.9 fails the first test and is middling,
// 44.9 is poor.
QColor categoryScoreColor(double score)
{
    // Comparisons with NaN are false, so it would reach the last return anyway; the test states
    // the case openly.
    if (std::isnan(score))
        return ZColors::poorTone();
    if (score >= 70.0)
        return ZColors::goodTone();
    if (score >= 45.0)
        return ZColors::middlingTone();
    return ZColors::poorTone();
}

// Members are initialised in the order of their declaration. The switch reads _mode and the keyed
// rows take _rowsLayout, so those two must stay declared ahead of their users.
CategoryOverviewCard::CategoryOverviewCard(CategoryViewModeSwitch::ModeAction onMode, QWidget *parent)
    : QFrame(parent), _stats(DashboardStats::empty(DashboardPeriod::weekly)),
      _title(dashboardTextLabel("categoryOverviewTitle", "titleMedium", this)),
      _subtitle(dashboardTextLabel("categoryOverviewSubtitle", "bodySmall", this)),
      _switch(new CategoryViewModeSwitch(
          _mode,
          [this, onMode = std::move(onMode)](DashboardCategoryViewMode mode) {
              // The rows follow at once, from the statistics already shown.
              _mode = mode;
              // Runs before the outer action, so the card already shows the new mode when the
              // action is called.
              showRows();
              // The action is optional; an empty one would throw when called.
              if (onMode)
                  onMode(mode);
          },
          this)),
      _rowsLayout(new QVBoxLayout), _empty(dashboardTextLabel("categoryOverviewEmpty", "bodyMedium", this)),
      _rows(
          _rowsLayout, [](const Row &row) { return QString::number(int(row.category)); },
          [this](const Row &row) {
              // A new widget is filled at once, through the same showRow that updates kept ones.
              auto *widget = new BreakdownRow(this);
              showRow(widget, row);
              return widget;
          },
          [](BreakdownRow *widget, const Row &row) { showRow(widget, row); })
{
    setObjectName(QStringLiteral("categoryOverviewCard"));
    ZStyleVariant::set(this, ZStyleVariant::card);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    ZStyleVariant::setProperty(_title, ZStyleVariant::emphasisProperty, "bold");
    column->addWidget(_title);
    column->addSpacing(6);
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_subtitle);
    column->addSpacing(16);
    column->addWidget(_switch);
    column->addSpacing(20);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(16);
    column->addLayout(_rowsLayout);
    ZStyleVariant::setProperty(_empty, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_empty);
    // Bound at the end, when the labels and layouts that applyTexts works on are in place.
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
}

void CategoryOverviewCard::setData(const DashboardStats &stats, DashboardCategoryViewMode mode)
{
    _stats = stats;
    _mode = mode;
    // Moves the switch without calling its mode action, so the rows are rebuilt once, by the call
    // below, and the caller is not told of its own change.
    _switch->setMode(mode);
    showRows();
}

void CategoryOverviewCard::applyTexts()
{
    _title->setText(::tr(ZDashboardStrings::categoryOverviewTitle));
    _subtitle->setText(::tr(ZDashboardStrings::guestTagOverviewSubtitle));
    // The empty text depends on the mode, so it is set again on a mode change as well as on a
    // language change.
    _empty->setText(::tr(_mode == DashboardCategoryViewMode::expanded ? ZDashboardStrings::noAiSignalsYet
                                                                      : ZDashboardStrings::guestTagOverviewEmpty));
    // The rows' texts in the language of this moment.
    const QList<BreakdownRow *> &widgets = _rows.widgets();
    // Pairs widgets and data by position, so both lists must have the same order. The double limit
    // keeps the index inside the shorter one.
    for (qsizetype i = 0; i < widgets.size() && i < _rowData.size(); ++i)
        showRow(widgets[i], _rowData[i]);
}

// Name and detail are made anew on each call, which is what brings a kept row into the current
// language. Bar and colour come from the same score.
void CategoryOverviewCard::showRow(BreakdownRow *widget, const Row &row)
{
    widget->setData(feedbackCategoryLabel(row.category), row.score, categoryScoreColor(row.score), row.detail());
}

void CategoryOverviewCard::showRows()
{
    using Text = std::function<QString()>;
    QList<Row> rows;
    // Holds the local list by reference, so it must not outlive this method.
    const auto addRow = [&rows](FeedbackCategory category, double score, Text detail) {
        rows.append(Row{category, score, std::move(detail)});
    };
    // Each count is a text of its own, so that its words take the plural form of that count. The texts are read
    // when the row is texted, in the language of that moment.
    const auto detail = [](ZCategoryDetailStrings frame, int positive, int negative, const QString &lastName,
                           Text last) -> Text {
        // Captures by copy, because the function is kept in _rowData long after these parameters
        // are gone.
        return [=] {
            using enum ZCategoryDetailStrings;
            // Works in two steps: with 3 positive and 1 negative signals, each count first becomes
            // a phrase in its own plural form, then the frame joins them with the last argument.
            return ::trArgs(frame,
                            {{QStringLiteral("positive"),
                              ::tpArgs(positiveSignals, positive, {{QStringLiteral("positiveCount"), positive}})},
                             {QStringLiteral("negative"),
                              ::tpArgs(negativeSignals, negative, {{QStringLiteral("negativeCount"), negative}})},
                             {lastName, last()}});
        };
    };
    if (_mode == DashboardCategoryViewMode::expanded) {
        for (const ExpandedCategoryStat &stat : _stats.expandedStats) {
            // A category without signals gets no row; if this holds for all of them, the empty
            // text appears.
            if (stat.signalCount <= 0)
                continue;
            // Copied out so that the function below holds a number and not a reference to the
            // loop's element.
            const int ai = stat.aiCount;
            addRow(
                stat.category, stat.positiveShare,
                detail(
                    ZCategoryDetailStrings::expandedDetail, stat.positiveCount, stat.negativeCount,
                    QStringLiteral("ai"), [ai] {
                        return ::tpArgs(ZCategoryDetailStrings::extraAiSignals, ai, {{QStringLiteral("aiCount"), ai}});
                    }));
        }
    } else {
        for (const GuestTagCategoryStat &stat : _stats.guestTagStats) {
            if (stat.totalCount <= 0)
                continue;
            // This share goes into the detail text only; score, colour and bar use positiveShare.
            // It is formatted once here, so a later language change reuses the same digits.
            const QString share = formatDecimal(stat.share, 0);
            addRow(stat.category, stat.positiveShare,
                   detail(ZCategoryDetailStrings::directDetail, stat.positiveCount, stat.negativeCount,
                          QStringLiteral("share"), [share] { return share; }));
        }
    }
    // The rows of the categories that stay keep their widgets; their texts follow in applyTexts.
    _rowData = rows;
    // Rows are matched by the category's number, the key given in the constructor. _rowData is set
    // first, so the data is already current when applyTexts pairs it with the widgets.
    _rows.show(rows);
    _empty->setVisible(rows.isEmpty());
    applyTexts();
}

#include "moc_category_overview_card.cpp"
