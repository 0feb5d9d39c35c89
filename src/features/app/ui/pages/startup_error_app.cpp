/*
 * Builds a plain window with an icon, a title and a message for a start that failed. It takes no
 * provider container and uses fixed texts and the style's own icon, so it depends on little more
 * than Qt's widgets. The constructor does all the work, and the parent links free the widgets with
 * the window.
 */
#include "features/app/ui/pages/startup_error_app.h"

#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 96;

QLabel *centredText(const QString &text, const QString &objectName, qreal pointScale, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Keeps QLabel from guessing the format, so characters such as "<" appear as they are.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    // A font sized in pixels reports -1 here and keeps its size; a 10 point font with scale 1.6
    // becomes 16.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * pointScale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

StartupErrorApp::StartupErrorApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startupErrorApp"));
    // The same English texts whatever the system language is.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(QStringLiteral("Quenlar"));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("startupErrorIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kIconSize, kIconSize));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    // This stretch and the equal one at the end share the spare height, which centres the content
    // vertically.
    layout->addStretch(1);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(centredText(QString::fromLatin1(kTitle), QStringLiteral("startupErrorTitle"), 1.6, true, this));
    layout->addWidget(
        centredText(QString::fromLatin1(kMessage), QStringLiteral("startupErrorMessage"), 1.0, false, this));
    layout->addStretch(1);

    resize(640, 480);
}

#include "moc_startup_error_app.cpp"
