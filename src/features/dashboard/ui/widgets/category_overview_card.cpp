#include "features/dashboard/ui/widgets/category_overview_card.h"

#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/dashboard/ui/widgets/breakdown_row.h"
#include "features/dashboard/ui/widgets/dashboard_text_label.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "utils/number_format.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The detail lines of the two modes, kept with the card rather than in the catalogue.
// clang-format off
constexpr ZLocalizedTexts kDirectDetail{
    "{positiveCount} pozitivních, {negativeCount} negativních ({share} % přímých výběrů)",
    "{positiveCount} positive, {negativeCount} negative ({share} % af de direkte valg)",
    "{positiveCount} positief, {negativeCount} negatief ({share}% van de directe keuzes)",
    "{positiveCount} positive, {negativeCount} negative ({share}% of direct selections)",
    "{positiveCount} positive, {negativeCount} negative ({share}% of direct selections)",
    "{positiveCount} positifs, {negativeCount} négatifs ({share} % des sélections directes)",
    "{positiveCount} positiv, {negativeCount} negativ ({share} % der direkten Auswahl)",
    "{positiveCount} θετικές, {negativeCount} αρνητικές ({share}% των άμεσων επιλογών)",
    "{positiveCount} positivi, {negativeCount} negativi ({share}% delle selezioni dirette)",
    "{positiveCount} pozytywne, {negativeCount} negatywne ({share}% bezpośrednich wyborów)",
    "{positiveCount} positivas, {negativeCount} negativas ({share}% das seleções diretas)",
    "{positiveCount} positivas, {negativeCount} negativas ({share}% das seleções diretas)",
    "{positiveCount} положительных, {negativeCount} отрицательных ({share} % прямых выборов)",
    "{positiveCount} positivas, {negativeCount} negativas ({share} % de las selecciones directas)",
    "{positiveCount} positiva, {negativeCount} negativa ({share} % av de direkta valen)"};
constexpr ZLocalizedTexts kExpandedDetail{
    "{positiveCount} pozitivních, {negativeCount} negativních a +{aiCount} dalších AI signálů",
    "{positiveCount} positive, {negativeCount} negative og +{aiCount} ekstra AI-signaler",
    "{positiveCount} positief, {negativeCount} negatief en +{aiCount} extra AI-signalen",
    "{positiveCount} positive, {negativeCount} negative and +{aiCount} extra AI signals",
    "{positiveCount} positive, {negativeCount} negative and +{aiCount} extra AI signals",
    "{positiveCount} positifs, {negativeCount} négatifs et +{aiCount} signaux IA supplémentaires",
    "{positiveCount} positiv, {negativeCount} negativ und +{aiCount} zusätzliche KI-Signale",
    "{positiveCount} θετικές, {negativeCount} αρνητικές και +{aiCount} επιπλέον σήματα AI",
    "{positiveCount} positivi, {negativeCount} negativi e +{aiCount} segnali IA aggiuntivi",
    "{positiveCount} pozytywne, {negativeCount} negatywne i +{aiCount} dodatkowych sygnałów AI",
    "{positiveCount} positivas, {negativeCount} negativas e +{aiCount} sinais de IA adicionais",
    "{positiveCount} positivas, {negativeCount} negativas e +{aiCount} sinais de IA adicionais",
    "{positiveCount} положительных, {negativeCount} отрицательных и +{aiCount} дополнительных сигналов ИИ",
    "{positiveCount} positivas, {negativeCount} negativas y +{aiCount} señales de IA adicionales",
    "{positiveCount} positiva, {negativeCount} negativa och +{aiCount} extra AI-signaler"};
// clang-format on

const QColor kGreen(0x22, 0xC5, 0x5E);
const QColor kAmber(0xEA, 0xB3, 0x08);
const QColor kRed(0xEF, 0x44, 0x44);

} // namespace

QColor categoryScoreColor(double score)
{
    if (std::isnan(score))
        return kRed;
    if (score >= 70.0)
        return kGreen;
    if (score >= 45.0)
        return kAmber;
    return kRed;
}

CategoryOverviewCard::CategoryOverviewCard(CategoryViewModeSwitch::ModeAction onMode, QWidget *parent)
    : QFrame(parent), _stats(DashboardStats::empty(QString())),
      _title(dashboardTextLabel("categoryOverviewTitle", "titleMedium", this)),
      _subtitle(dashboardTextLabel("categoryOverviewSubtitle", "bodySmall", this)),
      _switch(new CategoryViewModeSwitch(
          _mode,
          [this, onMode = std::move(onMode)](DashboardCategoryViewMode mode) {
              // The rows follow at once, from the statistics already shown.
              _mode = mode;
              rebuildRows();
              if (onMode)
                  onMode(mode);
          },
          this)),
      _rowsLayout(new QVBoxLayout), _empty(dashboardTextLabel("categoryOverviewEmpty", "bodyMedium", this)),
      _rowLooks(this)
{
    setObjectName(QStringLiteral("categoryOverviewCard"));
    ZStyleVariant::set(this, ZStyleVariant::card);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    _title->setStyleSheet(QStringLiteral("font-weight: 700;"));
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
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
}

void CategoryOverviewCard::setData(const DashboardStats &stats, DashboardCategoryViewMode mode)
{
    _stats = stats;
    _mode = mode;
    _switch->setMode(mode);
    rebuildRows();
}

void CategoryOverviewCard::applyTexts()
{
    _title->setText(::tr(ZDashboardStrings::categoryOverviewTitle));
    _subtitle->setText(::tr(ZDashboardStrings::guestTagOverviewSubtitle));
    _empty->setText(::tr(_mode == DashboardCategoryViewMode::expanded ? ZDashboardStrings::noAiSignalsYet
                                                                      : ZDashboardStrings::guestTagOverviewEmpty));
}

void CategoryOverviewCard::rebuildRows()
{
    _rowLooks.clear();
    qDeleteAll(_rows);
    _rows.clear();
    const auto addRow = [this](FeedbackCategory category, double score, ZTextMap detail, const ZTextArgs &args) {
        auto *row = new BreakdownRow(this);
        _rowLooks.add([row, category, score, detail, args] {
            row->setData(feedbackCategoryLabel(category), score, categoryScoreColor(score),
                         ZLocalization::of().trArgs(detail, args));
        });
        _rowsLayout->addWidget(row);
        _rows.append(row);
    };
    if (_mode == DashboardCategoryViewMode::expanded) {
        for (const ExpandedCategoryStat &stat : _stats.expandedStats) {
            if (stat.signalCount <= 0)
                continue;
            const ZTextArgs args{{QStringLiteral("positiveCount"), stat.positiveCount},
                                 {QStringLiteral("negativeCount"), stat.negativeCount},
                                 {QStringLiteral("aiCount"), stat.aiCount}};
            addRow(stat.category, stat.positiveShare, kExpandedDetail.map(), args);
        }
    } else {
        for (const GuestTagCategoryStat &stat : _stats.guestTagStats) {
            if (stat.totalCount <= 0)
                continue;
            const ZTextArgs args{{QStringLiteral("positiveCount"), stat.positiveCount},
                                 {QStringLiteral("negativeCount"), stat.negativeCount},
                                 {QStringLiteral("share"), formatDecimal(stat.share, 0)}};
            addRow(stat.category, stat.positiveShare, kDirectDetail.map(), args);
        }
    }
    _empty->setVisible(_rows.isEmpty());
    applyTexts();
}

#include "moc_category_overview_card.cpp"
