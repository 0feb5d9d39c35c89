/*
 * Supplies the fixed message and the type name of the error for changes whose session has ended.
 */
#include "features/settings/domain/settings_mutation_superseded_exception.h"

ZSettingsMutationSupersededException::ZSettingsMutationSupersededException()
    : ZException(QStringLiteral("The settings session changed before the update finished."))
{}

QString ZSettingsMutationSupersededException::typeName() const
{
    return QStringLiteral("ZSettingsMutationSupersededException");
}
