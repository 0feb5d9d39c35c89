#include "features/settings/ui/widgets/settings_async_content.h"

#include "ui/design/style_variant.h"
#include "ui/widgets/spinner.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsAsyncContent::SettingsAsyncContent(QWidget *data, QWidget *parent)
    : QWidget(parent), _spinner(new ZSpinner(24, 2.5)), _error(new QLabel), _data(data)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _spinner->setObjectName(QStringLiteral("settingsLoading"));
    auto *spinnerBox = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(16, 16, 16, 16);
    spinnerLayout->addWidget(_spinner, 0, Qt::AlignCenter);
    layout->addWidget(spinnerBox);
    _error->setObjectName(QStringLiteral("settingsLoadError"));
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    ZStyleVariant::setProperty(_error, ZStyleVariant::textStyleProperty, "bodyMedium");
    ZStyleVariant::setProperty(_error, ZStyleVariant::toneProperty, "error");
    layout->addWidget(_error);
    layout->addWidget(_data);
    _show(Shown::loading, {});
}

void SettingsAsyncContent::_show(Shown shown, const QString &errorText)
{
    _shown = shown;
    _spinner->parentWidget()->setVisible(shown == Shown::loading);
    _error->setVisible(shown == Shown::error);
    _error->setText(errorText);
    _data->setVisible(shown == Shown::data);
}

#include "moc_settings_async_content.cpp"
