#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QListWidget;
class ZButton;

// A dialog that offers one choice from a list: the title, the rows (one-pixel dividers between them, the current
// one selected and, when asked, marked with a check mark) and optionally a Cancel button. Tapping a row, or Enter on
// the current row, closes the dialog with that row's value; Cancel, Escape, closing and, when asked, a click
// outside the dialog give none. The list scrolls beyond its maximum
// height. Object names: "settingsChoiceDialog", "settingsChoiceList", "settingsChoiceCancelButton".
class SettingsChoiceDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString label;
        QVariant value;
    };
    struct Options {
        QString title;
        QList<Choice> choices;
        QVariant current;
        bool checkMark = false;
        bool cancelButton = false;
        bool dismissOnOutsideClick = false;
        int maxListHeight = 460;
    };

    explicit SettingsChoiceDialog(Options options, QWidget *parent = nullptr);

    QListWidget *list() const { return _list; }
    std::optional<QVariant> chosen() const { return _chosen; }

    // Opens the dialog over `context`'s window; the chosen value, or none.
    static QCoro::Task<std::optional<QVariant>> ask(QWidget *context, Options options);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QListWidget *_list;
    ZButton *_cancelButton = nullptr;
    std::optional<QVariant> _chosen;
};
