#pragma once

#include "features/qr_codes/domain/table_model.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QuenlarLogger;
class ZSupabaseDataSource;

// The tables of a restaurant (backend table `restaurant_tables`). The backend lets an owner see and change only
// the tables of their own restaurants. Nothing is caught: backend failures, rows that TableModel::fromJson
// rejects and a bulk answer that is not a list reach the caller unchanged.
class ZQRCodeRepository {
public:
    // Makes the random token of a new table: a version-4 UUID, 36 lower-case characters.
    using UuidGenerator = std::function<QString()>;

    // Without a generator, tokens come from QUuid::createUuid (the system's random source).
    ZQRCodeRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger,
                      UuidGenerator uuidGenerator = {});

    // The restaurant's tables, oldest first.
    QCoro::Task<QList<TableModel>> getTables(const QString &restaurantId) const;
    // One table with a new random token; the label is stored as given.
    QCoro::Task<TableModel> createTable(const QString &restaurantId, const QString &label) const;
    // `count` tables labelled "<prefix> <n>", numbered on from the restaurant's highest automatic label. A
    // negative count fails with ZArgumentError before any request. The created rows in the backend's order.
    QCoro::Task<QList<TableModel>> createBulkTables(const QString &restaurantId, int count,
                                                    const QString &prefix) const;
    QCoro::Task<TableModel> updateTableLabel(const QString &tableId, const QString &label) const;
    // Succeeds also when no table has the id.
    QCoro::Task<void> deleteTable(const QString &tableId) const;

private:
    // The coroutines hold their collaborators by value, so a call outlives the repository object safely.
    static QCoro::Task<QList<TableModel>> _getTables(std::shared_ptr<ZSupabaseDataSource> dataSource,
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

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
    UuidGenerator _uuidGenerator;
};
