/*
 * Asks the user to confirm a deletion, runs it through the notifier and then leaves for the list.
 * showSummaryDeleteConfirmation is a coroutine with two waits, one for the dialog and one for the
 * deletion, and the page or the router may be destroyed during either. For that reason it sets up
 * its guards, the toast and the result texts before the first wait. The delete button is built
 * here as well, but its caller connects it.
 */
#include "features/ai_insights/ui/widgets/summary_delete_dialog.h"

#include "features/ai_insights/domain/summary_deletion_notifier.h"
#include "features/ai_insights/ui/insights_navigation.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "platform/async/owner_guard.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "utils/quenlar_logger.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using enum ZInsightsStrings;

// The texts are read once, when the dialog is made, so an open dialog keeps the language it was
// opened in.
SummaryDeleteDialog::SummaryDeleteDialog(QWidget *parent)
    : QDialog(parent), _cancelButton(new ZButton(::tr(ZGeneralStrings::cancel), ZButton::Variant::text)),
      _confirmButton(new ZButton(::tr(ZGeneralStrings::delete_), ZButton::Variant::danger))
{
    setObjectName(QStringLiteral("deleteSummaryDialog"));
    setWindowTitle(::tr(deleteSummaryDialogTitle));
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *title = new QLabel(::tr(deleteSummaryDialogTitle));
    title->setObjectName(QStringLiteral("deleteSummaryDialogTitle"));
    // Plain text keeps Qt from guessing the format, so a translation that looks like markup is
    // shown as written.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    ZStyleVariant::setProperty(title, ZStyleVariant::textStyleProperty, "headlineMedium");
    ZStyleVariant::setProperty(title, ZStyleVariant::emphasisProperty, "bold");
    layout->addWidget(title);
    auto *message = new QLabel(::tr(deleteSummaryDialogMessage));
    message->setObjectName(QStringLiteral("deleteSummaryDialogMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message);
    _cancelButton->setObjectName(QStringLiteral("deleteSummaryCancelButton"));
    _confirmButton->setObjectName(QStringLiteral("deleteSummaryConfirmButton"));
    ZDialog::addActionRow(this, layout, _cancelButton, _confirmButton);
    // Accepting is the one result that showSummaryDeleteConfirmation takes as consent; any other
    // way of closing the dialog counts as cancelling.
    connect(_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
}

QToolButton *buildSummaryDeleteButton(QWidget *context)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("deleteSummaryButton"));
    ZStyleVariant::set(button, ZStyleVariant::icon);
    // The look can be applied again long after the button was made, when `context` may already be
    // gone. The QPointer turns null in that case and the button's own theme is used.
    ZLook::bind(button, [button, context = QPointer<QWidget>(context)] {
        button->setToolTip(::tr(deleteSummaryTooltip));
        button->setAccessibleName(::tr(deleteSummaryTooltip));
        // The button's own window until it is placed: the page it is made for tells the theme.
        const QWidget *around = context ? context.data() : button;
        button->setIcon(ZIcons::icon(QStringLiteral("delete_outline"), ZColors::error(around)));
    });
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QCoro::Task<void> showSummaryDeleteConfirmation(QWidget *context, ZProviderContainer &container, ZRouterEngine &router,
                                                QString summaryId)
{
    // The guards tell after a wait whether the object still exists. `context` must not be null,
    // since its window is asked for below, and `container` has no guard, so it has to outlive the
    // whole task.
    const ZOwnerGuard alive(context);
    const ZOwnerGuard routerAlive(&router);
    const ZMessageToast toast(*container.read(loggerProvider));
    const QString failedText = ::tr(deleteSummaryFailed);
    const QString successText = ::tr(deleteSummarySuccess);
    QCoro::Task<int> asking = ZDialog::show(new SummaryDeleteDialog(context->window()));
    const int answer = co_await std::move(asking);
    // If the page went away while the dialog was open, nothing is deleted, even when the answer
    // was Accepted.
    if (!alive || answer != QDialog::Accepted)
        co_return;
    // The deletion and what it refreshes belong to the state holder; the dialog only says how it went.
    auto acting =
        runPageAction({.page = context, .container = &container, .fallback = failedText}, [&container, summaryId] {
            return container.readNotifier(summaryDeletionNotifierProvider)->deleteSummary(summaryId);
        });
    // False ends the task here, without a success notice and without leaving the current route.
    const bool deleted = co_await std::move(acting);
    if (!deleted)
        co_return;
    toast.showSuccess(context, successText);
    // The router has a guard of its own because it is a separate object whose lifetime isn't tied
    // to the page's.
    if (routerAlive)
        router.go(insightsLocation());
}

#include "moc_summary_delete_dialog.cpp"
