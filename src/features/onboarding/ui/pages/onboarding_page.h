#pragma once

#include "features/restaurant/domain/restaurant_model.h"
#include "ui/widgets/form.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QFrame;
class QLabel;
class SetupFrame;
class StepPageView;
class ZButton;
class ZFlowLayout;
class ZProviderContainer;
class ZRouterEngine;
class ZTextField;

// The onboarding wizard at /onboarding: a signed-in owner without a restaurant names the first restaurant,
// chooses how many numbered tables get a QR code (or skips that), and finishes. Finishing creates the restaurant,
// makes it the active one, creates the tables and goes to the dashboard "/". The step lives in
// onboardingNotifierProvider, so a later visit opens where the last one stopped.
//
// A restaurant created by a finish attempt is kept, so that retrying after a failed table creation only creates
// the tables. Child object names: "onboardingNameField", "onboardingNameContinueButton", "onboardingTableCountField",
// "onboardingTablesContinueButton", "onboardingSkipTablesButton", "onboardingFinishButton", "tablePreviewChip".
class OnboardingPage : public QWidget {
    Q_OBJECT
public:
    OnboardingPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    SetupFrame *frame() const { return _frame; }
    StepPageView *pageView() const { return _pageView; }
    int shownStep() const;

    static constexpr int totalSteps = 3;
    static constexpr int stepViewHeight = 520;

private:
    QWidget *_buildNameStep();
    QWidget *_buildTablesStep();
    QWidget *_buildFinishStep();
    // A panel with `corners` ("medium", "large") and `padding` around its content.
    QFrame *_box(const char *corners, int padding);

    void _showStep(int step);
    void _applyTexts();
    void _applyColors();
    void _refreshPreviewChips();
    void _continueFromName();
    void _continueFromTables();
    void _skipTables();
    void _returnToNameStep();
    void _setSubmitting(bool submitting);
    QCoro::Task<void> _completeStep3();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    SetupFrame *_frame = nullptr;
    StepPageView *_pageView = nullptr;
    ZForm _form;

    ZTextField *_nameField = nullptr;
    QLabel *_tipLabel = nullptr;
    ZButton *_nameContinueButton = nullptr;

    ZTextField *_tableCountField = nullptr;
    QLabel *_previewLabel = nullptr;
    QWidget *_chipBox = nullptr;
    ZFlowLayout *_chipLayout = nullptr;
    QLabel *_laterNoteLabel = nullptr;
    ZButton *_tablesContinueButton = nullptr;
    ZButton *_skipButton = nullptr;

    QLabel *_qrIcon = nullptr;
    QLabel *_allSetLabel = nullptr;
    QLabel *_finishDescriptionLabel = nullptr;
    ZButton *_finishButton = nullptr;

    std::optional<RestaurantModel> _createdRestaurant;
    int _step = -1;
    bool _isSubmitting = false;
    bool _createTables = true;
};
