#include "features/ai_insights/ui/pages/summary_detail_page.h"

#include "features/ai_insights/domain/ai_summary_detail_provider.h"
#include "features/ai_insights/ui/insights_navigation.h"
#include "features/ai_insights/ui/widgets/summary_delete_dialog.h"
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_label.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "ui/design/color_scheme.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/navigation_actions.h"
#include "ui/widgets/spinner.h"
#include "utils/app_error.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using enum ZInsightsStrings;

SummaryDetailPage::SummaryDetailPage(ZProviderContainer &container, ZRouterEngine &router, QString summaryId,
                                     QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _summaryId(std::move(summaryId)),
      _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("summaryDetailPage"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    zWatch(this, _container, aiSummaryDetailNotifierProvider(_summaryId),
           [this](const ZAsyncValue<std::optional<AISummaryModel>> &) { _render(); });
}

void SummaryDetailPage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), ZColors::pageBackground(this));
}

void SummaryDetailPage::_render()
{
    const ZAsyncValue<std::optional<AISummaryModel>> state =
        _container.read(aiSummaryDetailNotifierProvider(_summaryId));
    if (_shown) {
        // Later: the render may run from inside one of its widgets' handlers.
        _shown->hide();
        _shown->deleteLater();
    }
    _shown = new QWidget;
    auto *column = new QVBoxLayout(_shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const std::optional<AISummaryModel> *summary = state.hasValue() ? state.valueOrNull() : nullptr;
    ZBrandedAppBarOptions options;
    options.showBackButton = true;
    options.onBack = [this] { popOrGo(_router, insightsLocation()); };
    if (summary && *summary) {
        QToolButton *remove = buildSummaryDeleteButton(this);
        connect(remove, &QToolButton::clicked, this, [this] {
            fireAndForget(showSummaryDeleteConfirmation(this, _container, _router, _summaryId),
                          QStringLiteral("SummaryDetailPage.delete"));
        });
        options.actions.push_back(remove);
    }
    column->addWidget(buildBrandedAppBar([] { return ::tr(summaryDetailsTitle); }, std::move(options)));

    QWidget *body = nullptr;
    if (!state.hasValue() && state.isLoading()) {
        body = new QWidget;
        auto *center = new QVBoxLayout(body);
        center->addWidget(new ZSpinner(32, 3.0), 0, Qt::AlignCenter);
    } else if (!state.hasValue()) {
        const QString id = _summaryId;
        ZProviderContainer &container = _container;
        body = new ZErrorState([] { return ::tr(couldNotLoadAiInsights); }, ZErrorState::loadMessage(state.error()),
                               [] { return QStringLiteral("Try Again"); },
                               [&container, id] { container.retry(aiSummaryDetailNotifierProvider(id)); });
    } else if (!*summary) {
        body = new QWidget;
        auto *inner = new QVBoxLayout(body);
        inner->setContentsMargins(0, 24, 0, 0);
        QFrame *card = summaryMessageCard("summaryNotFoundCard", [] { return ::tr(summaryNotFound); });
        inner->addWidget(card);
        inner->addStretch(1);
    } else {
        body = new QWidget;
        auto *inner = new QVBoxLayout(body);
        inner->setContentsMargins(0, 16, 0, 24);
        inner->addWidget(new SummaryDetailView(**summary));
    }
    column->addWidget(new ZContentConstraint(body, ZContentConstraint::kNarrowDetailWidth), 1);
    _layout->addWidget(_shown);
}

#include "moc_summary_detail_page.cpp"
