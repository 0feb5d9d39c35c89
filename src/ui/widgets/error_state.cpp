/*
 * Stacks an icon, two labels and a retry button in a column held in the middle by equal stretches
 * above and below. The texts are kept as functions, and applyLook() calls them to fill the
 * widgets, so the constructor itself leaves labels and button without text. The string constructor
 * and setMessage() feed the same stored functions, which leaves one path for all text.
 */
#include "ui/widgets/error_state.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "utils/app_error.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 56;

} // namespace

// Wraps each string in a function that returns its own copy, so applyLook() gets the same text on
// every call and needs no second case for fixed strings.
ZErrorState::ZErrorState(const QString &title, const QString &message, const QString &buttonLabel,
                         std::function<void()> onRetry, QWidget *parent)
    : ZErrorState([title] { return title; }, [message] { return message; }, [buttonLabel] { return buttonLabel; },
                  std::move(onRetry), parent)
{}

ZErrorState::ZErrorState(Text title, Text message, Text buttonLabel, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), _titleText(std::move(title)), _messageText(std::move(message)),
      _buttonText(std::move(buttonLabel)), _icon(new QLabel(this)), _title(new QLabel(this)),
      _message(new QLabel(this)), _button(new ZButton({}, ZButton::Variant::filled, this)), _onRetry(std::move(onRetry))
{
    setObjectName(QStringLiteral("errorState"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    _icon->setObjectName(QStringLiteral("errorStateIcon"));
    // The label has the pixmap's size from the start, so the column does not shift when the icon
    // is set.
    _icon->setFixedSize(kIconSize, kIconSize);
    column->addWidget(_icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    _title->setObjectName(QStringLiteral("errorStateTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setAlignment(Qt::AlignHCenter);
    _title->setWordWrap(true);
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "titleMedium");
    column->addWidget(_title);
    column->addSpacing(8);

    _message->setObjectName(QStringLiteral("errorStateMessage"));
    _message->setTextFormat(Qt::PlainText);
    _message->setAlignment(Qt::AlignHCenter);
    _message->setWordWrap(true);
    ZStyleVariant::setProperty(_message, ZStyleVariant::textStyleProperty, "bodyMedium");
    column->addWidget(_message);
    column->addSpacing(20);

    _button->setObjectName(QStringLiteral("errorStateRetryButton"));
    column->addWidget(_button, 0, Qt::AlignHCenter);
    connect(_button, &QPushButton::clicked, this, [this] {
        // An empty std::function throws when called; without a retry action a click does nothing.
        if (_onRetry)
            _onRetry();
    });

    outer->addLayout(column);
    outer->addStretch(1);
    // Bound last because applyLook() uses the labels and the button.
    ZLook::bind(this, [this] { applyLook(); });
}

ZErrorState::Text ZErrorState::loadMessage(std::exception_ptr error)
{
    // The closure holds the exception pointer, which keeps the exception alive for as long as the
    // message may be asked for. The text is looked up on each call, not once here, so it follows
    // the language.
    return
        [error = std::move(error)] { return ZAppError::loadMessage(error, ::tr(ZGeneralStrings::tryAgainInMoment)); };
}

void ZErrorState::setMessage(Text message)
{
    // Stored as well as shown: applyLook() reads the stored function, and would otherwise bring
    // the former message back at the next switch.
    _messageText = std::move(message);
    _message->setText(_messageText());
}

void ZErrorState::applyLook()
{
    _title->setText(_titleText());
    _message->setText(_messageText());
    _button->setText(_buttonText());
    _icon->setPixmap(ZIcons::pixmap(QStringLiteral("error_outline"), ZColors::error(this), kIconSize));
    // Title bold; the message in the secondary text colour.
    ZStyleVariant::setProperty(_title, ZStyleVariant::emphasisProperty, "bold");
    ZStyleVariant::setProperty(_message, ZStyleVariant::toneProperty, "secondary");
}

#include "moc_error_state.cpp"
