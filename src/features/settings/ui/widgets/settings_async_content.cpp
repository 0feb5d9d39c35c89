/*
 * Holds a spinner, an error label and the caller's data widget as alternative views. `follow` in
 * the header picks one from the state, and `_show` records it and brings it forward.
 */
#include "features/settings/ui/widgets/settings_async_content.h"

#include "ui/design/style_variant.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/state_views.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsAsyncContent::SettingsAsyncContent(QWidget *data, QWidget *parent)
    : QWidget(parent), _views(new ZStateViews), _spinner(new ZSpinner(24, 2.5)), _error(new QLabel), _data(data)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_views);
    _spinner->setObjectName(QStringLiteral("settingsLoading"));
    auto *spinnerBox = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(16, 16, 16, 16);
    spinnerLayout->addWidget(_spinner, 0, Qt::AlignCenter);
    _views->add(spinnerBox);
    _error->setObjectName(QStringLiteral("settingsLoadError"));
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    ZStyleVariant::setProperty(_error, ZStyleVariant::textStyleProperty, "bodyMedium");
    ZStyleVariant::setProperty(_error, ZStyleVariant::toneProperty, "error");
    _views->add(_error);
    _views->add(_data);
    // Comes last because `_show` selects among the views added above; the spinner is current until
    // the first `follow`.
    _show(Shown::loading, {});
}

void SettingsAsyncContent::_show(Shown shown, const QString &errorText)
{
    _shown = shown;
    _error->setText(errorText);
    // The view added for loading is the box around the spinner, so the spinner's parent is
    // selected and not the spinner itself.
    _views->setCurrent(shown == Shown::loading ? _spinner->parentWidget()
                                               : (shown == Shown::error ? static_cast<QWidget *>(_error) : _data));
}

#include "moc_settings_async_content.cpp"
