/*
 * Runs a three-step wizard whose current step is kept in onboardingNotifierProvider, not in the
 * page. The Continue, Skip and Back handlers ask the notifier for another step; the watch set up
 * in the constructor then calls _showStep, which rewrites the texts and turns the page view.
 * _createTables carries the choice made on the second step over to the last one. There
 * _completeStep3 checks the input again, creates the restaurant and then the tables, marks
 * onboarding as complete and leaves for "/". That coroutine can outlive the page, so after its
 * first suspension it works on locals and checks its guards before touching a member.
 */
#include "features/onboarding/ui/pages/onboarding_page.h"

#include "features/onboarding/domain/onboarding_notifier.h"
#include "features/onboarding/domain/table_count.h"
#include "features/onboarding/ui/locale/onboarding_strings.h"
#include "features/onboarding/ui/widgets/setup_frame.h"
#include "features/onboarding/ui/widgets/step_page_view.h"
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/next_turn.h"
#include "platform/async/owner_guard.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/app_logo.h"
#include "ui/widgets/button.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using enum ZOnboardingStrings;

namespace {

// These numbers are both the values of the step provider and the page indexes in _pageView, so
// they must match the order of the addPage calls in the constructor and stay below totalSteps.
constexpr int kNameStep = 0;
constexpr int kTablesStep = 1;
constexpr int kFinishStep = 2;

// Makes a wrapping label without a parent; the layout it is added to gives it one. Plain text
// format keeps Qt from reading markup into a text that happens to contain tags.
QLabel *textLabel(const char *objectName, const char *textStyle)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, textStyle);
    return label;
}

// A step's content in a frameless scroll area, 8 pixels below its top edge, stretched to the full width.
QScrollArea *scrollableStep(QWidget *content, const char *objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(objectName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the content paints a background, so the card of the surrounding
    // frame shows through the scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->setAttribute(Qt::WA_TranslucentBackground, true);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// The order matters: the build methods create the fields, labels and buttons, the frame takes in
// the page view, and the three bindings come last. Their callbacks use these widgets and _frame
// through plain pointers that are null until then.
OnboardingPage::OnboardingPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router)
{
    setObjectName(QStringLiteral("onboardingPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    _pageView = new StepPageView;
    _pageView->setFixedHeight(stepViewHeight);
    _pageView->addPage(scrollableStep(_buildNameStep(), "onboardingNameStep"));
    _pageView->addPage(scrollableStep(_buildTablesStep(), "onboardingTablesStep"));
    _pageView->addPage(_buildFinishStep());

    // The frame starts with empty texts and no back action; _applyTexts supplies them through
    // setStep. The frame also moves _pageView into its card, which then owns it.
    _frame = new SetupFrame(0, totalSteps, QString(), QString(), _pageView, {}, this);
    layout->addWidget(_frame);

    ZLook::bind(this, [this] { _applyColors(); });
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    zWatch(this, _container, onboardingNotifierProvider, [this](int step) { _showStep(step); });
}

// This can lag behind _step for a moment, because _showStep turns the page one turn after the step
// has changed.
int OnboardingPage::shownStep() const { return _pageView->currentIndex(); }

// The box gets a QVBoxLayout with no spacing of its own, so callers set gaps with addSpacing. They
// cast layout() back to QVBoxLayout for that, which holds only as long as this method creates that
// type.
QFrame *OnboardingPage::_box(const char *corners, int padding)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("onboardingBox"));
    ZStyleVariant::set(box, ZStyleVariant::panel);
    ZStyleVariant::setProperty(box, ZStyleVariant::cornersProperty, corners);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    return box;
}

QWidget *OnboardingPage::_buildNameStep()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);

    _nameField = new ZTextField;
    _nameField->setObjectName(QStringLiteral("onboardingNameField"));
    _nameField->setLeadingIcon(QStringLiteral("restaurant"));
    // A name of blanks such as "   " is trimmed to nothing and gets the message; any other name
    // gives an empty string. The text is looked up at each validation, so it follows the current
    // language.
    _nameField->setValidator([](const QString &value) {
        return value.trimmed().isEmpty() ? ::tr(enterRestaurantNameValidator) : QString();
    });
    connect(_nameField, &ZTextField::submitted, this, [this] { _continueFromName(); });
    // The name is the only field in _form, so _form.validate() does not look at the table count.
    // _continueFromTables and _completeStep3 check that themselves.
    _form.add(_nameField);
    column->addWidget(_nameField);
    column->addSpacing(18);

    QFrame *tip = _box("medium", 16);
    _tipLabel = textLabel("onboardingTip", "bodyMedium");
    tip->layout()->addWidget(_tipLabel);
    column->addWidget(tip);
    column->addSpacing(24);

    // Buttons and labels are built without texts here and in the other build methods. _applyTexts
    // fills them in, so that a change of language reaches them too.
    _nameContinueButton = new ZButton({}, ZButton::Variant::filled);
    _nameContinueButton->setObjectName(QStringLiteral("onboardingNameContinueButton"));
    connect(_nameContinueButton, &QPushButton::clicked, this, [this] { _continueFromName(); });
    column->addWidget(_nameContinueButton);
    column->addStretch(1);
    return content;
}

QWidget *OnboardingPage::_buildTablesStep()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);

    _tableCountField = new ZTextField;
    _tableCountField->setObjectName(QStringLiteral("onboardingTableCountField"));
    _tableCountField->setLeadingIcon(QStringLiteral("table_restaurant"));
    _tableCountField->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // The default is set before textChanged is connected. The other way round,
    // _refreshPreviewChips would run while _chipBox and _chipLayout are still null. The first
    // chips come from _applyTexts instead.
    _tableCountField->setText(QStringLiteral("5"));
    connect(_tableCountField, &ZTextField::submitted, this, [this] { _continueFromTables(); });
    connect(_tableCountField, &ZTextField::textChanged, this, [this] { _refreshPreviewChips(); });
    column->addWidget(_tableCountField);
    column->addSpacing(18);

    QFrame *preview = _box("medium", 18);
    _previewLabel = textLabel("onboardingPreviewLabel", "titleMedium");
    ZStyleVariant::setProperty(_previewLabel, ZStyleVariant::emphasisProperty, "bold");
    preview->layout()->addWidget(_previewLabel);
    static_cast<QVBoxLayout *>(preview->layout())->addSpacing(12);
    _chipBox = new QWidget;
    _chipBox->setObjectName(QStringLiteral("tablePreviewChips"));
    _chipLayout = new ZFlowLayout(_chipBox, 10, 10);
    preview->layout()->addWidget(_chipBox);
    column->addWidget(preview);
    column->addSpacing(18);

    _laterNoteLabel = textLabel("onboardingLaterNote", "bodyMedium");
    column->addWidget(_laterNoteLabel);
    column->addSpacing(24);

    _tablesContinueButton = new ZButton({}, ZButton::Variant::filled);
    _tablesContinueButton->setObjectName(QStringLiteral("onboardingTablesContinueButton"));
    connect(_tablesContinueButton, &QPushButton::clicked, this, [this] { _continueFromTables(); });
    column->addWidget(_tablesContinueButton);
    column->addSpacing(8);

    // Skipping is the way past this step that does not look at the count field, so it works with
    // an empty or invalid number as well.
    _skipButton = new ZButton({}, ZButton::Variant::text);
    _skipButton->setObjectName(QStringLiteral("onboardingSkipTablesButton"));
    connect(_skipButton, &QPushButton::clicked, this, [this] { _skipTables(); });
    column->addWidget(_skipButton);
    column->addStretch(1);
    return content;
}

QWidget *OnboardingPage::_buildFinishStep()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("onboardingFinishStep"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);

    QFrame *box = _box("large", 24);
    auto *boxColumn = static_cast<QVBoxLayout *>(box->layout());
    boxColumn->addWidget(new ZAppLogo(96, 20), 0, Qt::AlignHCenter);
    boxColumn->addSpacing(20);
    _qrIcon = new QLabel;
    _qrIcon->setObjectName(QStringLiteral("onboardingQrIcon"));
    // The size matches the 72 pixel icon that _applyColors draws into this label; change both
    // together.
    _qrIcon->setFixedSize(72, 72);
    boxColumn->addWidget(_qrIcon, 0, Qt::AlignHCenter);
    column->addWidget(box);
    column->addSpacing(24);

    _allSetLabel = textLabel("onboardingAllSetHeadline", "headlineSmall");
    _allSetLabel->setAlignment(Qt::AlignHCenter);
    ZStyleVariant::setProperty(_allSetLabel, ZStyleVariant::emphasisProperty, "bold");
    column->addWidget(_allSetLabel);
    column->addSpacing(8);

    _finishDescriptionLabel = textLabel("onboardingFinishDescription", "bodyLarge");
    _finishDescriptionLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(_finishDescriptionLabel);
    column->addSpacing(24);

    _finishButton = new ZButton({}, ZButton::Variant::filled);
    _finishButton->setObjectName(QStringLiteral("onboardingFinishButton"));
    // A clicked signal cannot await a coroutine, so the task is started and handed over here.
    // _completeStep3 catches failures of the creation steps itself and shows them to the user.
    connect(_finishButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_completeStep3(), QStringLiteral("OnboardingPage._completeStep3")); });
    column->addWidget(_finishButton);
    column->addStretch(1);
    return content;
}

// _step is -1 until the first value arrives. That first step is set on the page view at once,
// while later ones wait for the next turn. The texts change immediately in both cases.
void OnboardingPage::_showStep(int step)
{
    const bool first = _step < 0;
    _step = step;
    _applyTexts();
    if (first) {
        _pageView->setCurrentIndex(step, false);
        return;
    }
    // After the current turn, and only while the page still stands (the callback is bound to it).
    runOnNextTurn(this, [this] {
        // The callback reads _step when it runs, not when it was scheduled. If _returnToNameStep
        // goes from 2 over 1 to 0 within one turn, each callback finds 0 and the page view never
        // stops at 1. The range check keeps a step without a page from reaching the view.
        if (_step >= kNameStep && _step <= kFinishStep)
            _pageView->setCurrentIndex(_step, isVisible());
    });
}

// Runs on a change of language as well as of step, so it writes all texts anew instead of only
// those that depend on the step.
void OnboardingPage::_applyTexts()
{
    struct StepTexts {
        QString title;
        QString subtitle;
    };
    // The default branch covers -1, before the first step is known, and any number outside the
    // three steps. Its empty subtitle makes the frame hide that label.
    const StepTexts texts = [this]() -> StepTexts {
        switch (_step) {
        case kNameStep:
            return {::tr(onboardingTellAboutRestaurantTitle), ::tr(setupFlowStep0Subtitle)};
        case kTablesStep:
            return {::tr(onboardingSetUpTablesTitle), ::tr(setupFlowStep1Subtitle)};
        case kFinishStep:
            return {::tr(onboardingStep3CardTitle), ::tr(setupFlowStep2Subtitle)};
        default:
            return {::tr(onboardingSetupFallback), QString()};
        }
    }();
    // On the first step the function stays empty, which the frame takes as the sign to hide its
    // back button. The action captures the container and not the page, since it needs nothing
    // else.
    std::function<void()> onBack;
    if (_step == kTablesStep || _step == kFinishStep) {
        ZProviderContainer &container = _container;
        onBack = [&container] { container.readNotifier(onboardingNotifierProvider)->previousStep(); };
    }
    // Before the first step is known, -1 is raised to 0, so the frame counts "1" of 3 and not "0"
    // of 3.
    _frame->setStep(std::max(_step, 0), totalSteps, texts.title, texts.subtitle, std::move(onBack));

    _nameField->setLabel(::tr(restaurantName));
    _tipLabel->setText(::tr(restaurantDetailsTip));
    _nameContinueButton->setText(::tr(continueButton));
    _tableCountField->setLabel(::tr(numberOfTables));
    _previewLabel->setText(::tr(previewLabel));
    _laterNoteLabel->setText(::tr(qrManagementLaterNote));
    _tablesContinueButton->setText(::tr(continueButton));
    _skipButton->setText(::tr(skipTableSetupButton));
    _allSetLabel->setText(::tr(allSetHeadline));
    // The description follows the last choice on the tables step, so it stays right when the
    // language changes on the final page.
    _finishDescriptionLabel->setText(::tr(_createTables ? printQrCodesDescription : addTablesLaterDescription));
    // While a finish attempt runs, the button is busy and its text is left alone.
    if (!_finishButton->isBusy())
        _finishButton->setText(::tr(goToDashboardButton));
    _refreshPreviewChips();
}

void OnboardingPage::_applyColors()
{
    // The colour is baked into the pixmap, so the icon has to be drawn again whenever the look
    // changes.
    _qrIcon->setPixmap(ZIcons::pixmap(QStringLiteral("qr_code_2"), ZColors::primary(this), 72));
}

// Brings the number of chips in line with the typed count while keeping those that already fit.
// Going from 5 wanted chips to 3 deletes the last two; going from 3 to 5 appends two. A deleted
// child leaves its parent at once, so the next search no longer finds it.
void OnboardingPage::_refreshPreviewChips()
{
    const int wanted = OnboardingTableCount::previewChipCount(_tableCountField->text());
    QList<QLabel *> chips =
        _chipBox->findChildren<QLabel *>(QStringLiteral("tablePreviewChip"), Qt::FindDirectChildrenOnly);
    while (chips.size() > wanted)
        delete chips.takeLast();
    while (chips.size() < wanted) {
        auto *chip = new QLabel(_chipBox);
        chip->setObjectName(QStringLiteral("tablePreviewChip"));
        ZStyleVariant::set(chip, ZStyleVariant::tag);
        chip->setTextFormat(Qt::PlainText);
        _chipLayout->addWidget(chip);
        chips.append(chip);
    }
    // Kept chips get their text again too, because this also runs after a change of language.
    // Table numbers start at 1, so index 0 shows 1.
    for (int index = 0; index < chips.size(); ++index)
        chips[index]->setText(::trArgs(tableChipLabel, {{QStringLiteral("n"), QString::number(index + 1)}}));
}

void OnboardingPage::_continueFromName()
{
    // The page turns later than _step changes, so a click or the Return key can still reach this
    // step's widgets after the wizard has moved on. The check drops such input, which would
    // otherwise skip a step.
    if (_step != kNameStep || !_form.validate())
        return;
    _container.readNotifier(onboardingNotifierProvider)->nextStep();
}

void OnboardingPage::_continueFromTables()
{
    if (_step != kTablesStep)
        return;
    if (!OnboardingTableCount::valid(_tableCountField->text())) {
        ZMessageToast(*_container.read(loggerProvider)).showInfo(this, ::tr(tableCountInvalid));
        return;
    }
    // The choice is stored before the step changes, because _applyTexts picks the description of
    // the last step from this flag.
    _createTables = true;
    _finishDescriptionLabel->setText(::tr(printQrCodesDescription));
    _container.readNotifier(onboardingNotifierProvider)->nextStep();
}

void OnboardingPage::_skipTables()
{
    if (_step != kTablesStep)
        return;
    // The typed count stays in its field. Going back and pressing Continue turns table creation on
    // again with that number.
    _createTables = false;
    _finishDescriptionLabel->setText(::tr(addTablesLaterDescription));
    _container.readNotifier(onboardingNotifierProvider)->nextStep();
}

void OnboardingPage::_returnToNameStep()
{
    const auto notifier = _container.readNotifier(onboardingNotifierProvider);
    // The notifier moves one step at a time, so the provider is read again before each call until
    // it reports the first step. Validating afterwards applies the name rule to the field that is
    // then focused.
    while (_container.read(onboardingNotifierProvider) > OnboardingNotifier::firstStep)
        notifier->previousStep();
    _form.validate();
    _nameField->lineEdit()->setFocus();
}

// The flag makes _completeStep3 refuse a second start, and the busy state shows that on the
// button. Setting both here keeps them in step.
void OnboardingPage::_setSubmitting(bool submitting)
{
    _isSubmitting = submitting;
    _finishButton->setBusy(submitting);
}

// Checks the input while the page surely exists, then creates the restaurant, the tables and the
// completed state in that order. If the tables fail, onboarding is not marked as complete and the
// restaurant stays in _createdRestaurant, so the next click goes straight to the tables.
QCoro::Task<void> OnboardingPage::_completeStep3()
{
    if (_isSubmitting)
        co_return;
    // The name can be empty even here: the step outlives the page, so a new page may open on the
    // last step with a blank name field.
    const QString name = _nameField->text().trimmed();
    if (name.isEmpty()) {
        // The name is entered on the first step: go back there and say what is missing.
        _returnToNameStep();
        co_return;
    }
    // Choice, count and translated prefix are copied before the first co_await, since the page
    // with its fields and flag may be gone when the coroutine resumes.
    const bool createTables = _createTables;
    int tableCount = 0;
    if (createTables) {
        const std::optional<int> count = OnboardingTableCount::valid(_tableCountField->text());
        if (!count) {
            ZMessageToast(*_container.read(loggerProvider)).showInfo(this, ::tr(tableCountInvalid));
            co_return;
        }
        tableCount = *count;
    }
    _setSubmitting(true);
    const QString prefix = ::tr(ZQrCodesStrings::tableAutoLabelPrefix);

    // Finishing goes on when the page is gone: from here on only locals, and members only while `alive` holds.
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    ZRouterEngine &router = _router;
    const ZOwnerGuard routerAlive(&router);
    std::optional<RestaurantModel> restaurant = _createdRestaurant;
    std::exception_ptr failure;
    try {
        if (!restaurant) {
            const auto restaurants = container.readNotifier(restaurantNotifierProvider);
            QCoro::Task<RestaurantModel> creating = restaurants->create(name);
            RestaurantModel created = co_await creating;
            restaurant = created;
            // The page may have been destroyed during the wait, so the member is written only
            // after a check. The local copy serves the rest of this run either way.
            if (alive)
                _createdRestaurant = created;
        }
        if (createTables) {
            const auto tables = container.readNotifier(qrCodeNotifierProvider);
            QCoro::Task<void> adding = tables->addBulkTablesForRestaurant(restaurant->id(), tableCount, prefix);
            co_await adding;
        }
        // Reached only when the creation steps before it have succeeded, and also when the page is
        // gone by then.
        container.readNotifier(onboardingNotifierProvider)->completeOnboarding();
    } catch (...) {
        // The exception is kept for later because the page must be known to exist before a message
        // can be shown on it.
        failure = std::current_exception();
    }
    // Without a page there is nobody to tell and nothing to reset, and navigating now could pull
    // the user away from another page.
    if (!alive)
        co_return;
    if (failure) {
        // The state holders have logged and reported the failure.
        ZMessageToast(*container.read(loggerProvider))
            .showError(this, ZAppError::message(failure, ::tr(finishOnboardingFailed)));
    } else if (routerAlive) {
        router.go(QStringLiteral("/"));
    }
    // Going to "/" can destroy this page, so the guard is asked once more before the busy state is
    // cleared.
    if (alive)
        _setSubmitting(false);
}

#include "moc_onboarding_page.cpp"
