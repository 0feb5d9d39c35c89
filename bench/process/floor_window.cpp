// quenlar_floor_window: the floor of the start-up figures. A plain Qt Widgets window with four widgets (a title,
// two text fields and a button) that paints once and quits; prints "painted_ms=<ms since main() began>".
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class FloorWindow : public QWidget {
public:
    explicit FloorWindow(QElapsedTimer clock) : _clock(clock)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Sign in")));
        auto *email = new QLineEdit;
        email->setPlaceholderText(QStringLiteral("E-mail"));
        layout->addWidget(email);
        auto *password = new QLineEdit;
        password->setEchoMode(QLineEdit::Password);
        layout->addWidget(password);
        layout->addWidget(new QPushButton(QStringLiteral("Sign in")));
        resize(1280, 800);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        // The children paint in the same pass, before the timer fires.
        QTimer::singleShot(0, this, [this] {
            std::printf("painted_ms=%.1f painted_at_ns=%lld\n", _clock.nsecsElapsed() / 1e6,
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                   std::chrono::steady_clock::now().time_since_epoch())
                                                   .count()));
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

private:
    QElapsedTimer _clock;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FloorWindow window(clock);
    window.show();
    return QApplication::exec();
}
