#include "ui/design/look.h"

#include "ui/design/colors.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/button.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/time_picker_dialog.h"

#include "../widgets/themed_test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Puts the default locale back after each test.
class LookSwitch : public ::testing::Test {
protected:
    void TearDown() override { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }

    static void show(const char *tag)
    {
        ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QString::fromLatin1(tag)));
    }
};

} // namespace

// A bound widget follows both kinds of switch while it is open, also when it is hidden, and also for a language
// that Qt has no translation of its own for (Greek).
TEST_F(LookSwitch, BoundWidgetsFollowThemeAndLanguageSwitchesWhileOpen)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *shown = new QLabel(&window);
    auto *hidden = new QLabel(&window);
    column->addWidget(shown);
    column->addWidget(hidden);
    hidden->hide();
    const auto look = [](QLabel *label) {
        return [label] {
            label->setText(tr(ZGeneralStrings::back) + QLatin1Char(' ') + ZColors::textPrimary(label).name());
        };
    };
    ZLook::bind(shown, look(shown));
    ZLook::bind(hidden, look(hidden));
    window.show();
    EXPECT_EQ(shown->text(), QStringLiteral("Back #1a1a1a"));

    widget_test::design().apply(*qApp, ZBrightness::dark);
    EXPECT_EQ(shown->text(), QStringLiteral("Back #f0f0f5"));
    EXPECT_EQ(hidden->text(), QStringLiteral("Back #f0f0f5"));
    show("el-GR");
    EXPECT_EQ(shown->text(), QString::fromUtf8("Πίσω #f0f0f5"));
    EXPECT_EQ(hidden->text(), QString::fromUtf8("Πίσω #f0f0f5"));
    widget_test::design().apply(*qApp, ZBrightness::light);
    EXPECT_EQ(shown->text(), QString::fromUtf8("Πίσω #1a1a1a"));
}

// The texts Qt would give from its own catalogue (the time picker's buttons, the back arrow's tool tip) are ours in
// every supported language, in a picker or an app bar that is already open when the language changes.
TEST_F(LookSwitch, StandardButtonsAndBackTooltipsTakeOurTextsInEveryLanguage)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    ZTimePickerDialog picker(QStringLiteral("Time"), QTime(9, 30));
    std::unique_ptr<QWidget> bar(buildBrandedAppBar(QStringLiteral("Title"), {.showBackButton = true}));
    auto *back = bar->findChild<QToolButton *>(QStringLiteral("appBarBackButton"));
    ASSERT_NE(back, nullptr);
    for (const ZSupportedAppLanguage &language : ZLocalization::supportedLanguages()) {
        ZLocaleState::instance().setLocale(language.locale);
        const std::string tag = language.locale.tag().toStdString();
        EXPECT_EQ(picker.okButton()->text(), tr(ZGeneralStrings::ok)) << tag;
        EXPECT_EQ(picker.cancelButton()->text(), tr(ZGeneralStrings::cancel)) << tag;
        EXPECT_EQ(back->toolTip(), tr(ZGeneralStrings::back)) << tag;
    }
    show("sv-SE");
    EXPECT_EQ(picker.cancelButton()->text(), QStringLiteral("Avbryt"));
    EXPECT_EQ(back->toolTip(), QStringLiteral("Tillbaka"));
}

// Qt posts a LanguageChange of its own to every window when a translation comes or goes: an open picker keeps our
// texts once every event has arrived, also for a language that Qt has no translation for (Greek, after German).
TEST_F(LookSwitch, QtsOwnLanguageChangeArrivesBeforeTheBoundTexts)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    ZTimePickerDialog picker(QStringLiteral("Time"), QTime(9, 30));
    picker.show();
    for (const char *tag : {"de-DE", "el-GR"}) {
        show(tag);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(picker.okButton()->text(), tr(ZGeneralStrings::ok)) << tag;
        EXPECT_EQ(picker.cancelButton()->text(), tr(ZGeneralStrings::cancel)) << tag;
    }
    EXPECT_NE(picker.cancelButton()->text(), QStringLiteral("Cancel"));
}

// An error view that is open when the language changes shows its title and its load message in the new language;
// the texts given as they stand stay as they are.
TEST_F(LookSwitch, ErrorViewsFollowALanguageSwitch)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    ZErrorState view([] { return tr(ZGeneralStrings::back); },
                     ZErrorState::loadMessage(std::make_exception_ptr(std::runtime_error("unknown"))),
                     [] { return QStringLiteral("Try Again"); }, {});
    view.show();
    auto *title = view.findChild<QLabel *>(QStringLiteral("errorStateTitle"));
    auto *message = view.findChild<QLabel *>(QStringLiteral("errorStateMessage"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Back"));
    const QString english = message->text();
    EXPECT_EQ(english, tr(ZGeneralStrings::tryAgainInMoment));
    show("de-DE");
    EXPECT_EQ(title->text(), QStringLiteral("Zurück"));
    EXPECT_EQ(message->text(), tr(ZGeneralStrings::tryAgainInMoment));
    EXPECT_NE(message->text(), english);
    EXPECT_EQ(view.retryButton()->text(), QStringLiteral("Try Again"));
}
