#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ZSoftShadow;

// The page layout of the onboarding wizard. On a window 960 logical pixels wide or more, a branded side panel
// with the steps and the progress stands beside a 520-pixel card that holds the current step; on a narrower
// window the card stands alone. The frame keeps no state of its own: the wizard hands it the step, the step's
// texts and the back action again whenever they change (setStep), and the step content once (the child stays).
//
// Parts, by object name: "_SetupSidePanel" (wide only) with "_SetupLabel", "setupProgressBar" and the rows
// "_StepRow0" .. (each with a "stepBadge" whose property "stepState" is "done", "current" or "upcoming");
// "_SetupCard" with "setupBackButton", "setupStepPill", "setupTitle", "setupSubtitle" and the child.
class SetupFrame : public QWidget {
    Q_OBJECT

public:
    SetupFrame(int currentStep, int totalSteps, const QString &title, const QString &subtitle, QWidget *child,
               std::function<void()> onBack = {}, QWidget *parent = nullptr);
    ~SetupFrame() override;

    // Shows another step: the side panel's progress and rows, the pill, the heading and the back arrow (none
    // when onBack is empty).
    void setStep(int currentStep, int totalSteps, const QString &title, const QString &subtitle,
                 std::function<void()> onBack = {});

    int currentStep() const { return _currentStep; }
    int totalSteps() const { return _totalSteps; }
    // True while the side panel shows (the window is wide, see ZWidthWatcher).
    bool isWide() const { return _wide; }

    static constexpr int cardWidth = 520;

    // The application logo at `size` logical pixels with corners of `radius`.
    static QLabel *logo(int size, int radius, QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFrame *buildSidePanel();
    QFrame *buildCard(QWidget *child);
    QWidget *buildStepRow(int index);
    void refreshTexts();
    void refreshStepRows();
    void applyColors();
    void updateLayoutMode();

    int _currentStep = 0;
    int _totalSteps = 1;
    QString _title;
    QString _subtitle;
    std::function<void()> _onBack;
    bool _wide = false;

    QScrollArea *_scroll = nullptr;
    QWidget *_content = nullptr;
    QHBoxLayout *_row = nullptr;
    QFrame *_sidePanel = nullptr;
    QLabel *_setupLabel = nullptr;
    QLabel *_headline = nullptr;
    QLabel *_subheadline = nullptr;
    QProgressBar *_progress = nullptr;
    QList<QWidget *> _stepRows;
    QFrame *_card = nullptr;
    QPointer<ZSoftShadow> _cardShadow;
    QToolButton *_backButton = nullptr;
    QWidget *_backGap = nullptr;
    QLabel *_pill = nullptr;
    QLabel *_titleLabel = nullptr;
    QLabel *_subtitleLabel = nullptr;
};
