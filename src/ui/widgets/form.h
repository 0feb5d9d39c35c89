#pragma once

#include <QPointer>

#include <initializer_list>
#include <vector>

class ZTextField;

// Validation on submit for a group of text fields: validate() runs every field's validator and shows each message
// under its field. Fields are not validated while typing; a message stays until the next validate().
class ZForm {
public:
    ZForm() = default;
    ZForm(std::initializer_list<ZTextField *> fields);

    void add(ZTextField *field);
    // True when every field is valid.
    bool validate();

private:
    std::vector<QPointer<ZTextField>> _fields;
};
