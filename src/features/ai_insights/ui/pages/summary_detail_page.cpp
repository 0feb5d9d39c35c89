/*
 * Shows the summary with one id by looking it up in aiSummaryDetailNotifierProvider and turning
 * the lookup's state into one of four views. The views are made once in _buildParts; from then on
 * a change of the provider leads to _showState, which reads the state afresh, fills the matching
 * view and makes it current. The delete button and the retry button act through the container, and
 * their results come back by the same watch.
 */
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
#include "ui/widgets/state_views.h"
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
    _buildParts();
    // This comes after _buildParts because _showState uses the widgets made there. The value
    // handed to the callback is ignored, as _showState reads the provider itself.
    zWatch(this, _container, aiSummaryDetailNotifierProvider(_summaryId),
           [this](const ZAsyncValue<std::optional<AISummaryModel>> &) { _showState(); });
}

void SummaryDetailPage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), ZColors::pageBackground(this));
}

void SummaryDetailPage::_buildParts()
{
    ZBrandedAppBarOptions options;
    options.showBackButton = true;
    options.onBack = [this] { popOrGo(_router, insightsLocation()); };
    _delete = buildSummaryDeleteButton(this);
    // The confirmation is a coroutine that waits for the user, and a click handler can't await it,
    // so it is started here and left to run under a name for its errors.
    connect(_delete, &QToolButton::clicked, this, [this] {
        fireAndForget(showSummaryDeleteConfirmation(this, _container, _router, _summaryId),
                      QStringLiteral("SummaryDetailPage.delete"));
    });
    options.actions.push_back(_delete);
    _layout->addWidget(buildBrandedAppBar([] { return ::tr(summaryDetailsTitle); }, std::move(options)));

    // One view per state, the one of the current state shown.
    _states = new ZStateViews;
    _spinner = _states->add(new QWidget);
    (new QVBoxLayout(_spinner))->addWidget(new ZSpinner(32, 3.0), 0, Qt::AlignCenter);
    // The retry holds the container and its own copy of the id instead of `this`, so it uses
    // nothing of the page.
    const QString id = _summaryId;
    ZProviderContainer &container = _container;
    _error = _states->add(new ZErrorState([] { return ::tr(couldNotLoadAiInsights); }, [] { return QString(); },
                                          [] { return QStringLiteral("Try Again"); },
                                          [&container, id] { container.retry(aiSummaryDetailNotifierProvider(id)); }));
    _notFound = _states->add(new QWidget, ZStateViews::Placement::top);
    auto *inner = new QVBoxLayout(_notFound);
    inner->setContentsMargins(0, 24, 0, 0);
    inner->addWidget(summaryMessageCard("summaryNotFoundCard", [] { return ::tr(summaryNotFound); }));
    _viewBox = _states->add(new QWidget);
    auto *viewColumn = new QVBoxLayout(_viewBox);
    viewColumn->setContentsMargins(0, 16, 0, 24);
    _view = new SummaryDetailView;
    viewColumn->addWidget(_view);
    _layout->addWidget(new ZContentConstraint(_states, ZContentConstraint::kNarrowDetailWidth), 1);
}

void SummaryDetailPage::_showState()
{
    const ZAsyncValue<std::optional<AISummaryModel>> state =
        _container.read(aiSummaryDetailNotifierProvider(_summaryId));
    // There are two levels of absence here. A null pointer means the lookup has no value, while a
    // pointer to an empty optional means it finished and found no summary; the button and the
    // branches below depend on telling them apart.
    const std::optional<AISummaryModel> *summary = state.hasValue() ? state.valueOrNull() : nullptr;
    _delete->setVisible(summary && *summary);
    QWidget *shown = _viewBox;
    // The spinner needs a state that is loading and has no value. A state that is loading but
    // still has a value falls through to the last two branches, so a summary already on screen
    // isn't replaced by a spinner.
    if (!state.hasValue() && state.isLoading()) {
        shown = _spinner;
    } else if (!state.hasValue()) {
        _error->setMessage(ZErrorState::loadMessage(state.error()));
        shown = _error;
    } else if (!*summary) {
        // Dereferencing `summary` is valid here because the two branches above have taken the
        // states without a value.
        shown = _notFound;
    } else {
        _view->showSummary(**summary);
    }
    // The chosen view is switched in last, after its message or summary has been set, so it
    // doesn't appear with the content of the state before.
    _states->setCurrent(shown);
}

#include "moc_summary_detail_page.cpp"
