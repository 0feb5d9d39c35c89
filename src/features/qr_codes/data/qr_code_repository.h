#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_design_record.h"
#include "features/qr_codes/domain/table_model.h"
#include "platform/backend/row_list.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QuenlarLogger;
class ZSupabaseDataSource;

// The tables of a restaurant (backend table `restaurant_tables`) and its saved card designs (table
// `restaurant_qr_designs`, written through two procedures). The backend lets an owner see and change only the rows
// of their own restaurants. Nothing is caught but unreadable rows of the two lists: backend failures, written rows
// that fromJson rejects and answers of the wrong shape reach the caller unchanged.
class ZQRCodeRepository {
public:
    // Makes the random token of a new table: a version-4 UUID, 36 lower-case characters.
    using UuidGenerator = std::function<QString()>;

    // Without a generator, tokens come from QUuid::createUuid (the system's random source).
    ZQRCodeRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger,
                      UuidGenerator uuidGenerator = {});

    // The restaurant's tables, oldest first. A row that cannot be read is left out and counted.
    QCoro::Task<ZRowList<TableModel>> getTables(const QString &restaurantId) const;
    // One table with a new random token; the label is stored as given.
    QCoro::Task<TableModel> createTable(const QString &restaurantId, const QString &label) const;
    // `count` tables labelled "<prefix> <n>", numbered on from the restaurant's highest automatic label. A
    // negative count fails with ZArgumentError before any request. The created rows in the backend's order.
    QCoro::Task<QList<TableModel>> createBulkTables(const QString &restaurantId, int count,
                                                    const QString &prefix) const;
    QCoro::Task<TableModel> updateTableLabel(const QString &tableId, const QString &label) const;
    // Succeeds also when no table has the id.
    QCoro::Task<void> deleteTable(const QString &tableId) const;

    // The restaurant's saved designs, default ones first, each group oldest first. A row that cannot be read is left
    // out and counted.
    QCoro::Task<ZRowList<ZQrCodeDesignRecord>> getQrDesigns(const QString &restaurantId) const;
    // Stores the normalised design as the restaurant's default design: a new row when it has no id, else the row
    // with its id (which must belong to the restaurant). The stored row; an answer of no row or several fails.
    QCoro::Task<ZQrCodeDesignRecord> upsertQrDesign(const ZQrCodeDesign &design, const QString &restaurantId) const;
    // Succeeds also when the restaurant has no design with the id.
    QCoro::Task<void> deleteQrDesign(const QString &designId, const QString &restaurantId) const;

private:
    // The coroutines hold their collaborators by value, so a call outlives the repository object safely.
    static QCoro::Task<ZRowList<TableModel>> _getTables(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                        std::shared_ptr<QuenlarLogger> logger, QString restaurantId);
    static QCoro::Task<TableModel> _createTable(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                                QString label, QString token);
    static QCoro::Task<QList<TableModel>> _createBulkTables(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                            std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                                            int count, QString prefix);
    static QCoro::Task<TableModel> _updateTableLabel(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                     std::shared_ptr<QuenlarLogger> logger, QString tableId,
                                                     QString label);
    static QCoro::Task<void> _deleteTable(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                          std::shared_ptr<QuenlarLogger> logger, QString tableId);
    static QCoro::Task<ZRowList<ZQrCodeDesignRecord>> _getQrDesigns(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                    std::shared_ptr<QuenlarLogger> logger,
                                                                    QString restaurantId);
    static QCoro::Task<ZQrCodeDesignRecord> _upsertQrDesign(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                            std::shared_ptr<QuenlarLogger> logger, ZQrCodeDesign design,
                                                            QString restaurantId);
    static QCoro::Task<void> _deleteQrDesign(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                             std::shared_ptr<QuenlarLogger> logger, QString designId,
                                             QString restaurantId);

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
    UuidGenerator _uuidGenerator;
};
