/*
 * Switches the process-wide locale state between real languages and checks what follows from a
 * switch: the change signal, the texts of bound widgets and Qt's own standard strings. The tests
 * work on one singleton, so the fixture puts the default locale back after each of them. Expected
 * values are the literal translations, which means that rewording a catalogue text used here fails
 * these tests too.
 */
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

class LocaleSwitch : public testing::Test {
protected:
    // Runs after a failed ASSERT or a GTEST_SKIP as well, so a test that leaves early while German
    // is active does not hand German to the next one.
    void TearDown() override { state().setLocale(ZLocalization::defaultLocale()); }
    static ZLocaleState &state() { return ZLocaleState::instance(); }
    static ZAppLocale locale(const char *tag) { return ZLocalization::localeForLanguageCode(QString::fromLatin1(tag)); }
};

TEST_F(LocaleSwitch, EmitsOnceForEachRealChangeWithTheResolvedLocale)
{
    QList<ZAppLocale> emitted;
    const QMetaObject::Connection connection =
        QObject::connect(&state(), &ZLocaleState::localeChanged, [&emitted](const ZAppLocale &l) { emitted << l; });
    // de-AT resolves to de-DE, which is the one real change. The next call asks for the locale
    // that is already active, so the count stays at 1 after both calls.
    state().setLocale(ZAppLocale(QStringLiteral("de"), QStringLiteral("AT")));
    state().setLocale(locale("de-DE"));
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_EQ(emitted.at(0), locale("de-DE"));
    EXPECT_EQ(state().locale(), locale("de-DE"));
    EXPECT_EQ(ZLocalization::of().locale(), locale("de-DE"));
    EXPECT_EQ(QLocale().language(), QLocale::German);

    // Japanese is not supported and resolves to the default locale. That still differs from the
    // active de-DE, so it is emitted as the second change.
    state().setLocale(ZAppLocale(QStringLiteral("ja")));
    EXPECT_EQ(emitted.size(), 2);
    EXPECT_EQ(state().locale(), ZLocalization::defaultLocale());
    // The lambda refers to the local list while the singleton outlives the test; left connected, a
    // later change would append to a destroyed list.
    QObject::disconnect(connection);
}

TEST_F(LocaleSwitch, BoundLabelsRerenderWithoutARestart)
{
    auto window = std::make_unique<QWidget>();
    auto *title = new QLabel(window.get());
    title->setObjectName(QStringLiteral("title"));
    auto *button = new QPushButton(window.get());
    button->setObjectName(QStringLiteral("save"));
    // The widgets have no text before this lambda runs, and the English checks come before a
    // locale change, so the binding must also render once by itself.
    ZLocaleState::bindTexts(window.get(), [title, button] {
        title->setText(tr(ZDashboardStrings::dashboardTitle));
        button->setText(tr(ZGeneralStrings::save));
    });
    window->show();

    auto *shownTitle = window->findChild<QLabel *>(QStringLiteral("title"));
    auto *shownButton = window->findChild<QPushButton *>(QStringLiteral("save"));
    EXPECT_EQ(shownTitle->text(), "Dashboard");
    EXPECT_EQ(shownButton->text(), "Save");

    state().setLocale(locale("el-GR"));
    EXPECT_EQ(shownTitle->text(), "Πίνακας ελέγχου");
    EXPECT_EQ(shownButton->text(), "Αποθήκευση");

    state().setLocale(locale("pt-BR"));
    EXPECT_EQ(shownButton->text(), "Salvar");

    // Once the page is gone a change reaches nothing of it.
    window.reset();
    // The lambda still holds plain pointers to the deleted label and button, so a binding that
    // outlived the window would write to freed memory here.
    state().setLocale(locale("sv-SE"));
    EXPECT_EQ(tr(ZGeneralStrings::save), "Spara");
}

TEST_F(LocaleSwitch, QtStandardTextsFollowWhereQtShipsThem)
{
    const auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(qtCancel(), "Cancel");
    // A dialog that is open during the change relabels its standard buttons.
    QDialogButtonBox openButtons(QDialogButtonBox::Cancel);
    openButtons.show();

    state().setLocale(locale("de-DE"));
    // Asked after the switch because the answer belongs to the active locale, not to the
    // installation as a whole.
    if (!state().hasQtTranslation())
        GTEST_SKIP() << "Qt's German translation is not installed";
    EXPECT_EQ(qtCancel(), "Abbrechen");
    // The direct lookup changes at once, but open widgets learn of a new language through posted
    // events, which have to be delivered before the button is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(openButtons.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");

    // pt-PT must not borrow the Brazilian file; Greek has no Qt translation at all.
    for (const char *tag : {"pt-PT", "el-GR"}) {
        // The first round comes straight from German, so this also shows that the previous Qt
        // translation is removed: otherwise the lookup would still give "Abbrechen".
        state().setLocale(locale(tag));
        EXPECT_FALSE(state().hasQtTranslation()) << tag;
        EXPECT_EQ(qtCancel(), "Cancel") << tag;
    }

    state().setLocale(locale("pl-PL"));
    EXPECT_EQ(qtCancel(), "Anuluj");
    state().setLocale(ZLocalization::defaultLocale());
    EXPECT_EQ(qtCancel(), "Cancel");
}

} // namespace
