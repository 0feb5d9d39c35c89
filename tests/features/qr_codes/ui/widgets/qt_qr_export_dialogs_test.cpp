#include "features/qr_codes/ui/widgets/qt_qr_export_dialogs.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

namespace {

// Sets an environment variable for the test's life.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : _name(name), _old(qgetenv(name)), _had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (_had)
            qputenv(_name, _old);
        else
            qunsetenv(_name);
    }

private:
    const char *_name;
    QByteArray _old;
    bool _had;
};

// The open file dialog above `window`, once there is one.
QFileDialog *openDialog(QWidget &window)
{
    QFileDialog *dialog = nullptr;
    test_support::waitUntil([&] {
        dialog = window.findChild<QFileDialog *>();
        return dialog && dialog->isVisible();
    });
    return dialog;
}

// A save dialog for a file of `extension`, or the folder dialog without one; the answer goes to `answer`.
QCoro::Task<void> ask(ZQtQrExportDialogs *dialogs, QString extension, std::optional<std::optional<QString>> *answer)
{
    if (extension.isEmpty())
        *answer = co_await dialogs->chooseFolder();
    else
        *answer = co_await dialogs->chooseSaveFile(QStringLiteral("Table_1_qr.") + extension, QStringLiteral("File"),
                                                   extension);
}

// The save and folder dialogs open in the folder used last, else in the user's Pictures (images) or Documents (PDF)
// folder, not in the working folder of the process.
TEST(QtQrExportDialogs, OpenInTheFolderUsedLastElseInPicturesOrDocuments)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("exports")));
    const ScopedEnv homeEnv("HOME", home.path().toUtf8());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString exports = home.filePath(QStringLiteral("exports"));
    ASSERT_NE(QDir::currentPath(), pictures);

    QWidget window;
    window.show();
    ZQtQrExportDialogs dialogs(&window);

    struct Step {
        const char *extension; // nullptr: the folder dialog
        QString opensIn;
        QString choose; // empty: cancel
    };
    const std::vector<Step> steps = {
        {"png", pictures, {}}, {"pdf", documents, QDir(exports).filePath(QStringLiteral("Table_1_qr.pdf"))},
        {"png", exports, {}},  {nullptr, exports, pictures},
        {"pdf", pictures, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.extension ? step.extension : "folder");
        std::optional<std::optional<QString>> answer;
        QCoro::Task<void> task =
            ask(&dialogs, step.extension ? QString::fromLatin1(step.extension) : QString(), &answer);
        QFileDialog *dialog = openDialog(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), step.opensIn);
        if (step.choose.isEmpty()) {
            dialog->reject();
        } else {
            // Typed into the name box, as an owner types a path: the dialog's selectFile leaves the box as it is
            // while the box has the focus, which it may get at any moment after the dialog shows.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(step.choose);
            static_cast<QDialog *>(dialog)->accept(); // the dialog's own accept, as its button
        }
        ASSERT_TRUE(test_support::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->value_or(QString()), step.choose);
        test_support::runTask(std::move(task));
    }
}

} // namespace
