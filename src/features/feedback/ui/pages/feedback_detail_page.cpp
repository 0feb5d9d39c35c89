/*
 * Puts a FeedbackDetailView in page mode under an app bar, whose delete button calls the view's
 * requestDelete and whose visibility follows the view's feedbackChanged signal.
 */
#include "features/feedback/ui/pages/feedback_detail_page.h"

#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "platform/router/router_engine.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/navigation_actions.h"

#include <QToolButton>
#include <QVBoxLayout>

FeedbackDetailPage::FeedbackDetailPage(ZProviderContainer &container, ZRouterEngine &router, QString feedbackId,
                                       QWidget *parent)
    : QWidget(parent), _router(&router), _layout(new QVBoxLayout(this)),
      _view(new FeedbackDetailView(container, router, std::move(feedbackId), FeedbackDetailView::Mode::page))
{
    setObjectName(QStringLiteral("feedbackDetailPage"));
    setAutoFillBackground(true);
    ZLook::bind(this, [this] {
        QPalette background = palette();
        // Starting from the current palette changes the Window colour alone and keeps the other
        // roles.
        background.setColor(QPalette::Window, ZColors::pageBackground(this));
        setPalette(background);
    });
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    ZBrandedAppBarOptions options;
    options.showBackButton = true;
    // The handler copies the QPointer, not the page: once the router is destroyed the copy reads
    // null and a click does nothing.
    options.onBack = [router = _router] {
        if (router)
            popOrGo(*router, QStringLiteral("/feedback"));
    };
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("feedbackDetailDeleteAction"));
    ZLook::bind(remove, [remove] {
        remove->setIcon(ZIcons::icon(QStringLiteral("delete_outline"), ZColors::error(remove)));
        remove->setToolTip(::tr(ZFeedbackStrings::deleteFeedbackTooltip));
    });
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, _view, &FeedbackDetailView::requestDelete);
    options.actions.push_back(remove);
    // Kept here because options is moved away in the next statement, and showActions needs the
    // button later.
    _deleteAction = remove;
    _layout->addWidget(
        buildBrandedAppBar([] { return ::tr(ZFeedbackStrings::feedbackDetailsTitle); }, std::move(options)));
    // Stretch 1 against the app bar's default 0 gives the view the height the bar leaves.
    _layout->addWidget(new ZContentConstraint(_view, ZContentConstraint::kNarrowDetailWidth), 1);
    const auto showActions = [this] { _deleteAction->setVisible(_view->hasFeedback()); };
    // Sets the starting visibility by hand, since the signal is connected only afterwards and
    // reports just later changes.
    showActions();
    connect(_view, &FeedbackDetailView::feedbackChanged, this, showActions);
}

#include "moc_feedback_detail_page.cpp"
