/*
 * Tests text fields, the form that validates them and the button with its busy state, using
 * simulated keys and clicks on real widgets. A validator returns a message or an empty string;
 * validating the form stores that message in the field's error line and reports whether the fields
 * passed. The button tests follow two separate conditions, busy and interactive, which together
 * decide whether it is enabled.
 */
#include "ui/widgets/button.h"
#include "ui/widgets/form.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/text_field.h"

#include "support/click.h"
#include "themed_test.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Returns an empty string for a valid value. The order matters: "   " is blank after trimming and
// gets the first message, while "owner.example.test" gets the second. The @ is looked for in the
// untrimmed text, so " a@b " passes.
QString requiredEmail(const QString &value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("Enter your email");
    if (!value.contains(QLatin1Char('@')))
        return QStringLiteral("Enter a valid email");
    return {};
}

} // namespace

TEST(TextField, ErrorLineShowsTheLastValidationAndStaysWhileTyping)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *email = new ZTextField(QStringLiteral("Email"));
    email->setObjectName(QStringLiteral("emailField"));
    email->setLeadingIcon(QStringLiteral("email"));
    email->setValidator(requiredEmail);
    auto *name = new ZTextField(QStringLiteral("Name"));
    name->setValidator([](const QString &v) { return v.isEmpty() ? QStringLiteral("Enter your name") : QString(); });
    layout->addWidget(email);
    layout->addWidget(name);
    // The window has to be shown before the error line is checked, because isVisible is false for
    // a child of a hidden window.
    window.show();
    ZForm form{email, name};

    // Two fields contain an input with the same inner name, so the search first narrows down to
    // the email field.
    auto *input = window.findChild<ZTextField *>(QStringLiteral("emailField"))
                      ->findChild<QLineEdit *>(QStringLiteral("textFieldInput"));
    auto *error = email->findChild<QLabel *>(QStringLiteral("textFieldError"));
    EXPECT_FALSE(error->isVisible());

    const struct {
        const char *typed;
        const char *message;
    } cases[] = {{"   ", "Enter your email"}, {"owner.example.test", "Enter a valid email"}, {" a@b ", ""}};
    // The cases run on the same field, so the last one also proves that a valid value removes the
    // error left by the case before.
    for (const auto &c : cases) {
        input->clear();
        QTest::keyClicks(input, QString::fromLatin1(c.typed));
        // With the name filled in, the result of the form depends on the email alone.
        name->setText(QStringLiteral("Ada"));
        const bool valid = form.validate();
        EXPECT_EQ(valid, QString::fromLatin1(c.message).isEmpty()) << c.typed;
        EXPECT_EQ(error->isVisible(), !QString::fromLatin1(c.message).isEmpty()) << c.typed;
        EXPECT_EQ(error->text(), QString::fromLatin1(c.message));
        EXPECT_EQ(input->property("state").toString(), valid ? QString() : QStringLiteral("error"));
    }

    // Validation runs on submit only: typing does not clear or change a shown message.
    input->clear();
    EXPECT_FALSE(form.validate());
    QTest::keyClicks(input, QStringLiteral("x@y"));
    EXPECT_EQ(error->text(), QStringLiteral("Enter your email"));
    EXPECT_TRUE(form.validate());
    EXPECT_FALSE(error->isVisible());
}

TEST(TextField, PasswordToggleFlipsVisibilityByClicks)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    ZTextField field(QStringLiteral("Password"));
    field.setLeadingIcon(QStringLiteral("lock"));
    field.setPassword(true);
    field.show();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("secret"));
    auto *toggle = field.findChild<QToolButton *>(QStringLiteral("passwordToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);

    // Starting from hidden text, three clicks show, hide and show it again. The action's obscured
    // property has to follow the echo mode at each step.
    for (const QLineEdit::EchoMode expected : {QLineEdit::Normal, QLineEdit::Password, QLineEdit::Normal}) {
        test_support::click(toggle, Qt::LeftButton);
        EXPECT_EQ(field.lineEdit()->echoMode(), expected);
        EXPECT_EQ(toggle->defaultAction()->property("obscured").toBool(), expected == QLineEdit::Password);
    }
    EXPECT_EQ(field.text(), QStringLiteral("secret"));

    field.setPassword(false);
    // No events run between the two calls, so the toggle must have left the field by the time
    // setPassword returns; a deletion left to the event loop would still find it here.
    EXPECT_EQ(field.findChild<QToolButton *>(QStringLiteral("passwordToggle")), nullptr);
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Normal);
}

TEST(TextField, LabelAndErrorAreShownAsPlainText)
{
    ZTextField field(QStringLiteral("<b>Name</b>"));
    field.setErrorText(QStringLiteral("<i>bad</i>"));
    for (const char *name : {"textFieldLabel", "textFieldError"}) {
        auto *label = field.findChild<QLabel *>(QString::fromLatin1(name));
        // A QLabel detects rich text by default and would then render the tags, so the format has
        // to be set explicitly.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
}

TEST(TextField, EnterInTheFieldEmitsSubmitted)
{
    ZTextField field;
    field.show();
    QSignalSpy submitted(&field, &ZTextField::submitted);
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 1);
}

TEST(Button, BusyKeepsTheWidthShowsASpinnerAndIgnoresClicks)
{
    widget_test::ScopedTheme theme(ZBrightness::light);
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *button = new ZButton(QStringLiteral("Create Account"), ZButton::Variant::filled);
    row->addWidget(button);
    // The stretch takes the spare width. Without it the button could fill the row, and its width
    // would stay the same even if the emptied text made it want to shrink.
    row->addStretch();
    window.show();
    // Lets the layout settle, so that the width measured below is the final one.
    QApplication::processEvents();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    const int width = button->width();

    button->setBusy(true);
    QApplication::processEvents();
    EXPECT_EQ(button->width(), width);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->spinner()->isVisible());
    EXPECT_TRUE(button->spinner()->isSpinning());
    EXPECT_EQ(button->spinner()->size(), QSize(20, 20));
    test_support::click(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);

    // Enabling a busy button waits until it is no longer busy.
    button->setInteractive(true);
    EXPECT_FALSE(button->isEnabled());
    button->setBusy(false);
    // The text was empty while busy, so the button has to remember it and put it back.
    EXPECT_EQ(button->text(), QStringLiteral("Create Account"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->spinner()->isVisible());
    test_support::click(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // The opposite order of the case above: leaving the busy state must not enable a button that
    // was made non-interactive. It is enabled when it is interactive and not busy.
    button->setInteractive(false);
    button->setBusy(true);
    button->setBusy(false);
    EXPECT_FALSE(button->isEnabled());
}

TEST(Button, VariantsUseTheStyleVariants)
{
    const struct {
        ZButton::Variant variant;
        const char *name;
    } cases[] = {{ZButton::Variant::filled, "filled"},
                 {ZButton::Variant::outlined, "outlined"},
                 {ZButton::Variant::text, "text"},
                 {ZButton::Variant::danger, "danger"}};
    for (const auto &c : cases) {
        ZButton button(QStringLiteral("x"), c.variant);
        // The variant is compared as the text of a dynamic property, so these names have to stay
        // in step with whatever reads that property.
        EXPECT_EQ(button.property("variant").toString(), QString::fromLatin1(c.name));
    }
}
