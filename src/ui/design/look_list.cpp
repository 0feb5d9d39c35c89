/*
 * Runs each function when it is added and replays them in order through one binding, which shares
 * ownership of the list.
 */
#include "ui/design/look_list.h"

#include "ui/design/look.h"

ZLookList::ZLookList(QWidget *owner) : _applies(std::make_shared<std::vector<std::function<void()>>>())
{
    ZLook::bind(owner, [applies = _applies] {
        for (const std::function<void()> &apply : *applies)
            apply();
    });
}

void ZLookList::add(std::function<void()> apply)
{
    apply();
    _applies->push_back(std::move(apply));
}

void ZLookList::clear() { _applies->clear(); }
