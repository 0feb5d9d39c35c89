#pragma once

#include "features/settings/ui/locale/settings_strings.h"
#include "platform/state/async_value.h"
#include "utils/app_error.h"

#include <QWidget>

class QLabel;
class ZSpinner;
class ZStateViews;

// The content of a settings card that follows an asynchronous state: a spinner while it loads without a value, a
// plain error text (the error's message, the section's load-failure text when it has none of its own) after a failure,
// otherwise the data view given at construction. A state that reloads with a value keeps showing the data.
// Object names: "settingsLoading", "settingsLoadError".
class SettingsAsyncContent : public QWidget {
    Q_OBJECT
public:
    enum class Shown {
        loading,
        error,
        data
    };

    explicit SettingsAsyncContent(QWidget *data, QWidget *parent = nullptr);

    // Which part a state shows; `errorText` receives the error text when it is the error.
    template <typename T>
    Shown follow(const ZAsyncValue<T> &state)
    {
        if (state.hasValue() && (state.isLoading() || !state.hasError())) {
            _show(Shown::data, {});
            return Shown::data;
        }
        if (state.hasError() && !state.isLoading()) {
            _show(Shown::error, ZAppError::loadMessage(state.error(), ::tr(ZSettingsStrings::sectionLoadFailed)));
            return Shown::error;
        }
        _show(Shown::loading, {});
        return Shown::loading;
    }

    Shown shown() const { return _shown; }

private:
    void _show(Shown shown, const QString &errorText);

    ZStateViews *_views;
    ZSpinner *_spinner;
    QLabel *_error;
    QWidget *_data;
    Shown _shown = Shown::loading;
};
