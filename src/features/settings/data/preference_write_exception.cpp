#include "features/settings/data/preference_write_exception.h"

ZPreferenceWriteException::ZPreferenceWriteException(QString key)
    : ZException(QStringLiteral("The preference store did not save \"%1\".").arg(key)), _key(std::move(key))
{}

QString ZPreferenceWriteException::typeName() const { return QStringLiteral("PreferenceWriteException"); }
