#pragma once

#include <QWidget>

// The window shown when start-up fails: a large error icon above two centred English texts, no controls.
class StartupErrorApp : public QWidget {
    Q_OBJECT

public:
    static constexpr const char *kTitle = "Quenlar could not start";
    static constexpr const char *kMessage = "Please restart the app and try again.";

    explicit StartupErrorApp(QWidget *parent = nullptr);
};
