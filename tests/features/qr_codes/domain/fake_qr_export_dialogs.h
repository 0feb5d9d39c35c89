#pragma once

#include "features/qr_codes/domain/qr_export_dialogs.h"

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <optional>

// Answers the export dialogs as a test tells it to, and remembers what they were asked.
class FakeQrExportDialogs : public ZQrExportDialogs {
public:
    std::optional<QString> saveAnswer;
    std::optional<QString> folderAnswer;
    bool replaceAnswer = true;
    // A PDF file the "printer" writes to; none: the print dialog is dismissed.
    std::optional<QString> printToFile;

    QStringList saveSuggestions;
    QStringList saveExtensions;
    int folderRequests = 0;
    QList<QStringList> replaceQuestions;
    QStringList printedDocuments;

    QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString, QString extension) override
    {
        saveSuggestions << suggestedName;
        saveExtensions << extension;
        // A copy: the task takes what it is given by moving it.
        co_return std::optional<QString>(saveAnswer);
    }
    QCoro::Task<std::optional<QString>> chooseFolder() override
    {
        ++folderRequests;
        co_return std::optional<QString>(folderAnswer);
    }
    QCoro::Task<bool> confirmReplace(QStringList fileNames) override
    {
        replaceQuestions << fileNames;
        co_return bool(replaceAnswer);
    }
    QCoro::Task<std::unique_ptr<QPrinter>> choosePrinter(QString documentName) override
    {
        printedDocuments << documentName;
        if (!printToFile)
            co_return std::unique_ptr<QPrinter>();
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(*printToFile);
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        co_return printer;
    }
};
