/*
 * Stacks a label, a line edit and an error line, and passes the line edit's text and signals on as
 * its own. The icons at the ends of the input are actions of the line edit, and refreshIcons() is
 * the one place that sets their pictures, after a change of icon or echo mode and from the ZLook
 * binding. For validation, validate() runs the validator on the current text and setErrorText()
 * stores the message, shows it and marks the input's style state.
 */
#include "ui/widgets/text_field.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

ZTextField::ZTextField(const QString &label, QWidget *parent)
    : QWidget(parent), _label(new QLabel(label, this)), _input(new QLineEdit(this)), _errorLabel(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    _label->setObjectName(QStringLiteral("textFieldLabel"));
    _label->setTextFormat(Qt::PlainText);
    _label->setBuddy(_input);
    _label->setVisible(!label.isEmpty());
    ZStyleVariant::setProperty(_label, ZStyleVariant::textStyleProperty, "labelLarge");
    layout->addWidget(_label);

    _input->setObjectName(QStringLiteral("textFieldInput"));
    layout->addWidget(_input);
    // Focus given to the field lands in the input, so callers need not reach for the line edit.
    setFocusProxy(_input);

    _errorLabel->setObjectName(QStringLiteral("textFieldError"));
    _errorLabel->setTextFormat(Qt::PlainText);
    _errorLabel->setWordWrap(true);
    _errorLabel->hide();
    ZStyleVariant::setProperty(_errorLabel, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_errorLabel, ZStyleVariant::toneProperty, "error");
    layout->addWidget(_errorLabel);

    connect(_input, &QLineEdit::returnPressed, this, &ZTextField::submitted);
    connect(_input, &QLineEdit::textChanged, this, &ZTextField::textChanged);
    ZLook::bind(this, [this] { refreshIcons(); });
}

QString ZTextField::text() const { return _input->text(); }
void ZTextField::setText(const QString &text) { _input->setText(text); }

void ZTextField::setLabel(const QString &label)
{
    _label->setText(label);
    _label->setVisible(!label.isEmpty());
}

QString ZTextField::label() const { return _label->text(); }
void ZTextField::setHint(const QString &hint) { _input->setPlaceholderText(hint); }

void ZTextField::setLeadingIcon(const QString &iconName)
{
    _leadingIconName = iconName;
    if (iconName.isEmpty()) {
        // Deleting the action also takes its icon out of the line edit. The pointer must be
        // cleared with it, because refreshIcons() tests it before use.
        delete _leadingAction;
        _leadingAction = nullptr;
        return;
    }
    // A change from one icon to another reuses the action; adding a new one would leave two icons
    // in the input.
    if (!_leadingAction)
        _leadingAction = _input->addAction(QIcon(), QLineEdit::LeadingPosition);
    refreshIcons();
}

void ZTextField::setPassword(bool password)
{
    // The toggle is created once. Calling this again with true keeps it, but hides a text that the
    // user had revealed, through the last line.
    if (password && !_toggleAction) {
        _toggleAction = _input->addAction(QIcon(), QLineEdit::TrailingPosition);
        connect(_toggleAction, &QAction::triggered, this, [this] { setObscured(!isObscured()); });
        if (QToolButton *button = passwordToggle()) {
            button->setObjectName(QStringLiteral("passwordToggle"));
            button->setCursor(Qt::PointingHandCursor);
        }
    } else if (!password && _toggleAction) {
        delete _toggleAction;
        _toggleAction = nullptr;
    }
    // Comes after the toggle is created or deleted, since it also refreshes the icons: a new
    // toggle gets its picture and tooltip here.
    setObscured(password);
}

bool ZTextField::isObscured() const { return _input->echoMode() == QLineEdit::Password; }

void ZTextField::setObscured(bool obscured)
{
    _input->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    refreshIcons();
}

QToolButton *ZTextField::passwordToggle() const
{
    if (!_toggleAction)
        return nullptr;
    // The line edit shows each action through a tool button of its own, so the default action
    // tells the toggle's button from the one of the leading icon.
    const auto buttons = _input->findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (button->defaultAction() == _toggleAction)
            return button;
    }
    return nullptr;
}

bool ZTextField::validate()
{
    // An empty message means valid. Without a validator the result is always valid, and a message
    // set earlier through setErrorText() is cleared.
    setErrorText(_validator ? _validator(_input->text()) : QString());
    return _error.isEmpty();
}

void ZTextField::setErrorText(const QString &error)
{
    _error = error;
    _errorLabel->setText(error);
    _errorLabel->setVisible(!error.isEmpty());
    ZStyleVariant::setProperty(_input, ZStyleVariant::stateProperty, error.isEmpty() ? "" : "error");
}

void ZTextField::refreshIcons()
{
    const QColor color = ZColors::textSecondary(this);
    if (_leadingAction)
        _leadingAction->setIcon(ZIcons::icon(_leadingIconName, color));
    if (_toggleAction) {
        // Icon and tooltip tell what a press will do, not the present state: an obscured text
        // offers to show the password, a readable one to hide it.
        const bool obscured = isObscured();
        _toggleAction->setIcon(
            ZIcons::icon(obscured ? QStringLiteral("visibility") : QStringLiteral("visibility_off"), color));
        _toggleAction->setToolTip(::tr(obscured ? ZGeneralStrings::showPassword : ZGeneralStrings::hidePassword));
        _toggleAction->setCheckable(false);
        _toggleAction->setProperty("obscured", obscured);
    }
}

#include "moc_text_field.cpp"
