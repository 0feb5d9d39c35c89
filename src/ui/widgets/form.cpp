/*
 * Holds fields through guarded pointers, so one deleted meanwhile is skipped, and validates on
 * past a failure so that every message appears.
 */
#include "ui/widgets/form.h"

#include "ui/widgets/text_field.h"

ZForm::ZForm(std::initializer_list<ZTextField *> fields)
{
    for (ZTextField *field : fields)
        add(field);
}

void ZForm::add(ZTextField *field) { _fields.emplace_back(field); }

bool ZForm::validate()
{
    bool valid = true;
    for (const auto &field : _fields) {
        if (field && !field->validate())
            valid = false;
    }
    return valid;
}
